// The overlay's curves paint what QCPCurve paints of the same points, pixel for pixel, with
// the pens, antialiasing and devices of the overlay window: on screen, as a bitmap and on a
// report page.
#include "overlaybuilder.h"
#include "overlaycurve.h"
#include "plotting.h"

#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// A measured curve's shape: rising and falling with ripples, a drop straight down and a
// stretch running back, far more points than pixels.
QVector<QPointF> denseCurve()
{
    QVector<QPointF> points;
    for (int n = 0; n < 20000; ++n) {
        const double x = n < 15000 ? n * 0.001 : 15.0 - (n - 15000) * 0.0007;
        const double y = 100.0 * std::sin(n * 0.0009) + 8.0 * std::sin(n * 0.37) + (n >= 8000 ? -60.0 : 0.0);
        points.append({x, y});
    }
    return points;
}

// Where the overlay window's chart ends up.
enum class Device { Window, Bitmap, ReportPage };

// The chart as the overlay window sets it up, with one curve of `points` (X, Y pairs) drawn
// by a `Curve` in the look `look` of the overlay's plan, its axes' ranges `zoom` times those
// the points take, X running right to left when `reversed`, painted on `device`.
template <class Curve>
QImage painted(const QVector<QPointF> &points, const overlay::Curve &look, double zoom, bool reversed, Device device)
{
    QCustomPlot chart;
    chart.resize(900, 650);
    auto *curve = new Curve(chart.xAxis, chart.yAxis);
    QVector<QCPCurveData> data;
    for (const QPointF &p : points)
        data.append(QCPCurveData(double(data.size()), p.x(), p.y()));
    curve->data()->set(data, true);
    curve->setPen(QPen(look.colour, look.lineWidth));
    if (look.pointsShown)
        curve->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 3));
    chart.rescaleAxes();
    chart.xAxis->scaleRange(zoom);
    chart.yAxis->scaleRange(zoom);
    chart.xAxis->setRangeReversed(reversed);
    switch (device) {
    case Device::Window:
        chart.show();
        if (!QTest::qWaitForWindowExposed(&chart))
            return {};
        chart.replot(QCustomPlot::rpImmediateRefresh);
        return chart.grab().toImage();
    case Device::Bitmap:
        return chart.toPixmap().toImage();
    case Device::ReportPage: {
        // As a report's preview page takes the chart: moved and scaled onto the page, its
        // pens kept from turning cosmetic.
        QImage page(2400, 1800, QImage::Format_RGB32);
        page.fill(Qt::white);
        QCPPainter painter(&page);
        painter.translate(70.3, 40.6);
        painter.scale(2.41, 2.39);
        painter.setClipRect(QRectF(0, 0, 900, 650));
        painter.setMode(QCPPainter::pmVectorized, false);
        painter.setMode(QCPPainter::pmNoCaching, false);
        painter.setMode(QCPPainter::pmNonCosmetic, true);
        chart.toPainter(&painter, 900, 650);
        return page;
    }
    }
    return {};
}

// The looks of the overlay's curves: the forward and return curves of a full overlay with
// return curves, and of a short one a curve with points and one drawn wide.
overlay::Curve lookOf(int measurements, int reihen, int series)
{
    std::vector<overlay::Row> rows;
    for (int n = 1; n <= measurements; ++n)
        rows.push_back({.lnr = n, .messungNr = n, .reserve2 = {}});
    const overlay::Layout layout = overlay::build(rows, {.num1 = double(measurements), .reihen = reihen});
    const auto found = std::ranges::find(layout.curves, series, &overlay::Curve::series);
    return found != layout.curves.end() ? *found : overlay::Curve{};
}

// The pixels in which two pictures of one size differ.
qsizetype differing(const QImage &one, const QImage &other)
{
    qsizetype count = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            count += one.pixel(x, y) != other.pixel(x, y) ? 1 : 0;
    return count;
}

} // namespace

class TestOverlayCurve : public QObject
{
    Q_OBJECT

private slots:
    // The overlay's curve paints, pixel for pixel, what the user sees of the curve of all
    // points: the same coverage of every antialiased pixel.
    void paintsThePictureOfAllPoints_data()
    {
        QTest::addColumn<overlay::Curve>("look");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<Device>("device");

        const struct {
            const char *name;
            overlay::Curve look;
        } looks[] = {{"forward curve of a full overlay", lookOf(40, 2, overlay::FirstCurveSeries)},
                     {"return curve of a full overlay", lookOf(40, 2, overlay::FirstCurveSeries + 40)},
                     {"wide curve of a short overlay", lookOf(10, 1, 14)},
                     {"curve with points of a short overlay", lookOf(10, 1, overlay::FirstCurveSeries)}};
        const struct {
            const char *name;
            Device device;
        } devices[] = {{"window", Device::Window}, {"bitmap", Device::Bitmap}, {"report page", Device::ReportPage}};
        // Whole curves stay clear of the chart's edges; zoomed in, they are clipped.
        const struct {
            const char *name;
            double zoom;
            bool reversed;
        } views[] = {{"whole", 1.1, false}, {"X right to left", 1.1, true}, {"zoomed into the middle", 0.5, false}};
        for (const auto &look : looks)
            for (const auto &device : devices)
                for (const auto &view : views)
                    QTest::addRow("%s, %s, %s", look.name, device.name, view.name)
                        << look.look << view.zoom << view.reversed << device.device;
    }
    void paintsThePictureOfAllPoints()
    {
        QFETCH(overlay::Curve, look);
        QFETCH(double, zoom);
        QFETCH(bool, reversed);
        QFETCH(Device, device);
        QVERIFY(look.colour.isValid());
        const QVector<QPointF> points = denseCurve();
        const QImage all = painted<QCPCurve>(points, look, zoom, reversed, device);
        const QImage overlay = painted<OverlayCurve>(points, look, zoom, reversed, device);
        QVERIFY(!all.isNull());
        QCOMPARE(overlay.size(), all.size());
        QCOMPARE(differing(overlay, all), 0);
    }
};

QTEST_MAIN(TestOverlayCurve)
#include "tst_overlaycurve.moc"
