// The overlay's axes take the ranges QCustomPlot's own rescale gives them, to the last bit,
// for curves with gaps, points without numbers, hidden curves and ranges without size.
#include "curveranges.h"

#include "plotting.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// One curve of a case: its points as (key, value) and whether it is shown.
struct CurveCase {
    QVector<QPointF> points;
    bool visible = true;
};
using Curves = QVector<CurveCase>;

// A measured curve's shape with more points than pixels.
QVector<QPointF> dense(double shift)
{
    QVector<QPointF> points;
    for (int n = 0; n < 5000; ++n)
        points.append({n * 0.003 - shift, 80.0 * std::sin(n * 0.002) + 5.0 * std::sin(n * 0.41) + shift});
    return points;
}

// A chart with axes at a range of their own (the size a range without size keeps), holding
// the curves of `curves`, and a graph besides when `withGraph`.
std::unique_ptr<QCustomPlot> chartOf(const Curves &curves, bool logarithmic, bool withGraph)
{
    auto chart = std::make_unique<QCustomPlot>();
    chart->xAxis->setRange(3.0, 7.5);
    chart->yAxis->setRange(-2.0, 9.0);
    if (logarithmic)
        chart->yAxis->setScaleType(QCPAxis::stLogarithmic);
    for (const CurveCase &c : curves) {
        auto *curve = new QCPCurve(chart->xAxis, chart->yAxis);
        QVector<QCPCurveData> data;
        for (const QPointF &p : c.points)
            data.append(QCPCurveData(double(data.size()), p.x(), p.y()));
        curve->data()->set(data, true);
        curve->setVisible(c.visible);
    }
    if (withGraph)
        chart->addGraph()->setData({1.0, 2.0}, {40.0, 50.0});
    return chart;
}

// The range's ends by their bits, so that two results without a number compare equal.
QString bits(const QCPRange &range)
{
    return QStringLiteral("%1 .. %2 (%3 .. %4)")
        .arg(range.lower)
        .arg(range.upper)
        .arg(std::bit_cast<quint64>(range.lower), 16, 16, QLatin1Char('0'))
        .arg(std::bit_cast<quint64>(range.upper), 16, 16, QLatin1Char('0'));
}

} // namespace

class TestCurveRanges : public QObject
{
    Q_OBJECT
private slots:
    void asQCustomPlotRescales_data();
    void asQCustomPlotRescales();
};

void TestCurveRanges::asQCustomPlotRescales_data()
{
    QTest::addColumn<Curves>("curves");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<bool>("withGraph");

    const auto plain = [](Curves curves) { return curves; };
    QTest::newRow("one dense curve") << plain({{dense(0.0)}}) << false << false;
    QTest::newRow("several curves, one hidden beyond the others")
        << plain({{dense(0.0)}, {dense(4.0)}, {{{-500.0, 900.0}, {600.0, -900.0}}, false}, {dense(-2.0)}}) << false
        << false;
    QTest::newRow("empty curves between") << plain({{}, {dense(1.0)}, {}}) << false << false;
    QTest::newRow("one point: no size, the axes' sizes kept") << plain({{{{2.0, 5.0}}}}) << false << false;
    QTest::newRow("a constant value") << plain({{{{1.0, 4.0}, {2.0, 4.0}, {3.0, 4.0}}}}) << false << false;
    QTest::newRow("points without a value are left out")
        << plain({{{{NaN, NaN}, {1.0, NaN}, {2.0, 3.0}, {9.0, NaN}, {4.0, -1.0}}}}) << false << false;
    QTest::newRow("a first point without a key")
        << plain({{{{NaN, 2.0}, {1.0, 3.0}, {5.0, 6.0}}}, {dense(0.0)}}) << false << false;
    QTest::newRow("a later point without a key") << plain({{{{1.0, 3.0}, {NaN, 8.0}, {5.0, 6.0}}}}) << false << false;
    QTest::newRow("infinite values") << plain({{{{1.0, 3.0}, {Inf, 8.0}, {5.0, -Inf}}}}) << false << false;
    QTest::newRow("no value at all") << plain({{{{1.0, NaN}, {2.0, NaN}}}}) << false << false;
    QTest::newRow("every curve hidden") << plain({{dense(0.0), false}}) << false << false;
    QTest::newRow("a logarithmic axis") << plain({{dense(0.0)}, {{{1.0, 0.5}, {2.0, 20.0}}}}) << true << false;
    QTest::newRow("a graph among the curves") << plain({{dense(0.0)}}) << false << true;
}

void TestCurveRanges::asQCustomPlotRescales()
{
    QFETCH(Curves, curves);
    QFETCH(bool, logarithmic);
    QFETCH(bool, withGraph);
    const std::unique_ptr<QCustomPlot> ours = chartOf(curves, logarithmic, withGraph);
    const std::unique_ptr<QCustomPlot> theirs = chartOf(curves, logarithmic, withGraph);

    curveranges::rescaleAxes(*ours);
    theirs->rescaleAxes(true);

    QCOMPARE(bits(ours->xAxis->range()), bits(theirs->xAxis->range()));
    QCOMPARE(bits(ours->yAxis->range()), bits(theirs->yAxis->range()));
}

QTEST_MAIN(TestCurveRanges)
#include "tst_curveranges.moc"
