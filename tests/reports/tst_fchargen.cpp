// The batch view offscreen and its histogram chart: the start number per main result and
// the cycle of the next-histogram button, a sample with one measurement, the panel by the
// plan option, the trend series per result switch and their titles, the tolerance lines
// and their toggle, the X labels, value marks in the graph window's format, bitmap saving
// with and without the right to export, closing, and the measurement list's button that
// opens the view. The chart painter on its own: bars, overlay colours, limit, mean and
// +-3s lines.
#include "chartbitmapexport.h"
#include "fauflistmessungen.h"
#include "fchargen.h"
#include "formmain.h"
#include "histogramchart.h"
#include "inifile.h"
#include "messages.h"
#include "plotting.h"
#include "shortdate.h"
#include "standin.h"
#include "statisticsfixture.h"
#include "table.h"
#include "userformssettings.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

using O = PlanOptions::Option;
using Options = QList<std::pair<PlanOptions::Option, int>>;

namespace {

// Three measurements whose every result differs, so each statistic number has a spread.
QList<Measurement> allResults(int count = 3)
{
    QList<Measurement> list;
    for (int i = 0; i < count; ++i) {
        // Each measurement adds 0.1 to every result, so Max runs 10.0, 10.1, 10.2 for three
        // measurements. The value-mark test expects these three values.
        const double d = 0.1 * i;
        list.append(Measurement{.max = 10.0 + d,
                     .more = {{"Mittelwert", 1.5 + d}, {"Min", 3.5 + d}, {"Ein", 5.5 + d}, {"Aus", 7.5 + d},
                              {"Einx", 11.5 + d}, {"Ausx", 13.5 + d}, {"Range", 2.0 + d}}});
    }
    return list;
}

// The batch view over a fixture, with the graph window it consults.
struct View {
    // By default the fixture gets three measurements and the fixture's standard limits. Tests pass
    // a shorter list or an altered plan where the case needs it.
    explicit View(const Options &options, const QList<Measurement> &measurements = allResults(),
                  const QVariantMap &plan = StatisticsFixture::limits())
        : db(options, measurements, plan)
    {
    }
    // findChild returns null when no tool button has that object name, so a misspelt name fails at
    // the call that uses the pointer.
    QToolButton *tool(const char *name) { return window.findChild<QToolButton *>(QLatin1String(name)); }
    // The window's trend chart: what it keeps in the batch charts and what it draws.
    struct Trend {
        // Both members are references into the View, so setActive changes the batch charts' look
        // itself. A Trend must not outlive its View.
        QCustomPlot &plot;
        TrendChart::Look &look;
        // A series counts as active exactly when its number is in the look's active set.
        bool isActive(int number) const { return look.active.contains(number); }
        void setActive(int number, bool active)
        {
            if (active)
                look.active.insert(number);
            else
                look.active.remove(number);
        }
        // Series are found by the object name "Series" followed by their number. The result is
        // null when the plot has no such child.
        QCPGraph *series(int number) const
        {
            return plot.findChild<QCPGraph *>(QStringLiteral("Series%1").arg(number));
        }
    };
    // This pairs the window's trend plot with the look kept in the batch charts, which is what the
    // window reads when it draws.
    Trend trend() { return {*window.DBChart1, charts.trend}; }
    // There is one flag per series, in TrendChart::order(), so two calls can be compared position
    // by position before and after a toggle.
    QList<bool> activeStates()
    {
        QList<bool> states;
        for (int number : TrendChart::order())
            states.append(trend().isActive(number));
        return states;
    }
    StatisticsFixture db;
    StandIn<TFormMain> graph{FormMain};
    BatchCharts charts;
    StandIn<TFChargen> window{FChargen, *db.dm, graph, charts};
};

// This returns the first plottable with the object name, or null, which keys turns into an empty
// list.
QCPAbstractPlottable *plottable(QCustomPlot &plot, const QString &name)
{
    for (int i = 0; i < plot.plottableCount(); ++i)
        if (plot.plottable(i)->objectName() == name)
            return plot.plottable(i);
    return nullptr;
}

// Only bars and curves are read. Null and any other plottable type, including a graph, give an
// empty list.
QList<double> keys(QCPAbstractPlottable *p)
{
    QList<double> list;
    if (auto *bars = qobject_cast<QCPBars *>(p))
        for (auto it = bars->data()->constBegin(); it != bars->data()->constEnd(); ++it)
            list.append(it->key);
    if (auto *curve = qobject_cast<QCPCurve *>(p))
        for (auto it = curve->data()->constBegin(); it != curve->data()->constEnd(); ++it)
            list.append(it->key);
    return list;
}

// This gathers the texts of every text item with the given object name, in the plot's item order,
// so one line's several marks compare as an ordered list.
QStringList marks(QCustomPlot &plot, const QString &name)
{
    QStringList texts;
    for (int i = 0; i < plot.itemCount(); ++i)
        if (auto *text = qobject_cast<QCPItemText *>(plot.item(i)); text && text->objectName() == name)
            texts.append(text->text());
    return texts;
}

// The pass is marked as run, and its histogram classes and capability figures are computed from
// the values. The limit labels are fixed to "lower" and "upper", which the histogram tests expect
// as marks.
StatisticsPass passOf(const QList<double> &values, double lower, double upper, bool show3s)
{
    StatisticsPass pass;
    pass.ran = true;
    pass.values.assign(values.begin(), values.end());
    pass.lower = lower;
    pass.upper = upper;
    pass.show3s = show3s;
    pass.lowerLabel = QStringLiteral("lower");
    pass.upperLabel = QStringLiteral("upper");
    pass.histogram = histogramClasses(pass.values);
    pass.figures = capabilityFigures(pass.values, lower, upper);
    return pass;
}

} // namespace

class TestFChargen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { globals::SetMakerTexts(); }

    void startNumberPerMainResult_data()
    {
        QTest::addColumn<int>("activeField");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        // The field position and the shown number differ: position 4 (Einx) shows number 6, while
        // position 5 (Aus) shows number 5.
        QTest::newRow("Max") << 0 << 1 << "Max" << 9.5 << 10.5;
        QTest::newRow("Mittelwert") << 1 << 2 << "Mittelwert" << 1.0 << 2.0;
        QTest::newRow("Min") << 2 << 3 << "Min" << 3.0 << 4.0;
        QTest::newRow("Ein") << 3 << 4 << "Ein" << 5.0 << 6.0;
        QTest::newRow("Einx") << 4 << 6 << "Einx" << 11.0 << 12.0;
        QTest::newRow("Aus") << 5 << 5 << "Aus" << 7.0 << 8.0;
        QTest::newRow("Ausx") << 6 << 7 << "Ausx" << 13.0 << 14.0;
    }
    void startNumberPerMainResult()
    {
        QFETCH(int, activeField);
        QFETCH(int, number);
        QFETCH(QString, field);
        View v({{O::Showhistogram, 1}, {O::ActiveField, activeField}});
        // The caption is prefixed so the test can tell that StaticText1 takes the label of the
        // chosen field rather than its name.
        v.db.dm->TStatMat->setLabel(field, QStringLiteral("caption of ") + field);
        v.window.FormShow();
        QCOMPARE(v.window.lastPass().number, number);
        QCOMPARE(v.window.StaticText1->text(), QStringLiteral("caption of ") + field);
        // The limits are read back from sample 1, where the pass wrote them.
        QTEST(v.db.sample(1, QStringLiteral("UtolA")).toDouble(), "lower");
        QTEST(v.db.sample(1, QStringLiteral("OtolA")).toDouble(), "upper");
        // After a pass, statVar already holds the number that the next click will show.
        QCOMPARE(v.window.statVar(), StatisticField::next(number));
        QVERIFY(!v.window.Panel3->isHidden());
        // With the histogram option the panel shows and the close button hides; the trend-only
        // test checks the reverse.
        QVERIFY(v.window.schliessen->isHidden());
        // The panel shows the sample's statistics record.
        QCOMPARE(v.window.findChild<QLineEdit *>(QStringLiteral("DBEditAnzahl"))->text(),
                 v.db.dm->TStatAll->field(QStringLiteral("Anzahl"))->displayText(3));
    }

    // Einx opens first; the next clicks show Ausx, then Max, and so on round 1..7.
    void nextHistogramCycles()
    {
        // Active field 4 is Einx, number 6, so the list starts at 6.
        View v({{O::Showhistogram, 1}, {O::ActiveField, 4}});
        v.window.FormShow();
        QList<int> shown{v.window.lastPass().number};
        for (int click = 0; click < 8; ++click) {
            v.window.NextHistClick();
            shown.append(v.window.lastPass().number);
        }
        // Eight clicks give nine entries, and after 7 the numbers wrap to 1.
        QCOMPARE(shown, (QList<int>{6, 7, 1, 2, 3, 4, 5, 6, 7}));
        // The caption is a click target too.
        QTest::mouseClick(v.window.StaticText1, Qt::LeftButton);
        // The list ended on 7, so a click on the caption steps to 1, and ToolButton1 steps on to
        // 2, just as the next button does.
        QCOMPARE(v.window.lastPass().number, 1);
        v.tool("ToolButton1")->click();
        QCOMPARE(v.window.lastPass().number, 2);
    }

    // The graph window redraws nothing while a histogram is computed, and afterwards again.
    void graphRefreshIsHeldDuringThePass()
    {
        View v({{O::Showhistogram, 1}});
        // The flag starts true, so the test also fails if the statistics table never reports a
        // change during the pass.
        bool refreshDuringPass = true;
        // The value is sampled at each view change of the statistics table, which happens inside
        // the pass, so the last change before the pass ends decides.
        QObject::connect(v.db.dm->TStatAll, &Table::viewChanged, &v.window,
                         [&] { refreshDuringPass = v.graph.autoRefresh(); });
        v.window.FormShow();
        QVERIFY(!refreshDuringPass);
        QVERIFY(v.graph.autoRefresh());
    }

    void oneMeasurementLeavesThePanelAlone()
    {
        View v({{O::Showhistogram, 1}, {O::ActiveField, 2}}, allResults(1));
        v.window.StaticText1->setText(QStringLiteral("before"));
        v.window.FormShow();
        v.window.NextHistClick();
        QCOMPARE(v.window.StaticText1->text(), QStringLiteral("before"));
        // Active field 2 shows number 3. With one measurement no pass runs, so statVar stays at 3
        // and is not advanced to the next number.
        QCOMPARE(v.window.statVar(), 3);
        QCOMPARE(v.window.DBChart2->plottableCount(), 0);
        QCOMPARE(v.db.statAllRows(1), 0);
        // No chart, no statistics row and no upper limit are written when there is only one
        // measurement.
        QVERIFY(v.db.sample(1, QStringLiteral("OtolA")).isNull());
    }

    void withoutTheHistogramOptionOnlyTheTrend()
    {
        View v({{O::Showhistogram, 0}});
        v.window.FormShow();
        QVERIFY(v.window.Panel3->isHidden());
        QVERIFY(!v.window.schliessen->isHidden());
        QCOMPARE(v.db.statAllRows(1), 0);
        // Without the histogram, the Max series still gets one point per measurement.
        QCOMPARE(v.trend().series(TrendChart::MaxSeries)->dataCount(), 3);
    }

    void seriesPerResultSwitch_data()
    {
        QTest::addColumn<Options>("options");
        QTest::addColumn<QList<int>>("active");
        // The numbers listed are the series each switch should turn on: Max is 3, Min and
        // Mittelwert are 1 and 2, and the entry and exit values are 15 and 16.
        QTest::newRow("Max only") << Options{{O::CheckMAX, 1}} << QList<int>{3};
        QTest::newRow("Min and Mittelwert") << Options{{O::CheckMAX, 0}, {O::CheckMin, 1}, {O::CheckMid, 1}} << QList<int>{1, 2};
        QTest::newRow("entry and exit values") << Options{{O::CheckMAX, 0}, {O::CheckEinY, 1}, {O::CheckAusY, 1}}
                                               << QList<int>{15, 16};
        QTest::newRow("none") << Options{{O::CheckMAX, 0}} << QList<int>{};
    }
    void seriesPerResultSwitch()
    {
        QFETCH(Options, options);
        QFETCH(QList<int>, active);
        View v(options);
        // RangeSeries is in no row's list, so this checks that showing the view rebuilds the
        // active set from the plan options instead of adding to it.
        v.trend().setActive(TrendChart::RangeSeries, true); // from an earlier showing
        v.window.FormShow();
        for (int number : TrendChart::order())
            QCOMPARE(v.trend().isActive(number), active.contains(number));
        QCOMPARE(v.tool("ShowMAX")->isChecked(), active.contains(TrendChart::MaxSeries));
        // The ShowMAX button mirrors the Max series, and one click flips both the series and the
        // button.
        v.tool("ShowMAX")->click();
        QCOMPARE(v.trend().isActive(TrendChart::MaxSeries), !active.contains(TrendChart::MaxSeries));
        QCOMPARE(v.tool("ShowMAX")->isChecked(), !active.contains(TrendChart::MaxSeries));
    }

    void seriesTitlesAndChartTexts()
    {
        View v({{O::CheckMAX, 1}}, allResults(), [] {
            QVariantMap plan = StatisticsFixture::limits();
            plan.insert(QStringLiteral("LabEinY"), QStringLiteral("Einschraub"));
            return plan;
        }());
        // The Y label is set on the graph window's chart, and the batch view must carry it over
        // unchanged.
        v.graph.DBChart1->yAxis->setLabel(QStringLiteral("Kraft [N]"));
        v.window.FormShow();
        const View::Trend t = v.trend();
        QCOMPARE(t.series(TrendChart::MinSeries)->name(), numberedUiText(TextSlot::MinCaption));
        // Only the start of the Max title is fixed: its caption, a space and an opening bracket.
        QVERIFY(t.series(TrendChart::MaxSeries)->name().startsWith(numberedUiText(TextSlot::MaxCaption) + QStringLiteral(" [")));
        QCOMPARE(t.series(TrendChart::EinYSeries)->name(), QStringLiteral("Einschraub"));
        QCOMPARE(v.window.DBChart1->yAxis->label(), QStringLiteral("Kraft [N]"));
        QCOMPARE(v.window.DBChart1->xAxis->label(), v.db.dm->TStatMat->label(QStringLiteral("MessungNr")));
        QCOMPARE(v.window.DBChart2->yAxis->label(), numberedUiText(TextSlot::HistogramCountAxis));
        QCOMPARE(v.window.windowTitle(), numberedUiText(TextSlot::StatisticsCaption));
        // The first cell of the plot layout is expected to hold the chart's title element.
        auto *title = qobject_cast<QCPTextElement *>(v.window.DBChart1->plotLayout()->element(0, 0));
        QCOMPARE(title->text(), QStringLiteral("S-1"));
        // Every tool button has a caption and a hint; the two previews are there.
        for (QToolButton *button : v.window.findChildren<QToolButton *>()) {
            // Buttons inside a toolbar whose names start with "qt_" are made by Qt itself, not by
            // the view, so they are skipped.
            if (button->parent()->inherits("QToolBar") && button->objectName().startsWith(QLatin1String("qt_")))
                continue;
            QVERIFY2(!button->text().trimmed().isEmpty() && !button->toolTip().isEmpty(), qPrintable(button->objectName()));
        }
        QVERIFY(v.tool("ChargePrint")->isEnabled());
        QVERIFY(v.tool("ToolButton14")->isEnabled());
        QVERIFY(v.tool("ToolButton14")->toolTip().contains(numberedUiText(TextSlot::HistogramPrintHint)));
    }

    void toleranceLinesTwiceRestoreTheSeries()
    {
        View v({{O::CheckMAX, 1}, {O::CheckMin, 1}});
        v.window.FormShow();
        const QList<bool> before = v.activeStates();
        v.tool("TolLinien")->click();
        const QList<bool> toggled = v.activeStates();
        for (int i = 0; i < before.size(); ++i)
            QCOMPARE(toggled[i], i >= 5 ? !before[i] : before[i]); // from the sixth series on
        QVERIFY(v.tool("TolLinien")->isChecked());
        const View::Trend t = v.trend();
        const QCPRange x = v.window.DBChart1->xAxis->range();
        // Each tolerance line is a horizontal segment of two points placed at the current ends of
        // the X range.
        for (int number : {TrendChart::Nominal, TrendChart::MaxLowerLine, TrendChart::MaxUpperLine,
                           TrendChart::LowerBLine, TrendChart::UpperBLine}) {
            QCOMPARE(t.series(number)->dataCount(), 2);
            QCOMPARE(t.series(number)->data()->at(0)->key, x.lower);
            QCOMPARE(t.series(number)->data()->at(1)->key, x.upper);
        }
        // These values come from the fixture's plan limits: the Max upper line at 10.5 and the
        // lower B line at 9.0.
        QCOMPARE(t.series(TrendChart::MaxUpperLine)->data()->at(0)->value, 10.5);
        QCOMPARE(t.series(TrendChart::LowerBLine)->data()->at(0)->value, 9.0);
        QCOMPARE(marks(*v.window.DBChart1, QStringLiteral("Series6")), QStringList{v.db.dm->TabMessArt->label(QStringLiteral("Sollwert"))});
        QCOMPARE(t.series(TrendChart::MaxSeries)->dataCount(), 3); // the data came back
        v.tool("TolLinien")->click();
        // A second click restores every flag to the value it had before the first click.
        QCOMPARE(v.activeStates(), before);
        QVERIFY(!v.tool("TolLinien")->isChecked());
    }

    void noToleranceLinesWithoutTolerances()
    {
        QVariantMap plan = StatisticsFixture::limits();
        // With these plan values the toggle must leave series 6 to 10 empty.
        plan.insert(QStringLiteral("Sollwert"), 0.0);
        plan.insert(QStringLiteral("MaxU"), 9.5);
        plan.insert(QStringLiteral("OTolB"), 9.0);
        View v({{O::CheckMAX, 1}}, allResults(), plan);
        v.window.FormShow();
        v.window.TolLinienClick();
        for (int number : {6, 7, 8, 9, 10})
            QCOMPARE(v.trend().series(number)->dataCount(), 0);
    }

    void xLabelsSwitchBetweenNumberAndDate()
    {
        View v({{O::CheckMAX, 1}});
        v.window.FormShow();
        // Before the switch the X axis uses a number ticker, not a text ticker.
        QVERIFY(!v.window.DBChart1->xAxis->ticker().dynamicCast<QCPAxisTickerText>());
        v.tool("xBeschrift")->click();
        const auto dates = v.window.DBChart1->xAxis->ticker().dynamicCast<QCPAxisTickerText>();
        QVERIFY(dates);
        // The date labels stand at the measurement numbers 1 to 3, and measurement 2 is labelled
        // with the fixture's date in short form.
        QCOMPARE(dates->ticks().keys(), (QList<double>{1, 2, 3}));
        QCOMPARE(dates->ticks().value(2), shortdate::text(QDate(2026, 3, 3)));
        v.tool("xBeschrift")->click();
        QVERIFY(!v.window.DBChart1->xAxis->ticker().dynamicCast<QCPAxisTickerText>());
    }

    void valueMarksInTheGraphWindowsFormat()
    {
        View v({{O::CheckMAX, 1}});
        v.graph.chooseAxisFormat(6); // "Y 0.000"
        v.window.FormShow();
        v.tool("ButtonWerteEA")->click();
        const QLocale locale;
        // The marks on the Max series show the three values with three decimals in the default
        // locale, following the graph window's chosen format.
        QCOMPARE(marks(*v.window.DBChart1, QStringLiteral("Series3")),
                 (QStringList{locale.toString(10.0, 'f', 3), locale.toString(10.1, 'f', 3), locale.toString(10.2, 'f', 3)}));
        v.tool("ButtonWerteEA")->click();
        QVERIFY(marks(*v.window.DBChart1, QStringLiteral("Series3")).isEmpty());
    }

    void bitmapSave_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("mayExport");
        // ButtonSaveBMP saves the trend chart and ToolButton12 saves the histogram.
        QTest::newRow("trend, right granted") << "ButtonSaveBMP" << true;
        QTest::newRow("histogram, right granted") << "ToolButton12" << true;
        QTest::newRow("trend, right 11 refused") << "ButtonSaveBMP" << false;
        QTest::newRow("histogram, right 11 refused") << "ToolButton12" << false;
    }
    void bitmapSave()
    {
        QFETCH(QString, button);
        QFETCH(bool, mayExport);
        View v({{O::Showhistogram, 1}});
        // The tester has every right except export, which is the refused case.
        if (!mayExport)
            v.db.tester.emplace(LoggedOnTester::allRightsBut(rights::Export));
        v.window.FormShow();
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("chart"));
        // The queued name answers the file dialog. It has no extension, and the saved file is
        // expected with ".bmp" added.
        v.db.dialogs.fileChoices.enqueue(file);
        v.tool(button.toLatin1().constData())->click();
        QCOMPARE(QFile::exists(file + QStringLiteral(".bmp")), mayExport);
        QCOMPARE(v.db.dialogs.fileChoices.isEmpty(), mayExport); // a refusal opens no dialog
        if (!mayExport) {
            // A refusal shows exactly one dialog and writes no file.
            QCOMPARE(v.db.dialogs.shown.size(), 1);
            return;
        }
        QFile bitmap(file + QStringLiteral(".bmp"));
        QVERIFY(bitmap.open(QIODevice::ReadOnly));
        // Every BMP file begins with the two bytes "BM".
        QCOMPARE(bitmap.read(2), QByteArray("BM"));
        QCOMPARE(globals::ExportDir, folder.path());
        IniFile ini;
        ini.load(userforms::iniPath());
        // The chosen folder is remembered both in the global export folder and under LastDir/Dir1
        // in the user forms ini file.
        QCOMPARE(ini.readString(QStringLiteral("LastDir"), QStringLiteral("Dir1"), {}), folder.path());
    }

    void aFileThatCannotBeWrittenIsTold()
    {
        View v({{O::CheckMAX, 1}});
        v.window.FormShow();
        // The queued path lies in a folder that cannot exist under /proc, so writing it fails.
        v.db.dialogs.fileChoices.enqueue(QStringLiteral("/proc/no-such-folder/chart.bmp"));
        v.window.ButtonSaveBMPClick();
        QCOMPARE(v.db.dialogs.shown.size(), 1);
        // A failed write is reported with exactly one error dialog.
        QCOMPARE(v.db.dialogs.shown.first().kind, UserDialogs::Kind::Error);
    }

    void closingLiftsTheMeasurementFilter()
    {
        View v({{O::CheckMAX, 1}});
        // The filter hides measurement 1. Closing with Escape must lift the filter, so all three
        // rows come back.
        v.db.dm->TStatMat->setFilter(Predicate().atLeast(QStringLiteral("MessungNr"), 2));
        v.window.FormShow();
        v.window.show();
        QTest::keyClick(&v.window, Qt::Key_Escape);
        QVERIFY(!v.window.isVisible());
        QVERIFY(v.db.dm->TStatMat->filter().isEmpty());
        QCOMPARE(v.db.dm->TStatMat->rowCount(), 3);
    }

    void theMeasurementListOpensTheView()
    {
        View v({{O::CheckMAX, 1}});
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        auto *button = list.findChild<QToolButton *>(QStringLiteral("SpeedButton2"));
        // The button stays disabled until a batch view command is set. Once set, each click runs
        // the command once.
        QVERIFY(!button->isEnabled());
        int opened = 0;
        list.setBatchViewCommand([&] { ++opened; });
        QVERIFY(button->isEnabled());
        button->click();
        QCOMPARE(opened, 1);
    }

    // --- The histogram chart on its own ----------------------------------------------------

    void histogramBarsAndOverlay()
    {
        QCustomPlot plot;
        // The values are 9.4, 9.5, 10.0, 10.0, 10.5, 10.6 with limits 9.5..10.5. The two 10.0
        // values share one class, so there are five bars. The bars inside the limits, including
        // those at the limits, go to the good overlay and the rest to the bad one.
        HistogramChart::MakeGrafMem(plot, passOf({9.4, 9.5, 10.0, 10.0, 10.5, 10.6}, 9.5, 10.5, false));
        QCOMPARE(keys(plottable(plot, QStringLiteral("BarSeries1"))), (QList<double>{9.4, 9.5, 10.0, 10.5, 10.6}));
        QCOMPARE(keys(plottable(plot, QStringLiteral("BarSeries1Good"))), (QList<double>{9.5, 10.0, 10.5}));
        QCOMPARE(keys(plottable(plot, QStringLiteral("BarSeries1Bad"))), (QList<double>{9.4, 10.6}));
        QCOMPARE(static_cast<QCPBars *>(plottable(plot, QStringLiteral("BarSeries1")))->brush().color(), HistogramChart::BarColour);
        QCOMPARE(static_cast<QCPBars *>(plottable(plot, QStringLiteral("BarSeries1Good")))->brush().color(), QColor(Qt::green));
        QCOMPARE(static_cast<QCPBars *>(plottable(plot, QStringLiteral("BarSeries1Bad")))->brush().color(), QColor(Qt::red));
        // The highest bar is the class at 10.0 with two values, so the axis tops out at 2 + 1 = 3.
        QCOMPARE(plot.yAxis->range().upper, 3.0); // the highest bar plus one
        const QLocale locale;
        // A limit line is vertical, so both of its points share the key 9.5.
        QCOMPARE(keys(plottable(plot, QStringLiteral("LineSeries1"))), (QList<double>{9.5, 9.5}));
        // Each limit line carries two marks: its value with two decimals, then its label.
        QCOMPARE(marks(plot, QStringLiteral("LineSeries1")), (QStringList{locale.toString(9.5, 'f', 2), "lower"}));
        QCOMPARE(marks(plot, QStringLiteral("LineSeries3")), (QStringList{locale.toString(10.5, 'f', 2), "upper"}));
        QCOMPARE(marks(plot, QStringLiteral("Series12")), (QStringList{" ", "x"}));
        // Series13 stays empty because the pass has show3s set to false.
        QVERIFY(keys(plottable(plot, QStringLiteral("Series13"))).isEmpty());
        auto labels = plot.xAxis->ticker().dynamicCast<QCPAxisTickerText>();
        QVERIFY(labels);
        // The X tick at 10 is written in the shortest form the locale gives.
        QCOMPARE(labels->ticks().value(10.0), locale.toString(10.0, 'g', QLocale::FloatingPointShortest));
    }

    void histogramLines_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<bool>("show3s");
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<QList<double>>("lineKeys");   // LineSeries1, LineSeries3, Series12, Series13, Series14
        // s = 0.125 is stored as 0.12: the +-3s lines stand at 10 -+ 0.36.
        QTest::newRow("+-3s from the rounded deviation")
            << QList<double>{9.875, 10, 10.125} << 9.5 << 10.5 << true << true << QList<double>{9.5, 10.5, 10, 9.64, 10.36};
        QTest::newRow("+-3s off by the plan") << QList<double>{9.875, 10, 10.125} << 9.5 << 10.5 << false << true
                                             << QList<double>{9.5, 10.5, 10};
        // Limits of 0 and 0 count as no limits, so only the mean line at 10 is drawn.
        QTest::newRow("no limits (number 9): no overlay, no limit lines")
            << QList<double>{9.875, 10, 10.125} << 0.0 << 0.0 << false << false << QList<double>{10};
        QTest::newRow("only an upper limit: its line, no overlay")
            << QList<double>{9.875, 10, 10.125} << 0.0 << 10.5 << false << false << QList<double>{10.5, 10};
        // Values -1, 0, 1 have mean 0, so no mean line is drawn. Their deviation is 1, so the ±3s
        // lines stand at -3 and 3.
        QTest::newRow("mean not above 0: no mean line, +-3s still")
            << QList<double>{-1, 0, 1} << 0.0 << 0.0 << true << false << QList<double>{-3, 3};
        // The mean of 1, 1, 10001 is 10003/3. The spread is too wide for histogram classes, so
        // only the mean line appears.
        QTest::newRow("too wide for classes: lines only")
            << QList<double>{1, 1, 10001} << 0.0 << 0.0 << false << false << QList<double>{10003.0 / 3};
    }
    void histogramLines()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(bool, show3s);
        QFETCH(bool, overlay);
        QFETCH(QList<double>, lineKeys);
        QCustomPlot plot;
        const StatisticsPass pass = passOf(values, lower, upper, show3s);
        HistogramChart::MakeGrafMem(plot, pass);
        QList<double> drawn;
        // The names are read in a fixed order and only lines with points are kept, so lineKeys
        // lists the drawn lines in this order.
        for (const char *name : {"LineSeries1", "LineSeries3", "Series12", "Series13", "Series14"}) {
            const QList<double> k = keys(plottable(plot, QLatin1String(name)));
            if (!k.isEmpty())
                drawn.append(k.first());
        }
        QCOMPARE(drawn.size(), lineKeys.size());
        for (int i = 0; i < drawn.size(); ++i)
            QVERIFY2(qAbs(drawn[i] - lineKeys[i]) < 1e-9, qPrintable(QString::number(drawn[i])));
        QCOMPARE(keys(plottable(plot, QStringLiteral("BarSeries1Good"))).isEmpty(), !overlay);
        // There is one bar per histogram class, so the bar count is zero when the values give no
        // classes.
        QCOMPARE(keys(plottable(plot, QStringLiteral("BarSeries1"))).size(), int(pass.histogram.classes.size()));
        // LineSeries2 and LineSeries4 never receive points in any of these rows.
        QVERIFY(keys(plottable(plot, QStringLiteral("LineSeries2"))).isEmpty());
        QVERIFY(keys(plottable(plot, QStringLiteral("LineSeries4"))).isEmpty());
    }
};

QTEST_MAIN(TestFChargen)
#include "tst_fchargen.moc"
