// The overlay's curves paint only the points that change the picture: which points of a
// polyline stay per device pixel column, and that a dense curve paints the picture of all
// its points on screen and in a bitmap.
#include "overlaycurve.h"

#include <qcustomplot.h>

#include <QTest>

#include <cmath>
#include <limits>

namespace {

constexpr double Gap = std::numeric_limits<double>::quiet_NaN();
// How far the rounding of segments may move a pixel: a segment shorter than a pixel can leave
// out the pixel of its end, which the fewer, longer segments then paint.
constexpr int Near = 2;

QStringList describe(const QVector<QPointF> &points)
{
    QStringList out;
    for (const QPointF &p : points)
        out.append(std::isnan(p.x()) ? QStringLiteral("gap") : QStringLiteral("%1,%2").arg(p.x()).arg(p.y()));
    return out;
}

// A chart of `size` with one curve of `points` (X, Y pairs) drawn by a `Curve`, its axes'
// ranges `zoom` times those the points take, X running right to left when `reversed`,
// painted into an image at `scale`.
template <class Curve>
QImage painted(const QVector<QPointF> &points, QSize size, double scale, double zoom, bool reversed)
{
    QCustomPlot chart;
    chart.resize(size);
    // Only the curve's pixels and the background: no grid dot shows through a gap.
    chart.xAxis->grid()->setVisible(false);
    chart.yAxis->grid()->setVisible(false);
    auto *curve = new Curve(chart.xAxis, chart.yAxis);
    QVector<QCPCurveData> data;
    for (const QPointF &p : points)
        data.append(QCPCurveData(double(data.size()), p.x(), p.y()));
    curve->data()->set(data, true);
    curve->setPen(QPen(Qt::darkBlue, 1));
    // Sharp pixels: a pixel is there or not.
    curve->setAntialiased(false);
    chart.rescaleAxes();
    chart.xAxis->scaleRange(zoom);
    chart.yAxis->scaleRange(zoom);
    chart.xAxis->setRangeReversed(reversed);
    return chart.toPixmap(0, 0, scale).toImage();
}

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

// The pixels of `image` whose colour `other` has nowhere within `Near` pixels of them.
QList<QPoint> unmatched(const QImage &image, const QImage &other)
{
    QList<QPoint> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            bool found = false;
            for (int dy = -Near; dy <= Near && !found; ++dy)
                for (int dx = -Near; dx <= Near && !found; ++dx)
                    found = other.valid(x + dx, y + dy) && other.pixel(x + dx, y + dy) == image.pixel(x, y);
            if (!found)
                out.append({x, y});
        }
    return out;
}

} // namespace

class TestOverlayCurve : public QObject
{
    Q_OBJECT

private slots:
    void keptPoints_data()
    {
        QTest::addColumn<QVector<QPointF>>("points");
        QTest::addColumn<QTransform>("toDevice");
        QTest::addColumn<QStringList>("kept");

        // Pixel column 10 takes X from 9.5 up to 10.5.
        const QTransform same;
        QTest::newRow("nothing") << QVector<QPointF>{} << same << QStringList{};
        QTest::newRow("one point") << QVector<QPointF>{{3.5, 1}} << same << QStringList{"3.5,1"};
        QTest::newRow("a point between first and last of its pixel is dropped")
            << QVector<QPointF>{{9.7, 5.1}, {10.0, 5.2}, {10.3, 5.3}} << same << QStringList{"9.7,5.1", "10.3,5.3"};
        QTest::newRow("a vertical run keeps first, highest, lowest and last in their order")
            << QVector<QPointF>{{19.6, 0}, {19.8, 30}, {20.0, -10}, {20.2, 5}, {20.4, 8}} << same
            << QStringList{"19.6,0", "19.8,30", "20,-10", "20.4,8"};
        QTest::newRow("lowest before highest")
            << QVector<QPointF>{{7.0, 4}, {7.1, -3}, {7.2, 1}, {7.3, 9}, {7.35, 2}, {7.4, 3}} << same
            << QStringList{"7,4", "7.1,-3", "7.3,9", "7.4,3"};
        QTest::newRow("every point in its own column stays")
            << QVector<QPointF>{{0, 0}, {1, 1}, {2, 2}} << same << QStringList{"0,0", "1,1", "2,2"};
        QTest::newRow("a column left and entered again is a new run")
            << QVector<QPointF>{{5.1, 0}, {5.2, 1}, {6.1, 1}, {5.4, 2}, {5.3, 3}, {5.2, 4}} << same
            << QStringList{"5.1,0", "5.2,1", "6.1,1", "5.4,2", "5.2,4"};
        QTest::newRow("a gap ends the run and stays")
            << QVector<QPointF>{{1.1, 0}, {1.2, 1}, {Gap, Gap}, {1.3, 2}, {1.35, 3}, {1.4, 4}} << same
            << QStringList{"1.1,0", "1.2,1", "gap", "1.3,2", "1.4,4"};
        QTest::newRow("columns of a device twice as fine")
            << QVector<QPointF>{{10.1, 0}, {10.2, 1}, {10.3, 2}} << QTransform::fromScale(2, 2)
            << QStringList{"10.1,0", "10.2,1", "10.3,2"};
        QTest::newRow("columns of a moved device")
            << QVector<QPointF>{{10.0, 0}, {10.1, 1}, {10.25, 2}} << QTransform::fromTranslate(0.3, 0)
            << QStringList{"10,0", "10.1,1", "10.25,2"};
    }
    void keptPoints()
    {
        QFETCH(QVector<QPointF>, points);
        QFETCH(QTransform, toDevice);
        QFETCH(QStringList, kept);
        QCOMPARE(describe(overlay::onDevicePixels(points, toDevice)), kept);
    }

    // Every pixel of either picture has its like at most `Near` pixels away in the other: a
    // dropped ripple, peak or drop would leave pixels of its own.
    void paintsThePictureOfAllPoints_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("reversed");

        // Whole curves stay clear of the chart's edges, where clipping has rules of its own.
        QTest::newRow("window") << QSize(900, 650) << 1.0 << 1.1 << false;
        QTest::newRow("small window") << QSize(300, 200) << 1.0 << 1.1 << false;
        QTest::newRow("bitmap at twice the resolution") << QSize(900, 650) << 2.0 << 1.1 << false;
        QTest::newRow("X right to left") << QSize(900, 650) << 1.0 << 1.1 << true;
        QTest::newRow("zoomed into the middle: clipped at the edges") << QSize(900, 650) << 1.0 << 0.5 << false;
    }
    void paintsThePictureOfAllPoints()
    {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        QFETCH(double, zoom);
        QFETCH(bool, reversed);
        const QVector<QPointF> points = denseCurve();
        const QImage all = painted<QCPCurve>(points, size, scale, zoom, reversed);
        const QImage fewer = painted<OverlayCurve>(points, size, scale, zoom, reversed);
        QCOMPARE(fewer.size(), all.size());
        QCOMPARE(unmatched(fewer, all), QList<QPoint>{});
        QCOMPARE(unmatched(all, fewer), QList<QPoint>{});
    }
};

QTEST_MAIN(TestOverlayCurve)
#include "tst_overlaycurve.moc"
