// The multi-curve reports read back from their PDFs: the range "From - To", the header with
// the last measurement's date, the active limits on the protocol and the current plan's
// limits on the lists, one row per drawn curve (a marked measurement is neither drawn nor
// listed), the summary on the statistics and none on the remarks, the comment band only
// with a comment, pages when the rows exceed one, the chart copied from the overlay, the
// print buttons and the print menu's job; the sample's plan printed wherever the data
// module's plan row stands.
#include "globals.h"
#include "multicurve.h"
#include "pdftools.h"
#include "plotting.h"
#include "protocolfixture.h"
#include "qrmulti.h"
#include "reportoutput.h"
#include "standin.h"
#include "textslots.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The delivered database with the fixture's measurement 3 (Lnr 1) and `more` measurements
// after it, numbered 4.., each with 101 points; measurement 5 is marked as left out when
// `marked`. The plan overlays up to `num1` curves; its limits differ from the limits the
// measurements were measured with (110..130 on Max).
struct Overlay {
    explicit Overlay(int more, int num1 = 40, bool marked = true, bool comment = true)
    {
        for (int k = 1; k <= more; ++k) {
            const int lnr = 1 + k;
            const int number = 3 + k;
            f.execute(QStringLiteral(
                          R"(INSERT INTO "StatMat" ("Lnr", "MainID", "MessungNr", "LnrMessung", "Anzahl", "Max", )"
                          R"("Mittelwert", "Min", "Datum", "Zeit", "PrueferCode", "UrteilCode", "IDNummer", )"
                          R"("Bemerkung", "Reserve2") VALUES (?, 1, ?, ?, 101, ?, ?, ?, ?, ?, 1, 1, ?, ?, ?))"),
                      {lnr, number, number, 120.0 + k, 60.0 + k, 0.5 * k, QDate(2024, 3, 5).addDays(k),
                       QTime(15, k % 60, 0), QStringLiteral("ID-%1").arg(number),
                       QStringLiteral("Bemerkung %1").arg(number),
                       marked && number == 5 ? QVariant(QStringLiteral("x"))
                                             : QVariant(k % 2 ? QString() : QStringLiteral(" "))});
            f.execute(QStringLiteral(
                          R"(WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < 101) )"
                          R"(INSERT INTO "werte" ("MainID", "LnrStatMat", "LaufendeNr", "Tiefe", "Haerte") )"
                          R"(SELECT 1, ?, n, n * 0.1, n * 1.2 + ? FROM p)"),
                      {lnr, k});
        }
        f.execute(QStringLiteral(R"(UPDATE "MessArt" SET "Num1" = ?)"), {num1});
        if (!comment)
            f.execute(QStringLiteral(R"(UPDATE "skalen" SET "Komentar" = NULL)"));
        f.dm->Table1->refresh();
        f.dm->TStatMat->refresh();
        f.dm->TabMessArt->close();
        f.dm->TabMessArt->open();
        window = std::make_unique<StandIn<TMultiCurve>>(MultiCurve, TMultiCurve::Parts{.dm = *f.dm, .graph = *f.graph});
        window->setReports({.protocol = protocol, .statistics = statistics, .remarks = remarks});
    }
    ~Overlay()
    {
        if (window && window->isVisible())
            window->reject();
    }

    // Builds the overlay on measurement 3 as the measurement list shows it.
    void build()
    {
        QVERIFY(f.dm->TStatMat->locate(QStringLiteral("Lnr"), 1));
        window->BeforePrint();
        window->show();
    }

    // The report's PDF; empty when it was not written.
    QString pdfOf(MultiCurveReport &report)
    {
        const QString path = f.filePath(QStringLiteral("report.pdf"));
        QFile::remove(path);
        if (!reportoutput::writePdf(report.QuickRep1BeforePrint(*window->DBChart1), path))
            return {};
        return path;
    }
    QString textOf(MultiCurveReport &report) { return pdftools::text(pdfOf(report)).simplified(); }

    ProtocolFixture f;
    TQRMulti protocol{*f.dm};
    TQRMultiStat statistics{*f.dm};
    TFQRMultistatBemerk remarks{*f.dm};
    std::unique_ptr<TMultiCurve> window;
};

QString label(Table &table, const char *field)
{
    return table.label(QLatin1String(field));
}

// The detail rows of a list's page text: lines that start with a measurement number.
QStringList detailLines(const QString &pageText)
{
    QStringList lines;
    static const QRegularExpression row(QStringLiteral(R"(^\s*(\d+)\s+\S)"));
    for (const QString &line : pageText.split(u'\n'))
        if (row.match(line).hasMatch() && line.contains(QStringLiteral("2024")))
            lines.append(line.simplified());
    return lines;
}

QStringList numbersOf(const QStringList &lines)
{
    QStringList numbers;
    for (const QString &line : lines)
        numbers.append(line.section(u' ', 0, 0));
    return numbers;
}

} // namespace

class TestQrMulti : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { globals::resetAll(); }

    void languages_data();
    void protocol_data() { languages_data(); }
    void protocol();
    void statistics_data() { languages_data(); }
    void statistics();
    void remarks();
    void commentBandOnlyWithAComment_data();
    void commentBandOnlyWithAComment();
    void paginatesLongLists();
    void chartCopiesTheOverlay_data();
    void chartCopiesTheOverlay();
    void printButtons();
    void printButtonsAskRight2();
    void printMenuJob();
    void pagePictures();
    void printTheSamplesPlanWhereverThePlanRowStands();
};

void TestQrMulti::languages_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("German") << int(globals::LangGerman);
    QTest::newRow("English") << int(globals::LangEnglish);
}

void TestQrMulti::protocol()
{
    QFETCH(int, language);
    Overlay o(4);
    o.f.setLanguage(language);
    o.build();
    QCOMPARE(globals::MultiCurveFromNr, QStringLiteral("3"));
    QCOMPARE(globals::MultiCurveToNr, QStringLiteral("7"));
    const QString pdf = o.pdfOf(o.protocol);
    QCOMPARE(pdftools::pageCount(pdf), 1);
    const QString text = pdftools::text(pdf).simplified();
    Table &sample = *o.f.dm->Table1;
    const QString range = uiText(TextSlot::MeasurementListTitle) + QStringLiteral(" 3 - 7");
    QVERIFY2(text.contains(range), qPrintable(text));
    // The date of the last drawn measurement under the caption with its slot text.
    const QString dateCaption =
        label(sample, "Datum") + uiText(TextSlot::LastMeasurementDateSuffix) + QStringLiteral(" :");
    QVERIFY2(text.contains(dateCaption), qPrintable(dateCaption));
    QVERIFY(text.contains(reportcommon::dateText(QDate(2024, 3, 9))));
    QVERIFY(text.contains(QStringLiteral("15:04:00")));
    // Unit and the limits of the plan's main result in the shortest form.
    QVERIFY(text.contains(uiText(TextSlot::UnitCaption) + QStringLiteral(" :")));
    QVERIFY(text.contains(label(sample, "UtolA") + QStringLiteral(" : 900")));
    QVERIFY(text.contains(label(sample, "OtolA") + QStringLiteral(" : 990")));
    // Header and sample: title, number, signature without suffix, remark, footer.
    for (const QString &part : {QStringLiteral("Messprotokoll Zugversuch"), QStringLiteral("P-0815"),
                                QStringLiteral("Prüflabor Nord"), QStringLiteral("CH-42"),
                                QStringLiteral("Probe aus Los 3"), QStringLiteral("Vandor Messtechnik * ")})
        QVERIFY2(text.contains(part), qPrintable(part));
    QVERIFY(text.contains(uiText(TextSlot::SignatureCaption)));
    QVERIFY(!text.contains(uiText(TextSlot::SignatureCaption) + QStringLiteral(" :")));
    // No list and no page footer.
    QVERIFY(!text.contains(QStringLiteral("Seite")));
    QVERIFY(!text.contains(QStringLiteral("ID-4")));
}

void TestQrMulti::statistics()
{
    QFETCH(int, language);
    Overlay o(4);
    o.f.setLanguage(language);
    o.build();
    const QString pdf = o.pdfOf(o.statistics);
    QCOMPARE(pdftools::pageCount(pdf), 1);
    const QString page = pdftools::pages(pdf).value(0);
    const QString text = page.simplified();
    Table &measurement = *o.f.dm->TStatMat;
    QVERIFY2(text.contains(uiText(TextSlot::OverlayStatisticsHeading)), qPrintable(text));
    QVERIFY(text.contains(uiText(TextSlot::MeasurementListTitle) + QStringLiteral(" 3 - 7")));
    // One row per drawn curve: 3, 4, 6, 7; the marked 5 is neither drawn nor listed.
    const QStringList rows = detailLines(page);
    QCOMPARE(numbersOf(rows), (QStringList{"3", "4", "6", "7"}));
    QVERIFY(!text.contains(QStringLiteral("2024-03-07")) && !text.contains(QStringLiteral("07.03.2024")));
    // The current plan's limits (the measurements' own copies hold 110..130).
    const QLocale locale;
    const QString maxRow = label(measurement, "Max") + QStringLiteral(" : 900 990");
    QVERIFY2(text.contains(maxRow), qPrintable(maxRow));
    QVERIFY(text.contains(label(measurement, "Mittelwert") + QStringLiteral(" : 800 880")));
    QVERIFY(text.contains(label(measurement, "Min") + QStringLiteral(" : 700 770")));
    QVERIFY(!text.contains(QStringLiteral(" 110 ")));
    // The date caption, the last drawn measurement's date and the comment.
    QVERIFY(text.contains(reportcommon::dateText(QDate(2024, 3, 9))));
    QVERIFY(text.contains(QStringLiteral("Kommentar zur Probe")));
    // COUNT and MIN / AVERAGE / MAX of Min, Mittelwert, Max with three decimals:
    // Max 123.456, 121, 123, 124; Mittelwert 60.5, 61, 63, 64; Min 0.25, 0.5, 1.5, 2.
    auto n = [&locale](double v) { return locale.toString(v, 'f', 3); };
    const QString minRow = uiText(TextSlot::MinCaption) + u' ' + n(0.25) + u' ' + n(60.5) + u' ' + n(121);
    const QString meanRow = uiText(TextSlot::MeanCaption) + u' ' + n(1.0625) + u' ' + n(62.125) + u' ' + n(122.864);
    const QString maxSummary = uiText(TextSlot::MaxCaption) + u' ' + n(2) + u' ' + n(64) + u' ' + n(124);
    for (const QString &row : {minRow, meanRow, maxSummary})
        QVERIFY2(text.contains(row), qPrintable(row + QStringLiteral(" in ") + text));
    QVERIFY(text.contains(QStringLiteral(" 4 ") + uiText(TextSlot::MinCaption)));
    QVERIFY(text.contains(QStringLiteral("Seite 1")));
    QVERIFY(text.contains(QStringLiteral("Vandor Messtechnik * ")));
}

void TestQrMulti::remarks()
{
    Overlay o(4);
    o.build();
    const QString page = pdftools::pages(o.pdfOf(o.remarks)).value(0);
    const QString text = page.simplified();
    Table &measurement = *o.f.dm->TStatMat;
    QVERIFY(text.contains(uiText(TextSlot::MeasurementListTitle) + QStringLiteral(" 3 - 7")));
    const QStringList rows = detailLines(page);
    QCOMPARE(numbersOf(rows), (QStringList{"3", "4", "6", "7"}));
    QVERIFY2(rows.value(0).contains(QStringLiteral("ID-9 Messung ohne Befund")), qPrintable(rows.value(0)));
    QVERIFY(rows.value(3).contains(QStringLiteral("ID-7 Bemerkung 7")));
    for (const char *field : {"IDNummer", "Bemerkung"})
        QVERIFY2(text.contains(label(measurement, field)), qPrintable(label(measurement, field) + u' ' + text));
    // Only the Max limits; no summary.
    QVERIFY(text.contains(label(measurement, "Max") + QStringLiteral(" : 900 990")));
    QVERIFY(!text.contains(QStringLiteral("800")));
    QVERIFY(!text.contains(QLocale().toString(62.125, 'f', 3)));
    QVERIFY(!text.contains(uiText(TextSlot::MeanCaption)));
    QVERIFY(text.contains(QStringLiteral("Seite 1")));
}

void TestQrMulti::commentBandOnlyWithAComment_data()
{
    QTest::addColumn<bool>("remarks");
    QTest::newRow("statistics") << false;
    QTest::newRow("remarks") << true;
}

void TestQrMulti::commentBandOnlyWithAComment()
{
    QFETCH(bool, remarks);
    // One fixture at a time: each one's end resets the program's folder the other's windows
    // would store their places in.
    QHash<QString, QRectF> with;
    {
        Overlay withComment(2);
        withComment.build();
        MultiCurveReport &a = remarks ? static_cast<MultiCurveReport &>(withComment.remarks) : withComment.statistics;
        with = pdftools::wordBoxes(withComment.pdfOf(a));
    }
    QVERIFY(with.contains(QStringLiteral("Kommentar")));

    Overlay without(2, 40, true, false);
    without.build();
    MultiCurveReport &b = remarks ? static_cast<MultiCurveReport &>(without.remarks) : without.statistics;
    const QHash<QString, QRectF> boxes = pdftools::wordBoxes(without.pdfOf(b));
    QVERIFY(!boxes.contains(QStringLiteral("Kommentar")));
    // Left out entirely: the rows move up by the band's height.
    const QString first = QStringLiteral("14:05:07");  // measurement 3's time
    QVERIFY(with.contains(first) && boxes.contains(first));
    QVERIFY2(boxes[first].top() < with[first].top() - 20, qPrintable(QString::number(with[first].top())));
}

void TestQrMulti::paginatesLongLists()
{
    Overlay o(45, 40, false);
    o.build();
    QCOMPARE(globals::MultiCurveToNr, QStringLiteral("42"));
    const QString pdf = o.pdfOf(o.statistics);
    const QStringList pages = pdftools::pages(pdf);
    QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
    QStringList listed;
    for (int i = 0; i < pages.size(); ++i) {
        const QString text = pages[i].simplified();
        // The header on every page, the page number in the footer.
        QVERIFY(text.contains(QStringLiteral("P-0815")));
        QVERIFY(text.contains(uiText(TextSlot::MeasurementListTitle) + QStringLiteral(" 3 - 42")));
        QVERIFY2(text.contains(QStringLiteral("Seite %1").arg(i + 1)), qPrintable(text));
        const QRegularExpression summary(QRegularExpression::escape(uiText(TextSlot::MeanCaption)) +
                                         QStringLiteral(" \\d"));
        QCOMPARE(text.contains(summary), i == pages.size() - 1);
        listed += numbersOf(detailLines(pages[i]));
    }
    QStringList expected;
    for (int number = 3; number <= 42; ++number)
        expected.append(QString::number(number));
    QCOMPARE(listed, expected);
    QVERIFY(pages.last().simplified().contains(QStringLiteral(" 40 ") + uiText(TextSlot::MinCaption)));
}

void TestQrMulti::chartCopiesTheOverlay_data()
{
    QTest::addColumn<int>("more");
    QTest::addColumn<int>("legendItems");
    QTest::newRow("three curves with a legend") << 2 << 3;
    QTest::newRow("twelve curves without") << 11 << 0;
}

void TestQrMulti::chartCopiesTheOverlay()
{
    QFETCH(int, more);
    QFETCH(int, legendItems);
    Overlay o(more, 40, false);
    o.build();
    QCustomPlot &source = *o.window->DBChart1;
    const Report &report = o.statistics.QuickRep1BeforePrint(source);
    std::shared_ptr<QCustomPlot> chart;
    for (const Band &band : report.bands)
        for (const Element &element : band.elements)
            if (element.kind == Element::Kind::Chart)
                chart = element.chart;
    QVERIFY(chart);
    QCOMPARE(chart->plottableCount(), source.plottableCount());
    QCOMPARE(chart->legend->visible(), legendItems > 0);
    QCOMPARE(chart->legend->itemCount(), legendItems);
    for (int i = 0; i < source.plottableCount(); ++i) {
        QCOMPARE(chart->plottable(i)->visible(), source.plottable(i)->visible());
        QCOMPARE(chart->plottable(i)->pen().color(), source.plottable(i)->pen().color());
        QCOMPARE(chart->plottable(i)->name(), source.plottable(i)->name());
    }
    QCOMPARE(qobject_cast<QCPCurve *>(chart->plottable(7))->dataCount(), 101);
    // The protocol copies the same chart.
    const Report &protocol = o.protocol.QuickRep1BeforePrint(source);
    bool found = false;
    for (const Element &element : protocol.bands.front().elements)
        found = found || (element.kind == Element::Kind::Chart && element.chart->legend->itemCount() == legendItems);
    QVERIFY(found);
}

void TestQrMulti::printButtons()
{
    Overlay o(3);
    StandIn<TMultiCurve> bare(MultiCurve, TMultiCurve::Parts{.dm = *o.f.dm, .graph = *o.f.graph});
    for (QToolButton *button : {bare.ProtokollStat, bare.ChargePrint, bare.ButtonPrintMultiBemerk})
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    o.build();
    TMultiCurve &w = *o.window;
    // Each button previews its report over the window; the statistics first compute
    // statistic 1 of the drawn measurements into the sample's statistics record.
    for (QToolButton *button : {w.ProtokollStat, w.ChargePrint, w.ButtonPrintMultiBemerk}) {
        QVERIFY(button->isEnabled());
        // At the tool bar's end, yet not hidden in its overflow at the window's first size.
        QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
        int pages = -1;
        QTimer::singleShot(0, &w, [&pages] {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            pages = preview ? preview->findChild<QPrintPreviewWidget *>()->pageCount() : 0;
            if (preview)
                preview->reject();
        });
        button->click();
        QCOMPARE(pages, 1);
    }
    const QueryResult stat =
        o.f.dm->a5.query(QStringLiteral(R"(SELECT "Anzahl", "Max" FROM "StatAll" WHERE "MainID" = 1)"));
    QCOMPARE(stat.rows.size(), std::size_t(1));
    QCOMPARE(stat.value(0, QStringLiteral("Anzahl")).toInt(), 3);   // 3, 4, 6 drawn; 5 marked
    QCOMPARE(stat.value(0, QStringLiteral("Max")).toDouble(), 123.456);
}

void TestQrMulti::printButtonsAskRight2()
{
    Overlay o(2);
    o.f.tester.emplace(LoggedOnTester::allRightsBut(rights::Print));
    o.build();
    TMultiCurve &w = *o.window;
    for (QToolButton *button : {w.ProtokollStat, w.ChargePrint, w.ButtonPrintMultiBemerk}) {
        bool opened = false;
        QTimer::singleShot(0, &w, [&opened] {
            if (auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
                opened = true;
                preview->reject();
            }
        });
        button->click();
        QVERIFY2(!opened, qPrintable(button->objectName()));
    }
    QCOMPARE(o.f.dialogs.shown.size(), 3);
    // Refused before the statistics ran.
    QVERIFY(o.f.dm->a5.query(QStringLiteral(R"(SELECT * FROM "StatAll")")).rows.empty());
}

void TestQrMulti::printMenuJob()
{
    Overlay o(3);
    QDir(o.f.folder()).mkpath(QStringLiteral("printed"));
    QFile ini(o.f.filePath(QStringLiteral("userforms.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Print]\r\nPdfFolder=printed\r\n");
    ini.close();
    QVERIFY(o.f.dm->TStatMat->locate(QStringLiteral("Lnr"), 2));

    QVERIFY(o.window->printStatistics());
    QVERIFY(!o.window->isVisible());
    const QStringList printed = QDir(o.f.filePath(QStringLiteral("printed"))).entryList({QStringLiteral("*.pdf")});
    QCOMPARE(printed.size(), 1);
    const QString page = pdftools::pages(o.f.filePath(QStringLiteral("printed/") + printed.front())).value(0);
    QCOMPARE(numbersOf(detailLines(page)), (QStringList{"4", "6"}));
    QVERIFY(page.simplified().contains(uiText(TextSlot::MeasurementListTitle) + QStringLiteral(" 4 - 6")));
    // Released as on closing: every measurement in view, back on the one it started from,
    // the graph refreshing again.
    QCOMPARE(o.f.dm->TStatMat->rowCount(), 4);
    QCOMPARE(o.f.dm->TStatMat->asInt(QStringLiteral("Lnr")), 2);
    QVERIFY(o.f.graph->autoRefresh());

    // At the end of the measurements, or without right 2, nothing is printed.
    o.f.dm->TStatMat->last();
    o.f.dm->TStatMat->next();
    QVERIFY(o.f.dm->TStatMat->atEnd());
    QVERIFY(!o.window->printStatistics());
    QVERIFY(o.f.dm->TStatMat->locate(QStringLiteral("Lnr"), 1));
    o.f.tester.emplace(LoggedOnTester::allRightsBut(rights::Print));
    QVERIFY(!o.window->printStatistics());
    QCOMPARE(QDir(o.f.filePath(QStringLiteral("printed"))).entryList({QStringLiteral("*.pdf")}).size(), 1);
}

// Page 1 of each report in both languages as PNG into the folder VG_REPORT_SHOTS names, for
// looking at them; skipped without it.
void TestQrMulti::pagePictures()
{
    const QString folder = qEnvironmentVariable("VG_REPORT_SHOTS");
    if (folder.isEmpty())
        QSKIP("VG_REPORT_SHOTS names no folder");
    QDir().mkpath(folder);
    const std::pair<int, const char *> languages[] = {{globals::LangGerman, "de"}, {globals::LangEnglish, "en"}};
    const QDir shots(folder);
    for (const auto &[language, suffix] : languages) {
        Overlay o(6);
        o.f.setLanguage(language);
        o.build();
        QVERIFY(QTest::qWaitForWindowExposed(o.window.get()));
        const std::pair<MultiCurveReport *, const char *> reports[] = {
            {&o.protocol, "protocol"}, {&o.statistics, "statistics"}, {&o.remarks, "remarks"}};
        for (const auto &[report, name] : reports) {
            const QImage page = reportoutput::pageImage(report->QuickRep1BeforePrint(*o.window->DBChart1), 0, 110);
            const QString file = QStringLiteral("multicurve-%1-%2.png").arg(QLatin1String(name), QLatin1String(suffix));
            QVERIFY(page.save(shots.filePath(file)));
        }
        const QString window = QStringLiteral("overlay-window-%1.png").arg(QLatin1String(suffix));
        QVERIFY(o.window->grab().save(shots.filePath(window)));
    }
}

void TestQrMulti::printTheSamplesPlanWhereverThePlanRowStands()
{
    Overlay o(4);
    o.build();
    const std::vector<MultiCurveReport *> reports{&o.protocol, &o.statistics, &o.remarks};
    QStringList onSamplesPlan;
    for (MultiCurveReport *report : reports)
        onSamplesPlan.append(o.textOf(*report));
    QVERIFY(onSamplesPlan.first().contains(QStringLiteral(" : 990")));
    o.f.putPlanRowOnAnotherPlan();
    for (std::size_t i = 0; i < reports.size(); ++i)
        QCOMPARE(o.textOf(*reports[i]), onSamplesPlan[qsizetype(i)]);
}

QTEST_MAIN(TestQrMulti)
#include "tst_qrmulti.moc"
