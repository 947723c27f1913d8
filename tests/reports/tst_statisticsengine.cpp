// The pure parts of the statistics engine: the twelve capability figures from values and
// limits, the histogram classes (width 0.01, halves to the even class, no classes over a
// span above 1,000,000) and the statistic numbers with their limits and cycle.
#include "capabilityfigures.h"
#include "histogramclasses.h"
#include "statisticfield.h"

#include <QTest>

#include <cmath>
#include <cstring>

using Values = QList<double>;
using Classes = QList<std::pair<int, double>>;

namespace {

// The figures in the order Anzahl, Min, Max, Range, Mittelwert, StAbweichung, Varianz,
// VarKoef, CPK, CM, Gut, Schlecht.
Values asList(const CapabilityFigures &f)
{
    // The positions here must stay in step with FigureNames and with every expected row in
    // figures_data, since figures() pairs them by index alone.
    return {f.Anzahl, f.Min, f.Max, f.Range, f.Mittelwert, f.StAbweichung,
            f.Varianz, f.VarKoef, f.CPK, f.CM, f.Gut, f.Schlecht};
}

// Used only to name the failing figure in figures() messages; adding a figure means extending this
// array, asList and all twelve-entry expected rows together.
const char *const FigureNames[] = {"Anzahl", "Min", "Max", "Range", "Mittelwert", "StAbweichung",
                                   "Varianz", "VarKoef", "CPK", "CM", "Gut", "Schlecht"};

bool close(double a, double b)
{
    // Relative tolerance of 1e-9 of the larger magnitude, floored at 1 so values near zero get an
    // absolute 1e-9; e.g. 31000 against 31000.00002 passes (limit 3.1e-5), while 0 against 2e-9
    // fails.
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

} // namespace

class TestStatisticsEngine : public QObject
{
    Q_OBJECT

private slots:
    // Each expected row lists the twelve figures in asList order; the limit columns use 0 (and
    // negative values) to mean no limit.
    void figures_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<Values>("expected");
        // Mean 10; deviations ±0.2, 0, ±0.6 give squares summing to 0.8, over n-1 = 4 a variance
        // of 0.2, so StAbweichung rounds to 0.45 and VarKoef is 0.45 / 10 * 100 = 4.5.
        const Values spread{9.8, 10.0, 10.2, 10.6, 9.4};
        // The unrounded deviation, which Cpk (0.5 / 3s, the nearer limit 0.5 away) and Cm (span 1
        // / 6s) are built from; 9.8, 10.0 and 10.2 lie inside [9.5, 10.5], giving Gut 60 and
        // Schlecht 40.
        const double s = std::sqrt(0.2);
        // Anzahl, Min, Max, Range, Mittelwert, StAbweichung, Varianz, VarKoef, CPK, CM, Gut, Schlecht
        QTest::newRow("spread, both limits: two outside")
            << spread << 9.5 << 10.5 << Values{5, 9.4, 10.6, 1.2, 10, 0.45, 0.2, 4.5, 0.5 / (3 * s), 1 / (6 * s), 60, 40};
        // Mean 10, variance 0.5 / 2 = 0.25, s = 0.5, so Cpk = 0.5 / 1.5 and Cm = 1 / 3; values
        // equal to a limit count as good.
        QTest::newRow("a value on each limit is good")
            << Values{9.5, 10.0, 10.5} << 9.5 << 10.5 << Values{3, 9.5, 10.5, 1, 10, 0.5, 0.25, 5, 1.0 / 3, 1.0 / 3, 100, 0};
        // Cm is still (upper - lower) / 6s with lower 0, here 10 / (6s).
        QTest::newRow("only the upper limit: none good, no Cpk, Cm from 0")
            << spread << 0.0 << 10.0 << Values{5, 9.4, 10.6, 1.2, 10, 0.45, 0.2, 4.5, 0, 10 / (6 * s), 0, 100};
        // With upper 0, Cm becomes (0 - 9) / (6s) and so goes negative.
        QTest::newRow("only the lower limit: none good")
            << spread << 9.0 << 0.0 << Values{5, 9.4, 10.6, 1.2, 10, 0.45, 0.2, 4.5, 0, -9 / (6 * s), 0, 100};
        QTest::newRow("no limits: all good")
            << spread << 0.0 << 0.0 << Values{5, 9.4, 10.6, 1.2, 10, 0.45, 0.2, 4.5, 0, 0, 100, 0};
        // Cm = (-2 - -1) / (6s) = -1 / (6s), yet every value counts as good.
        QTest::newRow("negative limits mean none")
            << spread << -1.0 << -2.0 << Values{5, 9.4, 10.6, 1.2, 10, 0.45, 0.2, 4.5, 0, -1 / (6 * s), 100, 0};
        // Mean 1.00667, squared deviations sum to 2.667e-4, over 2 that is 0.0002 / 1.5; s =
        // 0.01155 rounds to 0.01, which VarKoef then divides by the unrounded mean.
        QTest::newRow("1.00, 1.00, 1.02")
            << Values{1.0, 1.0, 1.02} << 0.0 << 0.0
            << Values{3, 1.0, 1.02, 0.02, 3.02 / 3, 0.01, 0.0002 / 1.5, 0.01 / (3.02 / 3) * 100, 0, 0, 100, 0};
        // Below three values every figure except Anzahl stays 0.
        QTest::newRow("two values: only the count") << Values{1.0, 5.0} << 1.0 << 9.0 << Values{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("one value") << Values{4.0} << 0.0 << 0.0 << Values{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("no value") << Values{} << 0.0 << 0.0 << Values{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // Zero spread zeroes Anzahl too, not just the spread figures.
        QTest::newRow("three equal values: all zero") << Values{2, 2, 2} << 1.0 << 3.0 << Values{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // The mean of three 0.1 is not 0.1 in binary; a sum of squares from it would not be 0.
        QTest::newRow("equal values with an inexact mean: all zero")
            << Values{0.1, 0.1, 0.1} << 0.05 << 0.2 << Values{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // Deviations ±1000 give variance 1e6 and s = 1000, with VarKoef 1000 / 31000 * 100.
        QTest::newRow("values above 22222 keep their minimum and range")
            << Values{30000, 31000, 32000} << 0.0 << 0.0
            << Values{3, 30000, 32000, 2000, 31000, 1000, 1e6, 1000.0 / 31000 * 100, 0, 0, 100, 0};
        // A negative mean makes VarKoef negative.
        QTest::newRow("values below -22222 keep their maximum")
            << Values{-30000, -31000, -32000} << 0.0 << 0.0
            << Values{3, -32000, -30000, 2000, -31000, 1000, 1e6, 1000.0 / -31000 * 100, 0, 0, 100, 0};
        // The mean is 0 here, so VarKoef is expected as 0 rather than a division by zero.
        QTest::newRow("mean 0: no coefficient of variation")
            << Values{-1, 0, 1} << 0.0 << 0.0 << Values{3, -1, 1, 2, 0, 1, 1, 0, 0, 0, 100, 0};
        // s = 0.125 exactly: 12.5 hundredths round to the even 12, not up to 13.
        QTest::newRow("deviation half a hundredth rounds to even")
            << Values{9.875, 10, 10.125} << 0.0 << 0.0 << Values{3, 9.875, 10.125, 0.25, 10, 0.12, 0.015625, 1.2, 0, 0, 100, 0};
        // Deviations ±0.625 give variance 0.390625 and s = 0.625, whose 62.5 hundredths round to
        // the even 0.62, so VarKoef is 6.2.
        QTest::newRow("deviation 62.5 hundredths rounds down to even")
            << Values{9.375, 10, 10.625} << 0.0 << 0.0 << Values{3, 9.375, 10.625, 1.25, 10, 0.62, 0.390625, 6.2, 0, 0, 100, 0};
        // Cpk takes the unrounded deviation (0.125), the coefficient the rounded one.
        QTest::newRow("Cpk from the unrounded deviation")
            << Values{9.875, 10, 10.125} << 9.5 << 10.5
            << Values{3, 9.875, 10.125, 0.25, 10, 0.12, 0.015625, 1.2, 0.5 / 0.375, 1.0 / 0.75, 100, 0};
    }
    // The input is copied into a std::vector because capabilityFigures takes one; each figure is
    // checked with close() and printed to 17 digits on failure.
    void figures()
    {
        QFETCH(Values, values);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(Values, expected);
        const std::vector<double> input(values.begin(), values.end());
        const Values got = asList(capabilityFigures(input, lower, upper));
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(close(got[i], expected[i]),
                     qPrintable(QStringLiteral("%1: %2, expected %3").arg(QLatin1String(FigureNames[i])).arg(got[i], 0, 'g', 17).arg(expected[i], 0, 'g', 17)));
    }

    // Classes are (count, class value) pairs in ascending value order.
    void classes_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<bool>("tooWide");
        QTest::addColumn<Classes>("classes");
        // 1.0 appears twice and 1.02 once, so the unsorted input still yields two classes.
        QTest::newRow("1.00, 1.00, 1.02") << Values{1.0, 1.02, 1.0} << false << Classes{{2, 1.0}, {1, 1.02}};
        QTest::newRow("ascending, whatever the order") << Values{3, -2, 0.5, 3} << false << Classes{{1, -2}, {1, 0.5}, {2, 3}};
        // Each value sits exactly halfway between two hundredths: 0.125 goes to 0.12, 0.375 to
        // 0.38, 0.625 to 0.62 and -0.125 to -0.12.
        QTest::newRow("halves go to the even class")
            << Values{0.125, 0.375, 0.625, -0.125} << false << Classes{{1, -0.12}, {1, 0.12}, {1, 0.38}, {1, 0.62}};
        // 2.004 and 1.996 both round to 2.00, so all three land in one class.
        QTest::newRow("neighbours within half a hundredth share a class")
            << Values{2.004, 1.996, 2.0} << false << Classes{{3, 2.0}};
        // 0 to 10000 spans exactly 1,000,000 hundredths, which is still allowed.
        QTest::newRow("a span of exactly 1,000,000 classes") << Values{0, 10000} << false << Classes{{1, 0}, {1, 10000}};
        // 10000.01 makes the span 1,000,001 hundredths, so tooWide is set and no classes are
        // built.
        QTest::newRow("0, 0, 10000.01: one class too many") << Values{0, 0, 10000.01} << true << Classes{};
        // An infinite value also sets tooWide.
        QTest::newRow("an infinite value") << Values{1, HUGE_VAL} << true << Classes{};
        // Empty input is not too wide and gives no classes.
        QTest::newRow("no values") << Values{} << false << Classes{};
    }
    // Counts must match exactly; class values go through close() because hundredths are not exact
    // in binary.
    void classes()
    {
        QFETCH(Values, values);
        QFETCH(Classes, classes);
        const std::vector<double> input(values.begin(), values.end());
        const HistogramClasses got = histogramClasses(input);
        QTEST(got.tooWide, "tooWide");
        QCOMPARE(int(got.classes.size()), classes.size());
        for (int i = 0; i < classes.size(); ++i) {
            QCOMPARE(got.classes[std::size_t(i)].count, classes[i].first);
            QVERIFY(close(got.classes[std::size_t(i)].value, classes[i].second));
        }
    }

    // For a statistic number, the columns give its value field, its limit fields (empty when it
    // has none) and the number that follows it in the cycle.
    void statisticNumbers_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<int>("next");
        QTest::newRow("1 Max") << 1 << "Max" << "MaxL" << "MaxU" << 2;
        QTest::newRow("4 Ein") << 4 << "Ein" << "EinYL" << "EinYU" << 5;
        QTest::newRow("6 Einx") << 6 << "Einx" << "EinXL" << "EinXU" << 7;
        QTest::newRow("7 Ausx wraps to 1") << 7 << "Ausx" << "AusXL" << "AusXU" << 1;
        QTest::newRow("8 MaxP between start and stop travel") << 8 << "MaxP" << "StartWeg" << "StopWeg" << 1;
        QTest::newRow("10 Mid2 without limits") << 10 << "Mid2" << "" << "" << 1;
        // Numbers outside 1..10 fall back to number 1's fields.
        QTest::newRow("0 (no main result chosen) is 1") << 0 << "Max" << "MaxL" << "MaxU" << 1;
        QTest::newRow("11 is 1") << 11 << "Max" << "MaxL" << "MaxU" << 1;
    }
    // Null limit pointers are compared as empty strings.
    void statisticNumbers()
    {
        QFETCH(int, number);
        const StatisticField &f = StatisticField::of(number);
        QTEST(QString::fromLatin1(f.value), "value");
        QTEST(QString::fromLatin1(f.lower ? f.lower : ""), "lower");
        QTEST(QString::fromLatin1(f.upper ? f.upper : ""), "upper");
        QTEST(StatisticField::next(number), "next");
    }

    // Fields 4 and 5 map to 6 and 5, not to 5 and 6.
    void mainResultNumbers()
    {
        // ActiveField 0..6: Max, Mittelwert, Min, Ein, Einx, Aus, Ausx.
        const QList<int> numbers{1, 2, 3, 4, 6, 5, 7};
        for (int field = 0; field < numbers.size(); ++field)
            QCOMPARE(StatisticField::forMainResult(field), numbers[field]);
        // Field indices outside 0..6 give 1.
        QCOMPARE(StatisticField::forMainResult(-1), 1);
        QCOMPARE(StatisticField::forMainResult(9), 1);
    }
};

// Run without a QApplication because only pure functions are tested.
QTEST_APPLESS_MAIN(TestStatisticsEngine)
#include "tst_statisticsengine.moc"
