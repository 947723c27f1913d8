// The reports on the measurements of a sample read back from their PDFs: the batch list, the
// histogram report and the statistics of a measurement series. Header, sample block with the
// optional-field switches, column headers, rows and summaries; the result columns per plan
// switch; the comment band; the series statistics computed from the fixture and their count
// line; pagination and empty samples; a language switch between two runs; the histogram
// chart on the page; the charts copying the batch view's state; the charts painted as the
// batch view shows them, set up by its tools, and without the view; the batch view's print
// buttons and the print menu's jobs; no cursor moves; the sample's plan printed wherever the
// data module's plan row stands.
#include "batchreportfixture.h"
#include "globals.h"
#include "histogramchart.h"
#include "inifile.h"
#include "pdftools.h"
#include "plotting.h"
#include "reportoutput.h"
#include "shortdate.h"
#include "userformssettings.h"

#include <QApplication>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using O = PlanOptions::Option;
using Switches = BatchReportFixture::Switches;

namespace {

// Picks the report a case fills, and the order is also the index into ThreePages: List and
// Histogram get 100 measurements, Series 110.
enum class Kind { List, Histogram, Series };

// Fills the chosen report through its before-print handler and returns the Report it built; the
// Series case breaks out so every path ends in a return.
const Report &fill(BatchReportFixture &f, Kind kind)
{
    switch (kind) {
    case Kind::List:
        return f.list.QuickRep1BeforePrint();
    case Kind::Histogram:
        return f.histogram.QuickRep1BeforePrint();
    case Kind::Series:
        break;
    }
    return f.series.QuickRep1BeforePrint();
}

QString pdfOf(BatchReportFixture &f, const Report &report)
{
    // The old PDF is removed first so a failed write cannot leave an earlier report's file to be
    // read, and a failed write returns an empty path.
    const QString pdf = f.filePath(QStringLiteral("report.pdf"));
    QFile::remove(pdf);
    if (!reportoutput::writePdf(report, pdf))
        return {};
    return pdf;
}

// The pages of the report's PDF as text, runs of blanks collapsed.
QStringList pageTexts(BatchReportFixture &f, const Report &report)
{
    QStringList pages = pdftools::pages(pdfOf(f, report));
    for (QString &page : pages)
        page = page.simplified();
    return pages;
}

QString textOf(BatchReportFixture &f, Kind kind)
{
    // Pages are joined with a blank so a phrase that wraps from one page to the next can still
    // match.
    return pageTexts(f, fill(f, kind)).join(u' ');
}

// Each failure message carries the whole text, so a missing or stray part can be found in the
// output.
void expectParts(const QString &text, const QStringList &present, const QStringList &absent)
{
    for (const QString &part : present)
        QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" missing in: ") + text));
    for (const QString &part : absent)
        QVERIFY2(!text.contains(part), qPrintable(part + QStringLiteral(" found in: ") + text));
}

// The chart element of the report's title band.
QCustomPlot *chartOf(const Report &report)
{
    // Searches every band, not the title band alone, and returns the first chart; it returns null
    // when there is none, which callers catch with QVERIFY.
    for (const Band &band : report.bands)
        for (const Element &element : band.elements)
            if (element.kind == Element::Kind::Chart)
                return element.chart.get();
    return nullptr;
}

// Maximum 20 and minimum 1 stay fixed, so only the mean varies across the list.
QList<Results> constantMean(const QList<double> &means)
{
    QList<Results> list;
    for (double mean : means)
        list.append({.max = 20, .mean = mean, .min = 1});
    return list;
}

// What a chart shows, as texts to compare: per series its name, shown state, legend entry
// and points; each axis' title, range and tick labels; the grid; the legend; the marks shown
// with their places.
struct Shown {
    // Holds one text per compared series: its name, visible flag, legend flag and key:value
    // points.
    QStringList series;
    // Holds the texts of the x and y axes, as built by axisText.
    QStringList axes;
    bool grid = false;
    bool legend = false;
    // Holds the visible text items clipped to the plot area, sorted.
    QStringList marks;
};

// Returns "title [lower, upper] labels", with the labels made fresh by the axis' own ticker, so
// two axes agree only if they would draw the same ticks.
QString axisText(QCPAxis &axis)
{
    QVector<double> ticks;
    QVector<QString> labels;
    // The first character of the number format selects the format, ticks and labels come back
    // through the out parameters, and no sub-ticks are requested.
    axis.ticker()->generate(axis.range(), QLocale(), axis.numberFormat().at(0), axis.numberPrecision(), ticks, nullptr,
                            &labels);
    return QStringLiteral("%1 [%2, %3] %4")
        .arg(axis.label())
        .arg(axis.range().lower)
        .arg(axis.range().upper)
        .arg(QStringList(labels.begin(), labels.end()).join(u' '));
}

Shown shownBy(QCustomPlot &chart, int seriesCount)
{
    // The grid counts as shown only when both axes show it.
    Shown shown{.grid = chart.xAxis->grid()->visible() && chart.yAxis->grid()->visible(),
                .legend = chart.legend->visible()};
    // Only the first seriesCount plottables are compared; callers pass ChartSeries for trends and
    // the printed chart's count for histograms.
    for (int i = 0; i < seriesCount; ++i) {
        QCPAbstractPlottable *series = chart.plottable(i);
        QStringList points;
        // A plottable matches at most one of the three casts, and any other kind gives an empty
        // point list.
        if (auto *graph = qobject_cast<QCPGraph *>(series))
            for (const QCPGraphData &point : *graph->data())
                points.append(QStringLiteral("%1:%2").arg(point.key).arg(point.value));
        if (auto *bars = qobject_cast<QCPBars *>(series))
            for (const QCPBarsData &bar : *bars->data())
                points.append(QStringLiteral("%1:%2").arg(bar.key).arg(bar.value));
        if (auto *curve = qobject_cast<QCPCurve *>(series))
            for (const QCPCurveData &point : *curve->data())
                points.append(QStringLiteral("%1:%2").arg(point.key).arg(point.value));
        shown.series.append(QStringLiteral("%1 %2 %3 %4")
                                .arg(series->name())
                                .arg(series->visible())
                                .arg(chart.legend->hasItemWithPlottable(series))
                                .arg(points.join(u' ')));
    }
    shown.axes = {axisText(*chart.xAxis), axisText(*chart.yAxis)};
    // Marks are the visible texts clipped to the plot area; texts outside it are counted by
    // namesAbove instead.
    for (int i = 0; i < chart.itemCount(); ++i)
        if (auto *mark = qobject_cast<QCPItemText *>(chart.item(i)); mark && mark->visible() && mark->clipToAxisRect())
            shown.marks.append(QStringLiteral("%1 %2:%3")
                                   .arg(mark->text())
                                   .arg(mark->position->coords().x())
                                   .arg(mark->position->coords().y()));
    // Sorting makes the comparison independent of the order in which the marks were created.
    shown.marks.sort();
    return shown;
}

// The texts standing outside the plot (the limits' names and values).
int namesAbove(QCustomPlot &chart)
{
    // Counts every text item not clipped to the plot area, whether visible or not.
    int count = 0;
    for (int i = 0; i < chart.itemCount(); ++i)
        if (auto *mark = qobject_cast<QCPItemText *>(chart.item(i)); mark && !mark->clipToAxisRect())
            ++count;
    return count;
}

// Compares field by field, so a failure names the part that differs.
void expectSame(const Shown &printed, const Shown &window)
{
    QCOMPARE(printed.series, window.series);
    QCOMPARE(printed.axes, window.axes);
    QCOMPARE(printed.grid, window.grid);
    QCOMPARE(printed.legend, window.legend);
    QCOMPARE(printed.marks, window.marks);
}

// Measurements enough for three pages of each report.
constexpr int ThreePages[] = {100, 100, 110};

} // namespace

// Each private slot is a Qt Test case, and slots ending in _data supply the rows for the case of
// the same stem.
class TestBatchReports : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void batchList_data();
    void batchList();
    void histogram_data();
    void histogram();
    void seriesStatistics_data();
    void seriesStatistics();
    void seriesStatisticsPartSwitchedBackOn();
    void seriesCountFollowsTheFirstRun();
    void threePages_data();
    void threePages();
    void emptySample_data();
    void emptySample();
    void languageSwitchChangesEveryCaption_data();
    void languageSwitchChangesEveryCaption();
    void histogramChartIsDrawn();
    void chartsCopyTheBatchView();
    void chartsPaintWhatTheBatchViewShows_data();
    void chartsPaintWhatTheBatchViewShows();
    void chartsPaintWithoutTheBatchView();
    void batchViewButtonsPreview_data();
    void batchViewButtonsPreview();
    void printMenuJobs();
    void noCursorMoves();
    void printTheSamplesPlanWhereverThePlanRowStands_data();
    void printTheSamplesPlanWhereverThePlanRowStands();
};

void TestBatchReports::cleanup()
{
    // Resets program-wide state after each case, so settings one case changes cannot reach the
    // next.
    globals::resetAll();
}

void TestBatchReports::batchList_data()
{
    QTest::addColumn<ProtocolOptions>("options");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // Dates use the German short format, matching the German captions the reports print by
    // default.
    const QString date = shortdate::text(QDate(2024, 3, 4), shortdate::languageLocale(globals::LangGerman));
    const QString measured = shortdate::text(QDate(2024, 3, 5), shortdate::languageLocale(globals::LangGerman));
    // The customer caption prints bare, without " :", and no verdict line appears in this header.
    QTest::newRow("header: title 2, the sample's date and tester, no verdict")
        << ProtocolOptions{}
        << QStringList{"Prüflabor Nord", "Serienprotokoll", "Proben-Nr. : P-0815", "Datum : " + date,
                       "Messgerät : Kraftmesser KM-1", "Prüfer : Administrator", "Unterschrift :",
                       "Kunde", "Zeta Werke", "Hafenweg 1"}
        << QStringList{"Messprotokoll Zugversuch", "Urteil :", "Kunde :"};
    // "Punkte : 3" is the count for the three measurements.
    QTest::newRow("sample block with the count of StatAll")
        << ProtocolOptions{}
        << QStringList{"Skala : Standard", "Charge : CH-42", "Abteilung : QS-Labor", "Lieferant : Stahl AG",
                       "Lieferschein : LS-77", "Bezeichnung :", "Behandlung : gehärtet", "Punkte : 3"}
        << QStringList{};
    // Hiding "F9CB" removes the Bezeichnung caption while Behandlung stays.
    QTest::newRow("Behandlung on, Bezeichnung off")
        << ProtocolOptions{.hiddenFields = {"F9CB"}} << QStringList{"Behandlung : gehärtet"}
        << QStringList{"Bezeichnung"};
    QTest::newRow("Lieferant off: neither caption nor value")
        << ProtocolOptions{.hiddenFields = {"F6CB"}} << QStringList{"Abteilung : QS-Labor"}
        << QStringList{"Lieferant", "Stahl AG"};
    // Without a customer only the caption remains, with no name or address.
    QTest::newRow("no customer: the caption only")
        << ProtocolOptions{.customer = false} << QStringList{"Kunde"} << QStringList{"Zeta Werke", "Hafenweg"};
    // rising(3) gives values climbing by 0.1 per measurement and times a minute apart: row 1 reads
    // 1.00 5.00 10.00 at 08:00:00, row 3 reads 1.20 5.20 10.20 at 08:02:00.
    QTest::newRow("column header and rows")
        << ProtocolOptions{}
        << QStringList{"Messergebnisse Einheit [N] P-0815", "Nr. Min Mittelwert Max Datum Uhrzeit Urteil Prüfer",
                       "1 1.00 5.00 10.00 " + measured + " 08:00:00 i.O. Administrator",
                       "3 1.20 5.20 10.20 " + measured + " 08:02:00"}
        << QStringList{};
    // Over 1.0, 1.1 and 1.2 the first column gives minimum 1.000, average 1.100 and maximum 1.200,
    // printed with three decimals after the count 3.
    QTest::newRow("summary: count, minima, averages, maxima")
        << ProtocolOptions{}
        << QStringList{"Administrator 3 Min 1.000 5.000 10.000 Mittelwert 1.100 5.100 10.100 Max 1.200 5.200 10.200"}
        << QStringList{};
    // Three measurements fit on one page, so "Seite 2" must not appear.
    QTest::newRow("footer: page, sample number, company and title")
        << ProtocolOptions{} << QStringList{"Seite 1 Proben-Nr. : P-0815 Vandor Messtechnik * VandorGraphM"}
        << QStringList{"Seite 2"};
}

void TestBatchReports::batchList()
{
    QFETCH(ProtocolOptions, options);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    BatchReportFixture f(rising(3), BatchReportFixture::allSwitches(), options);
    // The batch view is shown before the report is filled, and the run must then raise no message.
    f.view.FormShow();
    expectParts(textOf(f, Kind::List), present, absent);
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestBatchReports::histogram_data()
{
    QTest::addColumn<Switches>("switches");
    QTest::addColumn<QString>("comment");  // null: the fixture's
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    const QString measured = shortdate::text(QDate(2024, 3, 5), shortdate::languageLocale(globals::LangGerman));
    // With limits 9.95..10.15 set in histogram(), maxima 10.0 and 10.1 lie inside and 10.2 above:
    // Gut 2/3 = 66.67 %, Schlecht 33.33 %, Streubreite 10.2 − 10.0 = 0.20, and the footer has no
    // sample number.
    QTest::newRow("header, sample block, comment, panel, footer")
        << BatchReportFixture::allSwitches() << QString()
        << QStringList{"Messprotokoll Zugversuch", "Proben-Nr. : P-0815", "Behandlung : gehärtet", "Punkte : 3",
                       "LS-77 Kommentar zur Probe", "Untere Toleranz : 9.95 N", "Obere Toleranz : 10.15 N",
                       "Punkte 3", "Streubreite 0.20", "Gut 66.67 %", "Schlecht 33.33 %",
                       "Seite 1 Vandor Messtechnik * VandorGraphM"}
        << QStringList{"Serienprotokoll", "Urteil :", "Proben-Nr. : P-0815 Vandor"};
    // Columns run max, mean, min, entry Y, entry X, exit Y, exit X, and row 1 holds 10, 5, 1, 2,
    // 3, 4, 6.
    QTest::newRow("every result column")
        << BatchReportFixture::allSwitches() << QString()
        << QStringList{"Nr. Kraft max Kraft mittel Kraft min Einzug Y Einzug X Auszug Y Auszug X Datum Uhrzeit "
                       "Urteil Prüfer",
                       "1 10.00 5.00 1.00 2.00 3.00 4.00 6.00 " + measured + " 08:00:00 i.O. Administrator",
                       "Min 10.000 5.000 1.000 2.000 3.000 4.000 6.000",
                       "Mittelwert 10.100 5.100 1.100 2.100 3.100 4.100 6.100",
                       "Max 10.200 5.200 1.200 2.200 3.200 4.200 6.200"}
        << QStringList{};
    // With two switches only those columns print, and the absent list holds values from every
    // other column, such as 5.10, the mean of row 2.
    QTest::newRow("only Max and entry X")
        << Switches{O::CheckMAX, O::CheckEinX} << QString()
        << QStringList{"Nr. Kraft max Einzug X Datum", "2 10.10 3.10 " + measured, "Min 10.000 3.000",
                       "Mittelwert 10.100 3.100", "Max 10.200 3.200"}
        << QStringList{"Kraft mittel", "Kraft min", "Einzug Y", "Auszug", "5.10", "1.10", "2.10", "4.10", "6.10",
                       "5.100", "6.200"};
    // The limits are the plan's own, whatever plan the graph drew last.
    QTest::newRow("a plan without a limit check prints no limits")
        << Switches{O::CheckEinX} << QString() << QStringList{"Untere Toleranz : N", "Obere Toleranz : N"}
        << QStringList{"Toleranz : 9", "Toleranz : 1", "Toleranz : 0"};
    // An empty comment drops the band, so the delivery note runs straight into the column header.
    QTest::newRow("empty comment: no band") << BatchReportFixture::allSwitches() << QStringLiteral("")
                                            << QStringList{"LS-77 Max"} << QStringList{"Kommentar"};
    // The line break in the comment collapses to a blank in the read text, leaving one block.
    QTest::newRow("comment of two lines: one block")
        << BatchReportFixture::allSwitches() << QStringLiteral("Erste Zeile\nZweite Zeile")
        << QStringList{"LS-77 Erste Zeile Zweite Zeile Max"} << QStringList{};
}

void TestBatchReports::histogram()
{
    QFETCH(Switches, switches);
    QFETCH(QString, comment);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    BatchReportFixture f(rising(3), switches);
    // A null comment keeps the fixture's own, while an empty one is written as empty.
    if (!comment.isNull())
        f.setSampleField(QStringLiteral("Komentar"), comment);
    // The limits are written, the plan table refreshed and only then the view shown, so the report
    // reads 9.95..10.15.
    f.execute(QStringLiteral(R"(UPDATE "MessArt" SET "MaxL" = 9.95, "MaxU" = 10.15)"));
    f.dm->TabMessArt->refresh();
    f.view.FormShow();
    expectParts(textOf(f, Kind::Histogram), present, absent);
}

void TestBatchReports::seriesStatistics_data()
{
    QTest::addColumn<QList<Results>>("measurements");
    QTest::addColumn<Switches>("switches");
    QTest::addColumn<ProtocolOptions>("options");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    const Switches three{O::CheckMAX, O::CheckMid, O::CheckMin};
    // The plan's tolerances stand beside the sample block, and the minimum's line has no colon, so
    // "Min : 700" must not appear.
    QTest::newRow("header, sample block, tolerances")
        << rising(3) << three << ProtocolOptions{}
        << QStringList{"Serienprotokoll", "Proben-Nr. : P-0815", "Skala : Standard Toleranzen",
                       "Charge : CH-42 Max : 900 990 [N]", "Abteilung : QS-Labor Mittelwert : 800 880",
                       "Lieferant : Stahl AG Min 700 770", "Seite 1 Vandor Messtechnik * VandorGraphM"}
        << QStringList{"Urteil :", "Behandlung", "Min : 700"};
    // Hidden fields leave this report's sample block complete.
    QTest::newRow("sample block prints every field whatever the switches")
        << rising(3) << three << ProtocolOptions{.hiddenFields = {"F6CB"}}
        << QStringList{"Lieferant : Stahl AG"} << QStringList{};
    // Over 10.0, 10.1 and 10.2: mean 10.1, range 0.2, deviation sqrt((0.01 + 0 + 0.01) / 2) = 0.1
    // with n − 1, variance 0.01, coefficient 0.1 / 10.1 × 100 = 0.990, 3s 0.3, mean ∓ 3s 9.8 and
    // 10.4; mean and min columns give 1.961 and 9.091.
    QTest::newRow("statistics table over the three results")
        << rising(3) << three << ProtocolOptions{}
        << QStringList{"Max [N] Mittelwert [] Min Punkte : 3",
                       "Min 10.000 5.000 1.000",
                       "Mittelwert 10.100 5.100 1.100",
                       "Max 10.200 5.200 1.200",
                       "Streubreite 0.200 0.200 0.200",
                       "Standardabw. 0.100 0.100 0.100",
                       "Varianz 0.010 0.010 0.010",
                       "Variationskoeff. 0.990 1.961 9.091",
                       "3s Standardabw. 0.300 0.300 0.300",
                       "Mittelwert -3s 9.800 4.800 0.800",
                       "Mittelwert +3s 10.400 5.400 1.400",
                       "Nr. Max [N] Mittelwert [] Min Datum Uhrzeit Urteil Prüfer",
                       "2 10.10 5.10 1.10"}
        << QStringList{};
    // With only the maximum on, the mean and min limits (880, 770) and their columns drop out.
    QTest::newRow("only the maximum")
        << rising(3) << Switches{O::CheckMAX} << ProtocolOptions{}
        << QStringList{"Max : 900 990 [N]", "Max [N] Punkte : 3", "Min 10.000 Mittelwert 10.100",
                       "Nr. Max [N] Datum", "1 10.00 "}
        << QStringList{"Mittelwert :", "880", "770", "Mittelwert []", "5.000", "1.000", "5.00", "1.00 "};
    // Means 9.5, 10 and 10.5 deviate by 0.5, 0 and 0.5, so the squares sum to 0.5, / 2 = 0.25,
    // root 0.5; 3s = 1.5 gives 8.5 and 11.5.
    QTest::newRow("mean 10, deviation 0.5")
        << constantMean({9.5, 10, 10.5}) << Switches{O::CheckMid} << ProtocolOptions{}
        << QStringList{"Mittelwert 10.000", "Standardabw. 0.500", "3s Standardabw. 1.500", "Mittelwert -3s 8.500",
                       "Mittelwert +3s 11.500"}
        << QStringList{"Max [N]"};
}

void TestBatchReports::seriesStatistics()
{
    QFETCH(QList<Results>, measurements);
    QFETCH(Switches, switches);
    QFETCH(ProtocolOptions, options);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    BatchReportFixture f(measurements, switches, options);
    expectParts(textOf(f, Kind::Series), present, absent);
}

// Runs the series report twice on one fixture, without Min and then with it, so the second run
// must rebuild columns, statistics and tolerances.
void TestBatchReports::seriesStatisticsPartSwitchedBackOn()
{
    BatchReportFixture f(rising(3), {O::CheckMAX, O::CheckMid});
    const QString without = textOf(f, Kind::Series);
    QVERIFY(!without.contains(QStringLiteral("Mittelwert [] Min")));
    // "1.000" would be the smallest value of the minimum column.
    QVERIFY(!without.contains(QStringLiteral("1.000")));
    f.setSwitches({O::CheckMAX, O::CheckMid, O::CheckMin});
    expectParts(textOf(f, Kind::Series),
                {"Mittelwert [] Min Punkte", "Min 10.000 5.000 1.000", "Max 10.200 5.200 1.200",
                 "Mittelwert +3s 10.400 5.400 1.400", "Lieferant : Stahl AG Min 700 770"},
                {});
}

void TestBatchReports::seriesCountFollowsTheFirstRun()
{
    BatchReportFixture f(rising(4), {O::CheckMAX, O::CheckMid});
    // A count left from an earlier sample's run.
    f.execute(QStringLiteral(R"(INSERT INTO "StatAll" ("MainID", "Anzahl", "Mittelwert") VALUES (1, 99, 1))"));
    // Refreshed so the table holds the stale row for sample 1 with count 99, which the report must
    // not print in place of its own count of 4.
    f.dm->TStatAll->refresh();
    const QString text = textOf(f, Kind::Series);
    QVERIFY2(text.contains(QStringLiteral("Punkte : 4")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Punkte : 99")));
    // StatAll keeps the last part computed: the mean.
    f.dm->TStatAll->refresh();
    // The values 5.0, 5.1, 5.2 and 5.3 average 5.15, and the refresh just before is needed to read
    // what the run wrote.
    QCOMPARE(f.dm->TStatAll->asDouble(QStringLiteral("Mittelwert")), 5.15);
}

void TestBatchReports::threePages_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("header");   // prints on every page ...
    QTest::addColumn<bool>("everyPage");   // ... or on the first only
    QTest::addColumn<QString>("once");     // prints once, on the page given
    QTest::addColumn<int>("oncePage");
    // With 100 measurements the last row holds 1 + 9.9 = 10.9, 14.9 and 19.9, and the maxima
    // summary prints once, on the last page.
    QTest::newRow("batch list") << Kind::List << QStringLiteral("Serienprotokoll") << true
                                << QStringLiteral("Max 10.900 14.900 19.900") << 3;
    // The histogram report prints max first, so the same figures appear in reverse order.
    QTest::newRow("histogram report") << Kind::Histogram << QStringLiteral("Messprotokoll Zugversuch") << true
                                      << QStringLiteral("Max 19.900 14.900 10.900") << 3;
    // The series report prints its header and statistics table on page 1 only.
    QTest::newRow("series statistics") << Kind::Series << QStringLiteral("Serienprotokoll") << false
                                       << QStringLiteral("3s Standardabw.") << 1;
}

void TestBatchReports::threePages()
{
    QFETCH(Kind, kind);
    QFETCH(QString, header);
    QFETCH(bool, everyPage);
    QFETCH(QString, once);
    QFETCH(int, oncePage);
    // Counts of 100, 100 and 110 fill exactly three pages of the chosen report.
    const int count = ThreePages[int(kind)];
    BatchReportFixture f(rising(count));
    f.view.FormShow();
    const QStringList pages = pageTexts(f, fill(f, kind));
    QCOMPARE(pages.size(), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString &text = pages[page - 1];
        // The trailing blank keeps "Seite 1" from matching a longer page number.
        QVERIFY2(text.contains(QStringLiteral("Seite %1 ").arg(page)), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Vandor Messtechnik * VandorGraphM")));
        // The header must appear on a page exactly when it prints on every page or the page is the
        // first.
        QCOMPARE(text.contains(header), everyPage || page == 1);
        QVERIFY2(text.contains(QStringLiteral("Nr. ")), qPrintable(text));  // the column header
        // The once text must appear exactly once on its page and nowhere else.
        QCOMPARE(text.count(once), page == oncePage ? 1 : 0);
    }
    // Every measurement once, in order.
    const QString all = pages.join(u' ');
    qsizetype at = 0;
    for (int number = 1; number <= count; ++number) {
        // Each row starts with its number and first value: the list's minimum, 1 + 0.1 × (n − 1),
        // or the others' maximum, 10 + 0.1 × (n − 1), so row 7 of the list reads " 7 1.60" in the
        // default locale.
        const qsizetype next = all.indexOf(QStringLiteral(" %1 %2").arg(number).arg(QLocale().toString(
                                               kind == Kind::List ? 1 + 0.1 * (number - 1) : 10 + 0.1 * (number - 1), 'f', 2)),
                                           at);
        // Searching from the previous hit and demanding a later position proves the rows come in
        // order and none is missing.
        QVERIFY2(next > at, qPrintable(QString::number(number)));
        at = next;
    }
}

void TestBatchReports::emptySample_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("present");
    QTest::newRow("batch list: header, count 0 and the summary captions")
        << Kind::List << QStringList{"Serienprotokoll", "Nr. Min Mittelwert Max", "Prüfer 0 Min Mittelwert Max Seite 1"};
    QTest::newRow("histogram report: header and the summary captions")
        << Kind::Histogram << QStringList{"Messprotokoll Zugversuch", "Prüfer Min Mittelwert Max Seite 1"};
    QTest::newRow("series statistics: header and the table without figures")
        << Kind::Series << QStringList{"Serienprotokoll", "Punkte : 0", "Mittelwert +3s", "Seite 1"};
}

void TestBatchReports::emptySample()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, present);
    // Uses an empty measurement list.
    BatchReportFixture f(QList<Results>{});
    f.view.FormShow();
    const Report &report = fill(f, kind);
    // Preparing the report must yield one page.
    QCOMPARE(reportoutput::prepare(report), 1);
    const QString pdf = pdfOf(f, report);
    QCOMPARE(pdftools::pageCount(pdf), 1);
    // "1.00" and "i.O." could only come from a measurement row.
    expectParts(pdftools::text(pdf).simplified(), present, {"1.00", "i.O."});
}

void TestBatchReports::languageSwitchChangesEveryCaption_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("german");
    QTest::addColumn<QStringList>("english");
    const QStringList headerDe{"Proben-Nr. :", "Datum :", "Uhrzeit :", "Messgerät :", "Prüfer :", "Unterschrift :",
                               "Skala :", "Charge :", "Abteilung :", "Lieferant :", "Lieferschein :", "Seite 1"};
    const QStringList headerEn{"Sample no. :", "Date :", "Time :", "Instrument :", "Tester :", "Signature :",
                               "Scale :", "Batch :", "Department :", "Supplier :", "Delivery note :", "Page 1"};
    QTest::newRow("batch list")
        << Kind::List
        << headerDe + QStringList{"Bezeichnung :", "Behandlung :", "Punkte : 3", "Messergebnisse Einheit",
                                  "Nr. Min Mittelwert Max Datum Uhrzeit Urteil Prüfer", "i.O.", "Mittelwert 1.100"}
        << headerEn + QStringList{"Designation :", "Treatment :", "Points : 3", "Measurement results Unit",
                                  "No. Min Mean Max Date Time Verdict Tester", "OK", "Mean 1.100"};
    QTest::newRow("histogram report")
        << Kind::Histogram
        << headerDe + QStringList{"Untere Toleranz :", "Obere Toleranz :", "Streubreite", "Standardabw.", "Gut",
                                  "Schlecht", "Variationskoeff.", "Datum Uhrzeit Urteil Prüfer", "Mittelwert 10.100"}
        << headerEn + QStringList{"Lower tolerance :", "Upper tolerance :", "Range", "Std. deviation", "Good", "Bad",
                                  "Coeff. of variation", "Date Time Verdict Tester", "Mean 10.100"};
    QTest::newRow("series statistics")
        << Kind::Series
        << headerDe + QStringList{"Toleranzen", "Mittelwert :", "Punkte : 3", "Streubreite", "3s Standardabw.",
                                  "Mittelwert -3s", "Nr. Max [N] Mittelwert [] Min Datum Uhrzeit Urteil Prüfer"}
        << headerEn + QStringList{"Tolerances", "Mean :", "Points : 3", "Range", "3s Std. deviation", "Mean -3s",
                                  "No. Max [N] Mean [] Min Date Time Verdict Tester"};
}

void TestBatchReports::languageSwitchChangesEveryCaption()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, german);
    QFETCH(QStringList, english);
    // Runs the report in German, then switches the language and shows the view again before the
    // English run.
    BatchReportFixture f;
    f.view.FormShow();
    const QString de = textOf(f, kind);
    f.setLanguage(globals::LangEnglish);
    f.view.FormShow();
    const QString en = textOf(f, kind);
    for (const QString &caption : german)
        QVERIFY2(de.contains(caption), qPrintable(caption + QStringLiteral(" missing in: ") + de));
    for (const QString &caption : english)
        QVERIFY2(en.contains(caption), qPrintable(caption + QStringLiteral(" missing in: ") + en));
    // Captions both languages share are skipped, and every other German caption must be gone from
    // the English text.
    for (const QString &caption : german)
        if (!english.contains(caption))
            QVERIFY2(!en.contains(caption), qPrintable(caption + QStringLiteral(" left in: ") + en));
}

void TestBatchReports::histogramChartIsDrawn()
{
    // Bars within the limits 9.95..10.15 are lime, the one above red.
    BatchReportFixture f;
    f.execute(QStringLiteral(R"(UPDATE "MessArt" SET "MaxL" = 9.95, "MaxU" = 10.15)"));
    f.dm->TabMessArt->refresh();
    f.view.FormShow();
    // Renders the first page of the histogram report as an image.
    const QImage page = pdftools::pageImage(pdfOf(f, f.histogram.QuickRep1BeforePrint()), 1, 100);
    QVERIFY(!page.isNull());
    // The chart stands right of the panel, below the sample block.
    const QRectF chart(74, 90, 116, 90);
    const QRectF panel(10, 90, 60, 90);
    // More than 200 lime and more than 100 red pixels must lie in the chart area and no lime in
    // the panel area, placing the bars right of the panel.
    QVERIFY(pdftools::pixelsNear(page, chart, 100, QColor(0, 255, 0), 30) > 200);
    QVERIFY(pdftools::pixelsNear(page, chart, 100, QColor(255, 0, 0), 30) > 100);
    QCOMPARE(pdftools::pixelsNear(page, panel, 100, QColor(0, 255, 0), 30), 0);
}

void TestBatchReports::chartsCopyTheBatchView()
{
    BatchReportFixture f;
    f.view.FormShow();
    // Hide the maximum on screen: the copy hides it too; later screen changes stay off the copy.
    f.view.findChild<QToolButton *>(QStringLiteral("ShowMAX"))->click();
    QCustomPlot *trend = chartOf(f.list.QuickRep1BeforePrint());
    QVERIFY(trend);
    // The expected flags hold 12 entries, one per series, so ChartSeries must be 12 for the loop
    // to stay in range.
    QCOMPARE(trend->plottableCount(), TQRListForm::ChartSeries);
    const QList<bool> shown{true, true, false, false, false, false, false, false, false, false, true, true};
    for (int i = 0; i < TQRListForm::ChartSeries; ++i) {
        // With the maximum hidden, only series 0, 1, 10 and 11 stay visible and in the legend.
        QCOMPARE(trend->plottable(i)->visible(), shown[i]);
        QCOMPARE(trend->legend->hasItemWithPlottable(trend->plottable(i)), shown[i]);
    }
    // Holds three points, one per measurement of the default fixture.
    QCOMPARE(trend->graph(1)->dataCount(), 3);
    f.view.findChild<QToolButton *>(QStringLiteral("ShowMAX"))->click();
    // The second click shows the maximum on screen again, but the printed copy must stay as
    // copied.
    QVERIFY(!trend->plottable(2)->visible());

    QCustomPlot *bars = chartOf(f.histogram.QuickRep1BeforePrint());
    QVERIFY(bars);
    QCOMPARE(bars->plottableCount(), f.view.DBChart2->plottableCount());
    for (int i = 0; i < bars->plottableCount(); ++i)
        QCOMPARE(bars->plottable(i)->visible(), f.view.DBChart2->plottable(i)->visible());
    // The histogram copy matches the window's second chart in series count, visibility and value
    // range.
    QCOMPARE(bars->yAxis->range(), f.view.DBChart2->yAxis->range());
}

void TestBatchReports::chartsPaintWhatTheBatchViewShows_data()
{
    QTest::addColumn<QStringList>("tools");  // clicked in the batch view after it was set up
    QTest::addColumn<bool>("zoomed");
    QTest::newRow("as shown") << QStringList{} << false;
    QTest::newRow("maximum hidden, range shown") << QStringList{"ShowMAX", "ToolButton4"} << false;
    QTest::newRow("tolerance lines and value marks") << QStringList{"TolLinien", "ButtonWerteEA"} << false;
    QTest::newRow("dates, no markers, grid or legend")
        << QStringList{"xBeschrift", "ToolButton5", "ToolButton3", "ShowLegend"} << false;
    QTest::newRow("zoomed in") << QStringList{"TolLinien"} << true;
    QTest::newRow("next histogram without grid") << QStringList{"ToolButton1", "ToolButton11"} << false;
}

void TestBatchReports::chartsPaintWhatTheBatchViewShows()
{
    QFETCH(QStringList, tools);
    QFETCH(bool, zoomed);
    BatchReportFixture f(rising(5));
    // Limits 10.15..10.35 against maxima 10.0..10.4 put two points below, two inside and one
    // above.
    f.execute(QStringLiteral(R"(UPDATE "MessArt" SET "MaxL" = 10.15, "MaxU" = 10.35)"));
    f.dm->TabMessArt->refresh();
    f.view.FormShow();
    // Tools are clicked after the view is set up, so the copy must take state changed after setup.
    for (const QString &tool : tools)
        f.view.findChild<QToolButton *>(tool)->click();
    if (zoomed) {
        // The zoom is set directly on the window's trend chart, and the printed copy must take
        // these ranges.
        f.view.DBChart1->xAxis->setRange(2, 4);
        f.view.DBChart1->yAxis->setRange(4, 11);
    }
    QCustomPlot *trend = chartOf(f.list.QuickRep1BeforePrint());
    QVERIFY(trend);
    QCOMPARE(trend->plottableCount(), TQRListForm::ChartSeries);
    expectSame(shownBy(*trend, TQRListForm::ChartSeries), shownBy(*f.view.DBChart1, TQRListForm::ChartSeries));
    // The layout's first element is the title, which carries the sample number.
    auto *title = qobject_cast<QCPTextElement *>(trend->plotLayout()->element(0, 0));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("P-0815"));

    QCustomPlot *bars = chartOf(f.histogram.QuickRep1BeforePrint());
    QVERIFY(bars);
    QCOMPARE(bars->plottableCount(), f.view.DBChart2->plottableCount());
    // Compares as many series as the printed chart has.
    expectSame(shownBy(*bars, bars->plottableCount()), shownBy(*f.view.DBChart2, bars->plottableCount()));
    // The printed chart keeps its margins and leaves the limits' names out; the window makes
    // room for them above the plot.
    QVERIFY(bars->axisRect()->autoMargins().testFlag(QCP::msTop));
    QVERIFY(!f.view.DBChart2->axisRect()->autoMargins().testFlag(QCP::msTop));
    QCOMPARE(namesAbove(*bars), 0);
    QCOMPARE(namesAbove(*f.view.DBChart2), 4);
}

void TestBatchReports::chartsPaintWithoutTheBatchView()
{
    // The view is never set up: the reports paint from a statistics pass and a set-up alone.
    BatchReportFixture f(rising(5));
    // Only the minimum and maximum trend series are active, and the statistics pass comes straight
    // from the data module for the first field.
    BatchCharts charts{.trend = {.active = {TrendChart::MinSeries, TrendChart::MaxSeries}},
                       .pass = SampleStatistics(*f.dm).GetStat(StatisticField::First),
                       .histogramCaption = QStringLiteral("Höchstkraft")};
    // Both reports are built from the data module and the chart set-up alone, with no view.
    TQRListForm list(*f.dm, charts);
    TQRHistogram histogram(*f.dm, charts);

    QCustomPlot *trend = chartOf(list.QuickRep1BeforePrint());
    QVERIFY(trend);
    const QList<double> numbers{1, 2, 3, 4, 5};
    // Graph 0 starts at 1.0 and graph 2 at 10.0, and both hold keys 1..5 with values climbing by
    // 0.1.
    for (const auto &[index, first] : {std::pair{0, 1.0}, std::pair{2, 10.0}}) {
        QCPGraph *graph = trend->graph(index);
        QVERIFY(graph->visible());
        QCOMPARE(graph->dataCount(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(graph->data()->at(i)->key, numbers[i]);
            QCOMPARE(graph->data()->at(i)->value, first + 0.1 * i);
        }
    }
    // Graph 1 is not among the active series, so it stays hidden.
    QVERIFY(!trend->graph(1)->visible());
    // Fitted to the shown series, 5 % of their span either side.
    QCOMPARE(trend->xAxis->range().lower, 0.8);
    QCOMPARE(trend->xAxis->range().upper, 5.2);
    QCOMPARE(trend->yAxis->range().lower, 1.0 - 0.05 * 9.4);
    QCOMPARE(trend->yAxis->range().upper, 10.4 + 0.05 * 9.4);

    const Report &report = histogram.QuickRep1BeforePrint();
    QCustomPlot *bars = chartOf(report);
    QVERIFY(bars);
    auto *classes = qobject_cast<QCPBars *>(bars->plottable(0));
    QVERIFY(classes);
    // The first plottable holds the bars, one per class of the pass's histogram, keyed by class
    // value with the count as height.
    QCOMPARE(classes->objectName(), QStringLiteral("BarSeries1"));
    QCOMPARE(classes->dataCount(), int(charts.pass.histogram.classes.size()));
    int highest = 0;
    for (int i = 0; i < classes->dataCount(); ++i) {
        const HistogramClass &c = charts.pass.histogram.classes[std::size_t(i)];
        QCOMPARE(classes->data()->at(i)->key, c.value);
        QCOMPARE(classes->data()->at(i)->value, double(c.count));
        highest = std::max(highest, c.count);
    }
    // The value axis runs from 0 to one above the highest count.
    QCOMPARE(bars->yAxis->range(), QCPRange(0, highest + 1));
    const QString text = pageTexts(f, report).join(u' ');
    QVERIFY2(text.contains(QStringLiteral("Höchstkraft")), qPrintable(text));  // the panel heading
}

void TestBatchReports::batchViewButtonsPreview_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("batch protocol") << QStringLiteral("ChargePrint");
    QTest::newRow("histogram protocol") << QStringLiteral("ToolButton14");
}

void TestBatchReports::batchViewButtonsPreview()
{
    QFETCH(QString, button);
    BatchReportFixture f(rising(60));
    // Binds the program-wide report objects to the fixture's reports, so the view's buttons reach
    // them.
    const ProgramWide<TQRListForm>::Binding listBound(QRListForm, f.list);
    const ProgramWide<TQRHistogram>::Binding histogramBound(QRHistogram, f.histogram);
    f.view.FormShow();
    auto *tool = f.view.findChild<QToolButton *>(button);
    QVERIFY(tool && tool->isEnabled());
    int pages = 0;
    // Queued before the click, the timer runs in the preview's modal loop, reads the page count
    // and rejects the dialog so the click returns; with no modal preview, pages stays 0 and the
    // check fails.
    QTimer::singleShot(0, &f.view, [&pages] {
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
            pages = preview->findChild<QPrintPreviewWidget *>()->pageCount();
            preview->reject();
        }
    });
    tool->click();
    // Sixty measurements fill two preview pages.
    QCOMPARE(pages, 2);
    if (button == QLatin1String("ChargePrint"))  // the main result's histogram again, cycle moved on
        QCOMPARE(f.view.statVar(), 2);
}

void TestBatchReports::printMenuJobs()
{
    // What the print menu's batch and histogram jobs print: the batch window as it stands
    // (shown hidden, the main result computed), without preview, into the PDF folder.
    BatchReportFixture f(rising(4));
    f.setSwitches(BatchReportFixture::allSwitches(), false);
    IniFile ini;
    // The PDF folder goes into the settings file before the view is shown, and "printed" is looked
    // up under the fixture's folder below.
    ini.writeString(QStringLiteral("Print"), QStringLiteral("PdfFolder"), QStringLiteral("printed"));
    QVERIFY(ini.save(userforms::iniPath()));
    f.view.FormShow();
    // Computes the main result's statistics, as they stand when the print menu runs its jobs.
    f.view.GetStat(f.view.mainResultNumber());
    QVERIFY(f.list.run(ReportRun::Print));
    QVERIFY(f.histogram.run(ReportRun::Print));
    const QDir folder(f.filePath(QStringLiteral("printed")));
    // Each job must write one file matching its own name pattern.
    const QStringList lists = folder.entryList({QStringLiteral("batch-list-*.pdf")}, QDir::Files);
    const QStringList histograms = folder.entryList({QStringLiteral("histogram-*.pdf")}, QDir::Files);
    QCOMPARE(lists.size(), 1);
    QCOMPARE(histograms.size(), 1);
    // rising(4) ends at 1.3, 5.3 and 10.3, the maxima span 10.3 − 10.0 = 0.30, and the count 4
    // appears in both the block and the panel.
    expectParts(pdftools::text(folder.filePath(lists.first())).simplified(), {"Max 1.300 5.300 10.300"}, {});
    expectParts(pdftools::text(folder.filePath(histograms.first())).simplified(),
                {"Punkte : 4", "Punkte 4", "Streubreite 0.30"}, {});
    // Printing without preview must raise no message.
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestBatchReports::noCursorMoves()
{
    BatchReportFixture f(rising(5));
    f.view.FormShow();
    // Puts the measurement cursor on Lnr 3, where every report must leave it, along with Table1 on
    // MainID 1.
    f.dm->TStatMat->locate(QStringLiteral("Lnr"), 3);
    for (Kind kind : {Kind::List, Kind::Histogram, Kind::Series}) {
        fill(f, kind);
        QCOMPARE(f.dm->TStatMat->asInt(QStringLiteral("Lnr")), 3);
        QCOMPARE(f.dm->Table1->asInt(QStringLiteral("MainID")), 1);
    }
}

void TestBatchReports::printTheSamplesPlanWhereverThePlanRowStands_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("batch list") << Kind::List;
    QTest::newRow("histogram report") << Kind::Histogram;
    QTest::newRow("series statistics") << Kind::Series;
}

void TestBatchReports::printTheSamplesPlanWhereverThePlanRowStands()
{
    QFETCH(Kind, kind);
    BatchReportFixture f(rising(3));
    f.view.FormShow();
    const QString onSamplesPlan = textOf(f, kind);
    // Moves the data module's plan row to another plan, and the text must equal the first run's
    // because each report prints the sample's own plan.
    f.putPlanRowOnAnotherPlan();
    QCOMPARE(textOf(f, kind), onSamplesPlan);
}

// Creates the application object the views, charts and previews need, then runs every case of the
// class.
QTEST_MAIN(TestBatchReports)
#include "tst_batchreports.moc"
