// Curve statistics and limit-crossing depth over points: the figures, the start values of
// the extremes, the divisors by number of curves, the half-to-even rounding of the
// deviation, the reset cases and the crossing depth.
#include "curvestatistics.h"

#include <QTest>

#include <vector>

namespace {

// Points with the given forward y (x = 0.5, 1.0, ...) and second y.
std::vector<CurvePoint> curve(const std::vector<double> &ys, const std::vector<double> &y2s = {})
{
    // Each point gets running number i + 1, x = 0.5 · (i + 1), second x 0 and second y from y2s
    // where given, else 0; so curve({1, 2, 3}) puts y = 3 at x = 1.5, the MaxP expected in the
    // first row.
    std::vector<CurvePoint> points;
    for (std::size_t i = 0; i < ys.size(); ++i)
        points.push_back({int(i + 1), 0.5 * double(i + 1), ys[i], 0.0, i < y2s.size() ? y2s[i] : 0.0});
    return points;
}

using Expected = QMap<QString, double>;

} // namespace

class TestCurveStatistics : public QObject
{
    Q_OBJECT

private slots:
    void figures_data()
    {
        QTest::addColumn<std::vector<CurvePoint>>("points");
        QTest::addColumn<int>("reihen");
        QTest::addColumn<Expected>("expected");

        // Mean (1 + 2 + 3) / 3 = 2; squared deviations 1 + 0 + 1 = 2 over n − 1 = 2 give variance
        // 1, deviation 1 and VarKoef 100 · 1 / 2 = 50; every second y is 0, so Max2, Min2 and Mid2
        // stay 0.
        QTest::newRow("1,2,3 one curve") << curve({1, 2, 3}) << 1
            << Expected{{"Anzahl", 3}, {"Max", 3}, {"MaxP", 1.5}, {"Min", 1}, {"Range", 2}, {"Mittelwert", 2},
                        {"Varianz", 1}, {"StAbweichung", 1}, {"VarKoef", 50}, {"Max2", 0}, {"Min2", 0}, {"Mid2", 0}};
        // With two curves the squared deviations 2 go over 2 · 3 − 1 = 5: variance 0.4, deviation
        // √0.4 ≈ 0.632 rounded to 0.63, and VarKoef 100 · 0.63 / 2 = 31.5 is taken from the
        // rounded deviation.
        QTest::newRow("1,2,3 two curves: divisor 2n-1") << curve({1, 2, 3}) << 2
            << Expected{{"Varianz", 0.4}, {"StAbweichung", 0.63}, {"VarKoef", 31.5}};
        QTest::newRow("maximum twice: first x") << curve({1, 5, 5, 2}) << 1 << Expected{{"Max", 5}, {"MaxP", 1.0}};
        // Max stays -22220 with MaxP 0, so the maximum starts at -22220 and a y equal to it does
        // not replace it.
        QTest::newRow("all at or below -22220") << curve({-30000, -22220}) << 1
            << Expected{{"Max", -22220}, {"MaxP", 0}, {"Min", -30000}};
        QTest::newRow("all at or above 22222") << curve({22222, 30000}) << 1 << Expected{{"Min", 22222}, {"Max", 30000}};
        // The second y's sum -3 + 1 = -2 is negative, and Mid2 is then 0 rather than the mean -1;
        // the next row's sum 4 gives Mid2 2.
        QTest::newRow("second channel negative sum: Mid2 0") << curve({1, 2}, {-3, 1}) << 1
            << Expected{{"Max2", 1}, {"Min2", -3}, {"Mid2", 0}};
        QTest::newRow("second channel positive") << curve({1, 2}, {3, 1}) << 1 << Expected{{"Max2", 3}, {"Min2", 1}, {"Mid2", 2}};
        // sd 0.125 and 0.375 lie exactly on a half cent: they go to the even cent.
        QTest::newRow("half to even down") << curve({1.875, 2, 2.125}) << 1
            << Expected{{"StAbweichung", 0.12}, {"Varianz", 0.015625}, {"VarKoef", 6}};
        QTest::newRow("half to even up") << curve({1.625, 2, 2.375}) << 1
            << Expected{{"StAbweichung", 0.38}, {"VarKoef", 19}};
        // Points 4 and 6: variance (1 + 1) / 1 = 2, deviation √2 ≈ 1.414 to 1.41, VarKoef 100 ·
        // 1.41 / 5 = 28.2.
        QTest::newRow("two points") << curve({4, 6}) << 1
            << Expected{{"Anzahl", 2}, {"Mittelwert", 5}, {"Varianz", 2}, {"StAbweichung", 1.41}, {"VarKoef", 28.2}};
    }

    void figures()
    {
        QFETCH(std::vector<CurvePoint>, points);
        QFETCH(int, reihen);
        QFETCH(Expected, expected);
        // Only the figures a row lists are compared, each to within 1e-9; the stored deviation
        // passed is 0.0, and with one or two curves the deviation is computed from the points.
        const CurveStatistics stats = MakeStat(points, reihen, 0.0);
        QCOMPARE(stats.outcome, CurveStatistics::Outcome::Computed);
        QVERIFY(stats.messageSlots.isEmpty());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const std::optional<double> v = stats.value(it.key());
            QVERIFY2(v.has_value(), qPrintable(it.key()));
            QVERIFY2(qAbs(*v - it.value()) < 1e-9, qPrintable(QStringLiteral("%1 = %2").arg(it.key()).arg(*v, 0, 'g', 17)));
        }
    }

    // Plans of 0 or 3 curves leave deviation and variance as stored; the coefficient of
    // variation then uses the stored deviation.
    void otherCurveCountsKeepDeviation_data()
    {
        QTest::addColumn<int>("reihen");
        QTest::newRow("0") << 0;
        QTest::newRow("3") << 3;
    }

    void otherCurveCountsKeepDeviation()
    {
        QFETCH(int, reihen);
        const CurveStatistics stats = MakeStat(curve({1, 2, 3}), reihen, 0.5);
        QVERIFY(!stats.value("StAbweichung"));
        QVERIFY(!stats.value("Varianz"));
        // The stored deviation 0.5 over the mean 2 gives 100 · 0.5 / 2 = 25.
        QCOMPARE(*stats.value("VarKoef"), 25.0);
    }

    void resets_data()
    {
        QTest::addColumn<std::vector<CurvePoint>>("points");
        QTest::addColumn<CurveStatistics::Outcome>("outcome");
        using S = TextSlot;
        QTest::addColumn<QList<TextSlot>>("messages");
        // Fewer than two points end in TooFewPoints with one message; points whose mean is (-2 +
        // 2) / 2 = 0 end in ZeroMean with the failure message before the reset one.
        QTest::newRow("no point") << curve({}) << CurveStatistics::Outcome::TooFewPoints << QList<TextSlot>{S::StatisticsReset};
        QTest::newRow("one point") << curve({7}) << CurveStatistics::Outcome::TooFewPoints
                                   << QList<TextSlot>{S::StatisticsReset};
        QTest::newRow("mean 0") << curve({-2, 2}, {1, 3}) << CurveStatistics::Outcome::ZeroMean
                                << QList<TextSlot>{S::StatisticsFailed, S::StatisticsReset};
    }

    void resets()
    {
        QFETCH(std::vector<CurvePoint>, points);
        QFETCH(CurveStatistics::Outcome, outcome);
        QFETCH(QList<TextSlot>, messages);
        // The stored deviation 0.7 is not kept: every reset case reads StAbweichung as 0.
        const CurveStatistics stats = MakeStat(points, 1, 0.7);
        QCOMPARE(stats.outcome, outcome);
        QCOMPARE(stats.messageSlots, messages);
        for (const char *zero : {"Anzahl", "Max", "Min", "Mittelwert", "StAbweichung", "Varianz", "VarKoef", "CPK", "Range"})
            QCOMPARE(stats.value(zero), std::optional<double>(0.0));
        if (outcome == CurveStatistics::Outcome::ZeroMean) {
            // Fields the reset does not touch keep what the computation wrote.
            QCOMPARE(*stats.value("MaxP"), 1.0);
            QCOMPARE(*stats.value("Max2"), 3.0);
            QCOMPARE(*stats.value("Mid2"), 2.0);
        } else {
            // With fewer than two points these fields are never written and read as absent.
            QVERIFY(!stats.value("MaxP"));
            QVERIFY(!stats.value("Mid2"));
        }
    }

    void limitCrossingDepth_data()
    {
        QTest::addColumn<std::vector<DepthValue>>("rows");
        QTest::addColumn<double>("sollwert");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("depth");
        const std::vector<DepthValue> profile = {{0.1, 700}, {0.3, 600}, {0.5, 500}};
        // 550 lies halfway between 600 at depth 0.3 and 500 at 0.5, and the depth found, 0.4, lies
        // halfway too; 650 gives 0.2 between the first two rows in the same way.
        QTest::newRow("crossing") << profile << 550.0 << true << 0.4;
        QTest::newRow("equal does not count") << std::vector<DepthValue>{{0.1, 700}, {0.3, 550}, {0.5, 500}} << 550.0 << true << 0.3;
        QTest::newRow("first row at limit") << std::vector<DepthValue>{{0.1, 550}, {0.3, 500}, {0.5, 400}} << 550.0 << false << 0.0;
        QTest::newRow("first step") << profile << 650.0 << true << 0.2;
        QTest::newRow("stays above") << profile << 400.0 << false << 0.0;
        // A limit of 0 finds no depth, nor do two rows whose values pass the limit between them.
        QTest::newRow("limit 0") << profile << 0.0 << false << 0.0;
        QTest::newRow("two rows") << std::vector<DepthValue>{{0.1, 700}, {0.3, 500}} << 550.0 << false << 0.0;
    }

    void limitCrossingDepth()
    {
        QFETCH(std::vector<DepthValue>, rows);
        QFETCH(double, sollwert);
        QFETCH(bool, found);
        QFETCH(double, depth);
        const std::optional<double> result = GetEHT(rows, sollwert);
        QCOMPARE(result.has_value(), found);
        if (found)
            QVERIFY(qAbs(*result - depth) < 1e-12);
    }
};

QTEST_GUILESS_MAIN(TestCurveStatistics)
#include "tst_curvestatistics.moc"
