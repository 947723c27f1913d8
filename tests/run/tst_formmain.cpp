// The graph window: its series and their visibility rules, tolerance lines and curve,
// frames, axis formats, limit crossing, the measure command and the live curves, and what
// the window takes from the session it follows.
#include "axisformat.h"
#include "formmain.h"
#include "globals.h"
#include "graphlistfixture.h"
#include "graphseries.h"
#include "measurementrecords.h"
#include "plotting.h"
#include "runcommand.h"
#include "session.h"
#include "settableglobals.h"
#include "standin.h"
#include "userformssettings.h"

#include <QFrame>
#include <QLabel>
#include <QTest>

using O = PlanOptions::Option;
using Options = QList<std::pair<PlanOptions::Option, int>>;

namespace {

QCPCurve *curve(TFormMain &w, int number)
{
    // qobject_cast returns null when the series is not a QCPCurve, for example a bar series.
    return qobject_cast<QCPCurve *>(w.series(number));
}

int pointsOf(TFormMain &w, int number)
{
    // Curves report their own data count. Any other series is asked through its 1D data interface.
    if (QCPCurve *c = curve(w, number))
        return c->dataCount();
    return w.series(number)->interface1D()->dataCount();
}

// Builds one plan, sample S-1 with one measurement, and 11 points for it, with return points when
// withReturn is set. The window member comes after db, so it is created only once the tables are
// open.
struct Bench {
    // `deviceCodeA` is channel A's device code in the settings record (none without it).
    explicit Bench(const Options &options, const QVariantMap &plan = {}, bool withReturn = false, int deviceCodeA = 0)
    {
        // With code 0 no SetUpSt row is written at all.
        if (deviceCodeA != 0)
            db.insert(QStringLiteral("SetUpSt"), {{QStringLiteral("CodeGeraet"), deviceCodeA}});
        db.addPlan(options, plan);
        db.addSample(1, QStringLiteral("S-1"));
        db.addMeasurement(1, 1, 1);
        db.addPoints(1, 1, 11, withReturn);
        db.openAll();
    }
    GraphListFixture db;
    StandIn<TFormMain> window{FormMain};
};

} // namespace

class TestFormMain : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // These globals are shared by all tests. They are reset before each one so that an axis
        // source or the continue flag set by one test does not reach the next.
        settable::XAxisSource = 0;
        settable::YAxisSource = 0;
        settable::ContinueSeries = globals::FlagFalse;
    }

    void seriesAreCreatedInTheirOrder()
    {
        StandIn<TFormMain> w{FormMain};
        // graphseries::Count is both the number of plottables and the highest series number.
        // Series are numbered from 1, as the loop below shows.
        QCOMPARE(w.DBChart1->plottableCount(), graphseries::Count);
        QCOMPARE(w.series(1)->name(), QStringLiteral("vor"));
        QCOMPARE(w.series(9)->name(), QStringLiteral("zur\u00fcck"));
        QVERIFY(qobject_cast<QCPBars *>(w.series(10)));
        QVERIFY(qobject_cast<QCPBars *>(w.series(28)));
        for (int n = 1; n <= graphseries::Count; ++n)
            QCOMPARE(w.isActive(n), graphseries::spec(n).active);
        // Spot checks of the spec: series 7, 12 and 33 start inactive, while 34 is active from the
        // start.
        QVERIFY(!w.isActive(7) && !w.isActive(12) && !w.isActive(33) && w.isActive(34));
    }

    void returnSeriesVisibility_data()
    {
        // The return series is shown with two curves in Reihen, or with one curve when SetUpSt's
        // device code is 52. Device 37 with one curve leaves it hidden. The forward series keeps
        // all 11 points in every case.
        QTest::addColumn<int>("reihen");
        QTest::addColumn<int>("deviceCode");
        QTest::addColumn<bool>("shown");
        QTest::newRow("one curve") << 1 << 0 << false;
        QTest::newRow("two curves") << 2 << 0 << true;
        QTest::newRow("one curve, second channel 52") << 1 << 52 << true;
        QTest::newRow("one curve, device 37") << 1 << 37 << false;
    }
    void returnSeriesVisibility()
    {
        QFETCH(int, reihen);
        QFETCH(int, deviceCode);
        QFETCH(bool, shown);
        Bench b({}, {{QStringLiteral("Reihen"), reihen}}, true, deviceCode);
        b.window.ShowGraph();
        QCOMPARE(b.window.isActive(graphseries::Return), shown);
        QCOMPARE(pointsOf(b.window, graphseries::Forward), 11);
    }

    void returnCurveKeepsItsBackwardOrder()
    {
        Bench b({}, {{QStringLiteral("Reihen"), 2}}, true);
        b.window.ShowGraph();
        // The return series is a QCPCurve. A curve keeps points in insertion order rather than
        // sorting them by key, so the keys can run from 1.0 down to 0.0.
        QCPCurve *ret = curve(b.window, graphseries::Return);
        QCOMPARE(ret->dataCount(), 11);
        QCOMPARE(ret->data()->at(0)->key, 1.0);
        QCOMPARE(ret->data()->at(10)->key, 0.0);
        QVERIFY(ret->data()->at(3)->key > ret->data()->at(4)->key);
    }

    void otherAxisSourceHidesToleranceAndReturn()
    {
        Bench b({{O::CheckMAX, 1}}, {{QStringLiteral("Reihen"), 2}, {QStringLiteral("MaxL"), 1.0},
                                     {QStringLiteral("MaxU"), 2.0}},
                true);
        // X axis source 3 makes X the point number. The tolerance lines and the return series (2,
        // 3, 7, 8, 9) are then hidden even though the plan enables them.
        settable::XAxisSource = 3;
        b.window.ShowGraph();
        // QVERIFY2 prints the number of the series that failed.
        for (int n : {2, 3, 7, 8, 9})
            QVERIFY2(!b.window.isActive(n), qPrintable(QString::number(n)));
        // X is the point number now.
        QCOMPARE(curve(b.window, graphseries::Forward)->data()->at(10)->key, 11.0);
    }

    void toleranceLines_data()
    {
        // lower and upper are the mark texts expected on each tolerance line, and an empty list
        // means the line is not drawn. In "max limits", 20.5 appears as "21", so these marks are
        // shown without decimals. With ActiveField 3 and equal Ein limits, no line is drawn even
        // though CheckMAX is set.
        QTest::addColumn<Options>("options");
        QTest::addColumn<QVariantMap>("plan");
        QTest::addColumn<QStringList>("lower");
        QTest::addColumn<QStringList>("upper");
        const QVariantMap maxLimits{{QStringLiteral("MaxL"), 10.0}, {QStringLiteral("MaxU"), 20.5}};
        QTest::newRow("max limits") << Options{{O::CheckMAX, 1}} << maxLimits
                                    << QStringList{QStringLiteral("UTolA"), QStringLiteral("10")}
                                    << QStringList{QStringLiteral("OTolA"), QStringLiteral("21")};
        QTest::newRow("no result checked") << Options{{O::CheckMAX, 0}} << maxLimits << QStringList{} << QStringList{};
        QTest::newRow("equal Ein limits") << Options{{O::CheckMAX, 1}, {O::ActiveField, 3}}
                                          << QVariantMap{{QStringLiteral("EinYL"), 5.0}, {QStringLiteral("EinYU"), 5.0},
                                                         {QStringLiteral("MaxL"), 1.0}, {QStringLiteral("MaxU"), 2.0}}
                                          << QStringList{} << QStringList{};
        QTest::newRow("mean window") << Options{{O::CheckMid, 1}, {O::ActiveField, 1}}
                                     << QVariantMap{{QStringLiteral("MidL"), -1.0}, {QStringLiteral("MidU"), 3.0}}
                                     << QStringList{QStringLiteral("UTolA"), QStringLiteral("-1")}
                                     << QStringList{QStringLiteral("OTolA"), QStringLiteral("3")};
    }
    void toleranceLines()
    {
        QFETCH(Options, options);
        QFETCH(QVariantMap, plan);
        QFETCH(QStringList, lower);
        QFETCH(QStringList, upper);
        // The C locale makes the mark texts independent of the system's decimal separator.
        QLocale::setDefault(QLocale::c());
        Bench b(options, plan);
        b.window.ShowGraph();
        QCOMPARE(b.window.marks(graphseries::LowerTolerance), lower);
        QCOMPARE(b.window.marks(graphseries::UpperTolerance), upper);
        // A drawn line has two points and an absent one none, which matches the two-entry or empty
        // mark list.
        QCOMPARE(pointsOf(b.window, graphseries::LowerTolerance), lower.size());
        if (!lower.isEmpty()) {
            // The lines span the bottom axis.
            const QCPRange x = b.window.DBChart1->xAxis->range();
            // Series 2 is the lower tolerance line. Its two points sit exactly at the bottom
            // axis's lower and upper ends.
            QCOMPARE(curve(b.window, 2)->data()->at(0)->key, x.lower);
            QCOMPARE(curve(b.window, 2)->data()->at(1)->key, x.upper);
        }
    }

    void toleranceLabelsStayInsideThePlot_data()
    {
        QTest::addColumn<double>("upper");
        // The curve of the bench rises to 10.
        QTest::newRow("upper line at the curve's top") << 10.0;
        QTest::newRow("upper line above the curve") << 14.0;
        QTest::newRow("upper line inside the curve") << 6.0;
    }
    void toleranceLabelsStayInsideThePlot()
    {
        QFETCH(double, upper);
        Bench b({{O::CheckMAX, 1}}, {{QStringLiteral("MaxL"), 2.0}, {QStringLiteral("MaxU"), upper}});
        // The window must be shown and exposed so that the pixel positions of items and of the
        // axis rect are real values.
        b.window.resize(600, 450);
        b.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.window));
        b.window.ShowGraph();
        const QRect plot = b.window.DBChart1->axisRect()->rect();
        int labels = 0;
        for (int i = 0; i < b.window.DBChart1->itemCount(); ++i) {
            auto *text = qobject_cast<QCPItemText *>(b.window.DBChart1->item(i));
            if (!text || !text->visible())
                continue;
            ++labels;
            // toAlignedRect rounds outward, so a label that crosses the plot edge by even a
            // fraction of a pixel fails the contains check.
            const QRectF box(text->topLeft->pixelPosition(), text->bottomRight->pixelPosition());
            QVERIFY2(plot.contains(box.toAlignedRect()), qPrintable(text->text()));
        }
        // Exactly four visible text items are expected for every upper limit, including the case
        // where the line lies inside the curve.
        QCOMPARE(labels, 4);
    }

    void toleranceLinesToggle()
    {
        Bench b({{O::CheckMAX, 1}}, {{QStringLiteral("MaxL"), 1.0}, {QStringLiteral("MaxU"), 2.0}});
        b.window.ShowGraph();
        // TolLinienClick switches both lines, 2 and 3, together. A second click brings them back.
        b.window.TolLinienClick();
        QVERIFY(!b.window.isActive(2) && !b.window.isActive(3));
        b.window.TolLinienClick();
        QVERIFY(b.window.isActive(2) && b.window.isActive(3));
    }

    void toleranceCurveAxes_data()
    {
        QTest::addColumn<QVariant>("graphMaxX");
        QTest::addColumn<QVariant>("graphMaxY");
        QTest::addColumn<bool>("curveActive");
        // Without a curve no KurveCode is set. "only Y fixed" gives GraphMaxX 0.0, which counts as
        // no fixed X maximum.
        QTest::newRow("no curve") << QVariant() << QVariant() << false;
        QTest::newRow("only Y fixed") << QVariant(0.0) << QVariant(500.0) << true;
        QTest::newRow("both fixed") << QVariant(20.0) << QVariant(300.0) << true;
    }
    void toleranceCurveAxes()
    {
        QFETCH(QVariant, graphMaxX);
        QFETCH(QVariant, graphMaxY);
        QFETCH(bool, curveActive);
        QVariantMap plan;
        if (curveActive)
            plan.insert(QStringLiteral("KurveCode"), 4);
        Bench b({}, plan);
        if (curveActive) {
            // TolList code 4 holds the axis maxima. Three TolWerte rows follow with X 0, 1, 2,
            // upper Y 0, 12, 24 and lower Y 0, 8, 16, so the upper curve has 3 points.
            b.db.insert(QStringLiteral("TolList"), {{QStringLiteral("TolCode"), 4}, {QStringLiteral("GraphMaxX"), graphMaxX},
                                                    {QStringLiteral("GraphMaxY"), graphMaxY}});
            for (int i = 0; i < 3; ++i)
                b.db.insert(QStringLiteral("TolWerte"),
                            {{QStringLiteral("TolCode"), 4}, {QStringLiteral("ObenX"), i}, {QStringLiteral("ObenY"), 12.0 * i},
                             {QStringLiteral("UntenX"), i}, {QStringLiteral("UntenY"), 8.0 * i}});
        }
        b.window.ShowGraph();
        QCOMPARE(b.window.isActive(graphseries::UpperToleranceCurve), curveActive);
        QCOMPARE(pointsOf(b.window, graphseries::UpperToleranceCurve), curveActive ? 3 : 0);
        // Zero means "not fixed". A null QVariant also converts to 0.0, so the "no curve" row
        // expects no fixed maximum on either axis.
        auto expected = [](const QVariant &v) {
            return v.toDouble() != 0.0 ? std::optional<double>(v.toDouble()) : std::nullopt;
        };
        QCOMPARE(b.window.axisLook(Qt::Horizontal).fixedMaximum, expected(graphMaxX));
        QCOMPARE(b.window.axisLook(Qt::Vertical).fixedMaximum, expected(graphMaxY));
        // A fixed Y maximum becomes the axis's upper end. Otherwise the upper end is taken from
        // the data.
        if (const auto y = expected(graphMaxY))
            QCOMPARE(b.window.DBChart1->yAxis->range().upper, *y);
        else
            QCOMPARE(b.window.DBChart1->yAxis->range().upper, 10.0);  // the data's largest Y
    }

    void unknownToleranceCurveKeepsAxes()
    {
        // KurveCode 99 has no TolList row. The curve stays off and no fixed Y maximum is set.
        Bench b({}, {{QStringLiteral("KurveCode"), 99}});
        b.window.DBChart1->yAxis->setRange(-5, 77);
        b.window.ShowGraph();
        QVERIFY(!b.window.isActive(graphseries::UpperToleranceCurve));
        QCOMPARE(b.window.axisLook(Qt::Vertical).fixedMaximum, std::nullopt);
    }

    void framesShowAfterBarOff()
    {
        // Frames 1 and 3 are checked, but only frame 1 gets coordinates. The frames appear only
        // after BarOff, and the histogram goes off at the same time.
        Bench b({{O::CheckF1, 1}, {O::CheckF3, 1}},
                {{QStringLiteral("F1x1"), 1.0}, {QStringLiteral("F1x2"), 2.0}, {QStringLiteral("F1y1"), 3.0},
                 {QStringLiteral("F1y2"), 4.0}});
        b.window.ShowGraph();
        QVERIFY(!b.window.isActive(12));
        b.window.BarOff();
        // Series 12 to 15 are frame 1's four edges, each drawn as two points.
        for (int n = 12; n <= 15; ++n) {
            QVERIFY(b.window.isActive(n));
            QCOMPARE(pointsOf(b.window, n), 2);
        }
        QCOMPARE(pointsOf(b.window, 16), 0);  // frame 2 is off
        QCOMPARE(pointsOf(b.window, 20), 2);  // frame 3 is on
        QVERIFY(!b.window.isActive(graphseries::HistogramBars));
        // Series 13 is the top edge: its Y is F1y2 (4.0) and it ends at F1x2 (2.0).
        QCPCurve *top = curve(b.window, 13);
        QCOMPARE(top->data()->at(0)->value, 4.0);
        QCOMPARE(top->data()->at(1)->key, 2.0);
    }

    void axisFormats_data()
    {
        // items are axis-format choices applied in order. The row names tell which axis and format
        // each item picks, an empty pattern means the axis was never touched, and an axis chosen
        // twice keeps the later item's pattern.
        QTest::addColumn<QList<int>>("items");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::newRow("untouched") << QList<int>{} << QString() << QString();
        QTest::newRow("Y 0.00 then X auto") << QList<int>{5, 3} << QStringLiteral("#,##0.###")
                                            << QStringLiteral("#,##0.00");
        QTest::newRow("X 0.0 twice changed") << QList<int>{0, 2} << QStringLiteral("#,##0.000") << QString();
        QTest::newRow("Y auto") << QList<int>{7} << QString() << QStringLiteral("#,##0.###");
    }
    void axisFormats()
    {
        QFETCH(QList<int>, items);
        QFETCH(QString, x);
        QFETCH(QString, y);
        StandIn<TFormMain> w{FormMain};
        for (int item : items)
            w.chooseAxisFormat(item);
        QCOMPARE(w.axisPattern(Qt::Horizontal), x);
        QCOMPARE(w.axisPattern(Qt::Vertical), y);
    }

    void axisFormatText_data()
    {
        // Index 1 gives one decimal and index 3 gives three. Index 4 trims trailing zeros after at
        // most three decimals, so 2.5 stays "2.5" and 0.12345 becomes "0.123". Group and decimal
        // separators follow the locale: 1234.56 is "1,234.6" in C and "1.234,6" in German.
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("german");
        QTest::newRow("one decimal") << 1234.56 << 1 << QStringLiteral("1,234.6") << QStringLiteral("1.234,6");
        QTest::newRow("three decimals") << 0.5 << 3 << QStringLiteral("0.500") << QStringLiteral("0,500");
        QTest::newRow("auto trims") << 2.5 << 4 << QStringLiteral("2.5") << QStringLiteral("2,5");
        QTest::newRow("auto whole") << 3000.0 << 4 << QStringLiteral("3,000") << QStringLiteral("3.000");
        QTest::newRow("auto rounds") << 0.12345 << 4 << QStringLiteral("0.123") << QStringLiteral("0,123");
    }
    void axisFormatText()
    {
        QFETCH(double, value);
        QFETCH(int, index);
        QFETCH(QString, c);
        QFETCH(QString, german);
        QCOMPARE(axisformat::format(value, index, QLocale::c()), c);
        QCOMPARE(axisformat::format(value, index, QLocale(QLocale::German)), german);
    }

    void titlesAndUnits()
    {
        // XaxScaleCode and YaxScaleCode 1 point to the ScaleX and ScaleY rows inserted below.
        Bench b({}, {{QStringLiteral("TextGraphX"), QStringLiteral("Weg")}, {QStringLiteral("XaxScaleCode"), 1},
                     {QStringLiteral("YaxScaleCode"), 1}});
        b.db.insert(QStringLiteral("ScaleX"), {{QStringLiteral("Code"), 1}, {QStringLiteral("ScaleXTxt"), QStringLiteral("mm")}});
        b.db.insert(QStringLiteral("ScaleY"), {{QStringLiteral("Code"), 1}, {QStringLiteral("ScaleYTxt"), QStringLiteral("N")}});
        b.window.ShowGraph();
        // The title joins the sample ID and the measurement number: "S-1 / 1".
        QCOMPARE(b.window.chartTitle(), QStringLiteral("S-1 / 1"));
        QCOMPARE(b.window.DBChart1->xAxis->label(), QStringLiteral("Weg [mm]"));
        // The Y axis has no text, so its label is only the unit in brackets.
        QCOMPARE(b.window.DBChart1->yAxis->label(), QStringLiteral("[N]"));
    }

    void invertedXAxis_data()
    {
        // The seventh character (index 6) of Reserve decides the reversal: "0000001000" has '1'
        // there and "1111110111" has '0'. "111" is too short to reach index 6 and leaves the axis
        // as it is.
        QTest::addColumn<QString>("reserve");
        QTest::addColumn<bool>("reversed");
        QTest::newRow("option set") << QStringLiteral("0000001000") << true;
        QTest::newRow("option clear") << QStringLiteral("1111110111") << false;
        QTest::newRow("short option string") << QStringLiteral("111") << false;
    }
    void invertedXAxis()
    {
        QFETCH(QString, reserve);
        QFETCH(bool, reversed);
        GraphListFixture db;
        db.insert(QStringLiteral("SetUpSt"), {{QStringLiteral("Reserve"), reserve}});
        db.addPlan({});
        db.addSample(1, QStringLiteral("S-1"));
        db.openAll();
        StandIn<TFormMain> w{FormMain};
        w.ShowGraph();
        QCOMPARE(w.DBChart1->xAxis->rangeReversed(), reversed);
    }

    void dateStampKeepsTheCurrentMeasurement_data()
    {
        QTest::addColumn<bool>("continueSeries");
        QTest::newRow("new measurement") << false;
        QTest::newRow("continued series") << true;
    }
    void dateStampKeepsTheCurrentMeasurement()
    {
        QFETCH(bool, continueSeries);
        GraphListFixture db;
        db.addPlan({});
        db.addSample(1, QStringLiteral("S-1"));
        db.addMeasurement(1, 1, 1);
        db.addMeasurement(1, 2, 2);
        db.openAll();
        // The measurement must stay Lnr 1 whether or not the series continues.
        settable::ContinueSeries = globals::toFlag(continueSeries);
        Table &m = *db.dm->TStatMat;
        QVERIFY(m.locate(QStringLiteral("Lnr"), 1));
        StandIn<TFormMain> w{FormMain};
        // PutDate leaves the row for the caller to post, which is why the test posts it.
        w.PutDate();
        QVERIFY(m.post());
        QCOMPARE(m.asInt(QStringLiteral("Lnr")), 1);
        QCOMPARE(m.value(QStringLiteral("Datum")).toDate(), QDate::currentDate());
        QVERIFY(m.locate(QStringLiteral("Lnr"), 2));
        // Only the current measurement gets today's date; Lnr 2 stays without one.
        QVERIFY(m.value(QStringLiteral("Datum")).isNull());
    }

    void showGraphDoesNothingWhileRefreshIsOff()
    {
        Bench b({});
        // With auto refresh off, ShowGraph loads nothing. Switching it back on and calling again
        // draws all 11 points.
        b.window.setAutoRefresh(false);
        b.window.ShowGraph();
        QCOMPARE(pointsOf(b.window, graphseries::Forward), 0);
        b.window.setAutoRefresh(true);
        b.window.ShowGraph();
        QCOMPARE(pointsOf(b.window, graphseries::Forward), 11);
    }

    void limitCrossingToggles()
    {
        QLocale::setDefault(QLocale::c());
        GraphListFixture db;
        db.addPlan({}, {{QStringLiteral("Sollwert"), 550.0}});
        db.addSample(1, QStringLiteral("S-1"));
        // Sollwert 550 and Einx 0.4567 are the values behind the limit marks checked below.
        db.addMeasurement(1, 1, 1, 0.0, {{QStringLiteral("Einx"), 0.4567}});
        db.addPoints(1, 1, 11);
        db.openAll();
        StandIn<TFormMain> w{FormMain};
        w.ShowGraph();
        w.EHTShowClick();
        for (int n = graphseries::LimitLevel; n <= graphseries::LimitDepthMark; ++n)
            QVERIFY(w.isActive(n));
        // The same depth 0.4567 shows as "0.46" on the depth series and as "0.457" on its mark.
        QCOMPARE(w.marks(graphseries::LimitDepth).value(0), QStringLiteral("0.46"));
        QCOMPARE(w.marks(graphseries::LimitDepthMark), QStringList{QStringLiteral("0.457")});
        w.EHTShowClick();
        for (int n = graphseries::LimitLevel; n <= graphseries::LimitDepthMark; ++n)
            QVERIFY(!w.isActive(n));
    }

    void statisticsPanelToggles()
    {
        Bench b({});
        // Max is posted before the window is shown, so the statistics panel finds 12.5 when it is
        // toggled on and shows it as "12.50".
        b.db.dm->TStatMat->edit();
        b.db.dm->TStatMat->setValue(QStringLiteral("Max"), 12.5);
        QVERIFY(b.db.dm->TStatMat->post());
        b.window.show();
        QVERIFY(!b.window.Panel5->isVisible());
        b.window.toggleStatistics();
        QVERIFY(b.window.Panel5->isVisible());
        QCOMPARE(b.window.findChild<QLabel *>(QStringLiteral("StatMax"))->text(), QStringLiteral("12.50"));
        QCOMPARE(b.window.findChild<QLabel *>(QStringLiteral("CaptionMax"))->text(), QStringLiteral("text 80"));
        b.window.toggleStatistics();
        QVERIFY(!b.window.Panel5->isVisible());
    }

    // A rectangle dragged towards the lower right zooms into it; one dragged back towards the
    // upper left returns to the curve's own axes and reads the axis texts again.
    void zoomRectangleAndItsUndo()
    {
        Bench b({{O::CheckMAX, 1}}, {{QStringLiteral("MaxL"), 2.0}, {QStringLiteral("MaxU"), 12.0},
                                     {QStringLiteral("TextGraphX"), QStringLiteral("Weg")}});
        b.window.resize(600, 450);
        b.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.window));
        b.window.ShowGraph();
        QCustomPlot *chart = b.window.DBChart1;
        const QCPRange full = chart->xAxis->range();
        const QCPRange fullY = chart->yAxis->range();   // with room for the upper line's label
        const QRect plot = chart->axisRect()->rect();
        // Both points lie a quarter of the plot's size from its centre, so the rectangle spans
        // about half the width. A zoomed range below 0.6 of the full one confirms the zoom.
        const QPoint upperLeft = plot.center() - QPoint(plot.width() / 4, plot.height() / 4);
        const QPoint lowerRight = plot.center() + QPoint(plot.width() / 4, plot.height() / 4);
        auto drag = [chart](QPoint from, QPoint to) {
            QTest::mousePress(chart, Qt::LeftButton, {}, from);
            QTest::mouseMove(chart, to);
            QTest::mouseRelease(chart, Qt::LeftButton, {}, to);
        };

        drag(upperLeft, lowerRight);
        QVERIFY2(chart->xAxis->range().size() < full.size() * 0.6, "zoomed into the rectangle");

        // TextGraphX is changed before the undo drag, so the new label proves that the undo reads
        // the axis texts again rather than restoring the old label.
        b.db.dm->TabMessArt->edit();
        b.db.dm->TabMessArt->setValue(QStringLiteral("TextGraphX"), QStringLiteral("Kraftweg"));
        QVERIFY(b.db.dm->TabMessArt->post());
        drag(lowerRight, upperLeft);
        // The undo must return exactly to the ranges of the full view, including the extra Y room
        // for the upper line's label.
        QCOMPARE(chart->xAxis->range(), full);
        QCOMPARE(chart->yAxis->range(), fullY);
        QVERIFY2(chart->xAxis->label().startsWith(QStringLiteral("Kraftweg")), qPrintable(chart->xAxis->label()));
    }

    void geometryFromTheSettingsIsCapped_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QSize>("size");
        // A stored 900x800 is capped to 630x600, while 500x450 fits and stays. The position 40,30
        // is kept in both cases.
        QTest::newRow("too large") << 900 << 800 << QSize(630, 600);
        QTest::newRow("fits") << 500 << 450 << QSize(500, 450);
    }
    void geometryFromTheSettingsIsCapped()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QSize, size);
        GraphListFixture db;
        QVERIFY(userforms::writeGeometry(userforms::Window::Ma, {.height = height, .top = 30, .width = width, .left = 40},
                                         false));
        StandIn<TFormMain> w{FormMain};
        QCOMPARE(w.size(), size);
        QCOMPARE(w.pos(), QPoint(40, 30));
    }

    void livePointsRedrawOnATimer()
    {
        StandIn<TFormMain> w{FormMain};
        int replots = 0;
        connect(w.DBChart1, &QCustomPlot::afterReplot, &w, [&replots] { ++replots; });
        // The 2000 points alternate between live series 1 and 2, giving 1000 each. None of them
        // replots directly; they only mark a replot as pending for the timer.
        for (int i = 0; i < 2000; ++i)
            w.livePoint(i % 2 + 1, i, i * 0.5);
        QCOMPARE(replots, 0);
        QVERIFY(w.replotPending());
        QTRY_VERIFY_WITH_TIMEOUT(!w.replotPending(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(replots >= 1, 5000);
        // The timer has to merge the burst into at most two replots.
        QVERIFY(replots <= 2);
        QCOMPARE(pointsOf(w, graphseries::Live1), 1000);
        QCOMPARE(pointsOf(w, graphseries::Live2), 1000);
        w.clearLiveCurves();
        QCOMPARE(pointsOf(w, graphseries::Live1), 0);
    }

    void measureWithoutPlanStartsNothing()
    {
        GraphListFixture db;
        db.addSample(1, QStringLiteral("S-1"));
        db.openAll();
        StandIn<TFormMain> w{FormMain};
        bool ran = false;
        RunCommand command(*db.dm);
        command.setRun([&ran] { ran = true; return true; });
        // The window follows the command, so it sees a measure that is refused.
        w.follow(command);
        command.measure();
        // Without a plan the run callback is never called. One dialog appears, and no measurement
        // row is created.
        QVERIFY(!ran);
        QCOMPARE(db.dialogs.shown.size(), 1);
        QCOMPARE(db.dialogs.shown.first().text, QStringLiteral("text 29"));
        QCOMPARE(db.dm->TStatMat->rowCount(), 0);
    }

    void measureShowsTheNewCurve_data()
    {
        // points is what the run writes, measurements is the expected count of TStatMat rows
        // afterwards, and finished tells whether the sample's Datum gets set.
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("measurements");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("runDrops");
        QTest::newRow("curve") << 25 << 2 << true << false;
        QTest::newRow("single point is dropped") << 1 << 1 << false << false;
        // A run that drops its own record leaves the measurement before it alone, even
        // when that one holds a single point.
        QTest::newRow("run dropped its record") << 0 << 1 << false << true;
    }
    void measureShowsTheNewCurve()
    {
        QFETCH(int, points);
        QFETCH(int, measurements);
        QFETCH(bool, finished);
        QFETCH(bool, runDrops);
        Bench b({});
        // Points with Nummer above the smallest are deleted, which leaves the bench's measurement
        // with a single point before the run starts.
        if (runDrops)
            b.db.execute({"DELETE FROM werte WHERE Nummer > (SELECT MIN(Nummer) FROM werte)"});
        RunCommand command(*b.db.dm);
        b.window.follow(command);
        command.setRun([&] {
            Table &m = *b.db.dm->TStatMat;
            if (runDrops)
                return !m.remove();
            b.db.addPoints(m.value(QStringLiteral("MainID")).toInt(), m.value(QStringLiteral("Lnr")).toInt(), points);
            // The run removes a record too short to keep itself.
            if (points < 2)
                return !m.remove();
            return true;
        });
        command.measure();
        QCOMPARE(b.db.dm->TStatMat->rowCount(), measurements);
        // Auto refresh is on again after the measure, whatever the run returned.
        QVERIFY(b.window.autoRefresh());
        QCOMPARE(b.db.dm->Table1->value(QStringLiteral("Datum")).isNull(), !finished);
        if (finished) {
            // A kept curve is measurement number 2 after the bench's first. The window redraws
            // with its 25 points.
            QCOMPARE(b.db.dm->TStatMat->asInt(QStringLiteral("MessungNr")), 2);
            QCOMPARE(pointsOf(b.window, graphseries::Forward), points);
        }
    }

    // Options applied anew (the options window closed) turn the X axis at once, not at the
    // next redraw.
    void appliedOptionsTurnTheXAxis()
    {
        GraphListFixture db;
        // Reserve starts with '0' at index 6, so the X axis is not reversed at first.
        db.insert(QStringLiteral("SetUpSt"), {{QStringLiteral("Reserve"), QStringLiteral("0000000000")}});
        db.addPlan({});
        db.addSample(1, QStringLiteral("S-1"));
        db.openAll();
        StandIn<TFormMain> w{FormMain};
        Session session(*db.dm);
        w.follow(session);
        w.ShowGraph();
        QVERIFY(!w.DBChart1->xAxis->rangeReversed());
        Table &setup = *db.dm->TabSetUp;
        setup.edit();
        setup.setValue(QStringLiteral("Reserve"), QStringLiteral("0000001000"));
        QVERIFY(setup.post());
        // applyStoredOptions reaches the window through follow. The axis turns without another
        // ShowGraph call.
        session.applyStoredOptions();
        QVERIFY(w.DBChart1->xAxis->rangeReversed());
    }

    void chartHiddenWhileMeasuringAsThePlanSays_data()
    {
        QTest::addColumn<bool>("hideGraph");
        QTest::newRow("plan hides the graph") << true;
        QTest::newRow("plan shows the graph") << false;
    }
    // A plan may hide the chart while its run measures; it comes back when the run is over,
    // also after a run that did not keep its measurement.
    void chartHiddenWhileMeasuringAsThePlanSays()
    {
        QFETCH(bool, hideGraph);
        // GraphSave is the plan option that hides the chart while measuring.
        Bench b({{O::GraphSave, hideGraph ? 1 : 0}});
        b.window.show();
        Session session(*b.db.dm);
        RunCommand command(*b.db.dm);
        // The command's run reaches the window only through the session: the session follows the
        // command, and the window follows the session.
        session.follow(command);
        b.window.follow(session);
        session.followCurrentSample();
        bool shownWhileMeasuring = true;
        // The run records whether the chart is visible in the middle of the measurement. It
        // returns false, so it does not keep a measurement.
        command.setRun([&] {
            shownWhileMeasuring = b.window.DBChart1->isVisible();
            return false;
        });

        command.measure();

        QCOMPARE(shownWhileMeasuring, !hideGraph);
        // The chart is visible again after the run in both rows, including the one where the plan
        // hid it.
        QVERIFY(b.window.DBChart1->isVisible());
    }
};

QTEST_MAIN(TestFormMain)
#include "tst_formmain.moc"
