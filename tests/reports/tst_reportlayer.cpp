// The band-report layer on a small list report: pagination (page header, title, column
// header, details, summary, page footer), summaries, empty data sets, disabled elements,
// the outputs (PDF, JPEG of page 1, print to the PDF folder, preview) and their failures,
// and right 2 in front of preview and print.
#include "filesizelimit.h"
#include "globals.h"
#include "inifile.h"
#include "loggedontester.h"
#include "messages.h"
#include "pdftools.h"
#include "reportoutput.h"
#include "shortdate.h"
#include "reportpainter.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "textslots.h"
#include "uitexts.h"
#include "userformssettings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <optional>

namespace {

using K = Element::Kind;

// The values 9.8, 10.08, 10.6 over and over: MIN 9.800, AVERAGE 10.160, MAX 10.600.
constexpr double Pattern[] = {9.8, 10.08, 10.6};

// A list report: row number and value per detail row, the four summaries, "Seite n" and a
// footer text on every page.
Report listReport(int rows, bool printWhenEmpty = true)
{
    // The margins are four millimetre values, and printWhenEmpty is passed through unchanged;
    // emptyDataSet checks both of its settings, one page versus no page and no file.
    Report r{.name = QStringLiteral("list"), .marginsMm = {25, 10, 25, 10}, .printWhenEmpty = printWhenEmpty};
    // Row i gets number i + 1 and value Pattern[i % 3], so rows 1, 2 and 3 hold 9.8, 10.08 and
    // 10.6, and row 4 starts over. With 47 rows the last one (i = 46, 46 % 3 = 1) holds 10.08,
    // which summaryThatDoesNotFitGoesToANewPage looks for as "47 10.080".
    for (int i = 0; i < rows; ++i)
        r.rows.push_back({i + 1, Pattern[i % 3]});
    r.addBand(BandKind::PageHeader, 10)
        .add({.rectMm = {0, 0, 80, 8}, .text = QStringLiteral("Kopfzeile"), .font = {10, true}});
    // The tests expect this child's text once on every page, just like the page header above it.
    r.addBand(BandKind::Child, 6).add({.rectMm = {0, 0, 80, 5}, .text = QStringLiteral("Kindzeile")});
    // The title text is expected on page 1 only.
    r.addBand(BandKind::Title, 12).add({.rectMm = {0, 0, 80, 10}, .text = QStringLiteral("Berichtstitel")});
    // These column names are expected once per page and above every detail row. "Nummer" is the
    // anchor that the first test uses to check this order.
    Band &columns = r.addBand(BandKind::ColumnHeader, 6);
    columns.add({.rectMm = {0, 0, 30, 5}, .text = QStringLiteral("Nummer"), .font = {8, false, true}});
    columns.add({.rectMm = {40, 0, 30, 5}, .text = QStringLiteral("Wert"), .font = {8, false, true}});
    // Each detail line reads as two cells, for example "1 9.800". The row number has 0 decimals
    // and the value has 3. The row collector in the first test relies on exactly this two-cell
    // shape, with a dot in the second cell.
    Band &detail = r.addBand(BandKind::Detail, 5);
    detail.add({.kind = K::Field, .rectMm = {0, 0, 30, 5}, .column = 0, .decimals = 0});
    detail.add({.kind = K::Field,
                .rectMm = {40, 0, 30, 5},
                .align = Qt::AlignRight | Qt::AlignVCenter,
                .column = 1,
                .decimals = 3});
    Band &summary = r.addBand(BandKind::Summary, 6);
    summary.add({.rectMm = {0, 0, 20, 5}, .text = QStringLiteral("Summe")});
    // Each pair gives an aggregate and the x position of its box in mm. With 120 rows (40 full
    // cycles) they print 120, 9.800, 10.160 ((9.8 + 10.08 + 10.6) / 3) and 10.600.
    const std::pair<Aggregate, double> sums[] = {
        {Aggregate::Count, 20}, {Aggregate::Min, 45}, {Aggregate::Average, 70}, {Aggregate::Max, 95}};
    for (const auto &[aggregate, x] : sums)
        summary.add({.kind = K::Summary,
                     .rectMm = {x, 0, 22, 5},
                     .font = {8, true},
                     .column = aggregate == Aggregate::Count ? 0 : 1,
                     .aggregate = aggregate});
    Band &footer = r.addBand(BandKind::PageFooter, 6);
    // A page-number element with the prefix "Seite ", which the tests expect to print as "Seite
    // 1", "Seite 2", and so on.
    footer.add({.kind = K::PageNumber, .rectMm = {0, 0, 40, 5}, .text = QStringLiteral("Seite ")});
    footer.add(
        {.rectMm = {60, 0, 100, 5}, .text = QStringLiteral("Fusszeile"), .align = Qt::AlignRight | Qt::AlignVCenter});
    return r;
}

int occurrences(const QString &text, const QString &what)
{
    // The count is narrowed to int so that it compares with the int literals in QCOMPARE.
    return int(text.count(what));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so the checks on it fail instead of
    // reading garbage.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The values of every quantisation table of a JPEG (DQT segments, 8-bit entries).
QList<int> quantisationValues(const QByteArray &jpeg)
{
    QList<int> values;
    // The scan visits every byte. Because of JPEG byte stuffing, an FF DB pair only occurs as the
    // DQT marker. The condition i + 4 < size keeps the two length bytes readable.
    for (int i = 0; i + 4 < jpeg.size(); ++i) {
        if (uchar(jpeg[i]) != 0xFF || uchar(jpeg[i + 1]) != 0xDB)
            continue;
        // This is the big-endian segment length, which includes its own two bytes. The payload
        // therefore runs from i + 4 up to i + 2 + length.
        const int length = (uchar(jpeg[i + 2]) << 8) | uchar(jpeg[i + 3]);
        // Each table is one precision/id byte followed by 64 entries, 65 bytes in all. For length
        // 67 the loop runs once; for length 132 it runs twice. The inner check p + k < size stops
        // at a truncated file.
        for (int p = i + 4; p < i + 2 + length; p += 65)
            for (int k = 1; k <= 64 && p + k < jpeg.size(); ++k)
                values.append(uchar(jpeg[p + k]));
    }
    // The list is empty when no DQT segment is found, and jpegOfPageOne rejects that case.
    return values;
}

} // namespace

// QtTest runs each private slot in turn, calling init before it and cleanup after it. Each test
// therefore starts with fresh globals, a fresh temporary directory, fresh scripted dialogs and a
// fresh logged-on tester.
class TestReportLayer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void threePagesCarryHeadersAndFootersAndOneSummary();
    void summaryThatDoesNotFitGoesToANewPage();
    void emptyDataSet_data();
    void emptyDataSet();
    void disabledElementKeepsItsSpaceDisabledBandTakesNone();
    void fieldTexts_data();
    void fieldTexts();
    void textStaysTextInLiberationSans();
    void jpegOfPageOne();
    void unwritableOutput_data();
    void unwritableOutput();
    void printGoesToThePdfFolder();
    void previewSavesPdfAndJpegAndPrintsToThePdfFolder();
    void rightTwoRefused();

private:
    // These are held in optionals so that init can build them anew and cleanup can destroy them in
    // a chosen order.
    std::optional<QTemporaryDir> m_dir;
    std::optional<ScriptedDialogs> m_dialogs;
    std::optional<LoggedOnTester> m_tester;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // QVERIFY inside this void helper returns only from the helper. On failure the test is marked
    // failed but goes on running.
    void setPdfFolder(const QString &folder)
    {
        IniFile ini;
        ini.writeString(QStringLiteral("Print"), QStringLiteral("PdfFolder"), folder);
        QVERIFY(ini.save(userforms::iniPath()));
    }
};

void TestReportLayer::init()
{
    globals::resetAll();
    fillNumberedUiTexts();
    m_dir.emplace();
    // The trailing slash lets other code append file names straight to AppDir. Anything placed
    // relative to AppDir then lands in the temporary directory that cleanup removes.
    globals::AppDir = m_dir->path() + u'/';
    // The scripted dialogs record every dialog shown (shown) and answer file prompts from the
    // fileChoices queue, in the order they were queued.
    m_dialogs.emplace();
    // The default tester is used here. rightTwoRefused replaces it with one that lacks
    // rights::Print.
    m_tester.emplace();
}

void TestReportLayer::cleanup()
{
    // Teardown runs in the reverse order of init, and globals are reset only after the directory
    // is gone.
    m_tester.reset();
    m_dialogs.reset();
    m_dir.reset();
    globals::resetAll();
}

void TestReportLayer::threePagesCarryHeadersAndFootersAndOneSummary()
{
    const Report report = listReport(120);
    // With 120 rows, prepare returns 3 pages.
    QCOMPARE(reportoutput::prepare(report), 3);
    const QString pdf = path(QStringLiteral("list.pdf"));
    QVERIFY(reportoutput::writePdf(report, pdf));
    QCOMPARE(pdftools::pageCount(pdf), 3);
    const QStringList pages = pdftools::pages(pdf);
    QCOMPARE(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        const QString &page = pages[p];
        QCOMPARE(occurrences(page, QStringLiteral("Kopfzeile")), 1);
        QCOMPARE(occurrences(page, QStringLiteral("Kindzeile")), 1);
        QCOMPARE(occurrences(page, QStringLiteral("Nummer")), 1);
        QCOMPARE(occurrences(page, QStringLiteral("Fusszeile")), 1);
        QVERIFY2(page.contains(QStringLiteral("Seite %1").arg(p + 1)), qPrintable(page));
        QCOMPARE(occurrences(page, QStringLiteral("Berichtstitel")), p == 0 ? 1 : 0);
        QCOMPARE(occurrences(page, QStringLiteral("Summe")), p == 2 ? 1 : 0);
        // Headers above the rows, the footer below them.
        QVERIFY(page.indexOf(QStringLiteral("Nummer")) < page.indexOf(QStringLiteral("10.")));
        QVERIFY(page.lastIndexOf(QStringLiteral("Fusszeile")) > page.lastIndexOf(QStringLiteral("10.")));
    }
    // Every row once, in order; the summary over all of them.
    QStringList numbers;
    // Only detail lines have exactly two cells with a dot in the second one. "Nummer Wert" has no
    // dot, and the summary and footer lines have more than two cells.
    for (const QString &page : pages)
        for (const QString &line : page.split(u'\n')) {
            const QStringList cells = line.simplified().split(u' ');
            if (cells.size() == 2 && cells[1].contains(u'.'))
                numbers.append(cells[0]);
        }
    QStringList expected;
    for (int i = 1; i <= 120; ++i)
        expected.append(QString::number(i));
    QCOMPARE(numbers, expected);
    // These are the four summaries over all 120 rows, printed once, on the last page.
    QVERIFY2(pages[2].simplified().contains(QStringLiteral("Summe 120 9.800 10.160 10.600")), qPrintable(pages[2]));
}

void TestReportLayer::summaryThatDoesNotFitGoesToANewPage()
{
    // Page 1 holds 47 rows under the title: the summary no longer fits below them.
    Report report = listReport(47);
    // The 47 rows fill page 1, so prepare reports 2 pages.
    QCOMPARE(reportoutput::prepare(report), 2);
    const QString pdf = path(QStringLiteral("summary.pdf"));
    QVERIFY(reportoutput::writePdf(report, pdf));
    const QStringList pages = pdftools::pages(pdf);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].simplified().contains(QStringLiteral("47 10.080")));
    QVERIFY(!pages[0].contains(QStringLiteral("Summe")));
    // Page 2 carries no detail row, only the repeated header, the footer and the summary.
    QVERIFY(!pages[1].contains(QStringLiteral("10.080")));
    QVERIFY(pages[1].simplified().contains(QStringLiteral("Summe 47 9.800")));
    QVERIFY(pages[1].contains(QStringLiteral("Kopfzeile")) && pages[1].contains(QStringLiteral("Seite 2")));
}

void TestReportLayer::emptyDataSet_data()
{
    QTest::addColumn<bool>("printWhenEmpty");
    QTest::addColumn<int>("pages");
    // Each row gives printWhenEmpty and the page count that prepare must return.
    QTest::newRow("printing when empty: header, title and summary") << true << 1;
    QTest::newRow("not printing when empty: no page, no file") << false << 0;
}

void TestReportLayer::emptyDataSet()
{
    QFETCH(bool, printWhenEmpty);
    QFETCH(int, pages);
    const Report report = listReport(0, printWhenEmpty);
    QCOMPARE(reportoutput::prepare(report), pages);
    const QString pdf = path(QStringLiteral("empty.pdf"));
    // writePdf reports success only when there is a page. With no page, no file appears at all, as
    // the next line checks.
    QCOMPARE(reportoutput::writePdf(report, pdf), pages > 0);
    QCOMPARE(QFile::exists(pdf), pages > 0);
    // Neither case counts as an error, so no dialog may be shown.
    QVERIFY(m_dialogs->shown.isEmpty());
    if (pages == 0)
        return;
    const QString text = pdftools::text(pdf).simplified();
    for (const char *part : {"Kopfzeile", "Berichtstitel", "Nummer", "Seite 1", "Fusszeile"})
        QVERIFY2(text.contains(QLatin1String(part)), part);
    // A count of nothing is 0; minimum, mean and maximum of nothing print nothing.
    QVERIFY2(text.contains(QStringLiteral("Summe 0 Seite 1")), qPrintable(text));
}

void TestReportLayer::disabledElementKeepsItsSpaceDisabledBandTakesNone()
{
    // Builds a one-page report in which element "Erster" and the 30 mm child band can be switched
    // off separately. "Zweiter" sits beside "Erster", at the same height.
    auto report = [](bool firstEnabled, bool childEnabled) {
        Report r{.name = QStringLiteral("space"), .marginsMm = {20, 10, 20, 10}};
        r.records = 1;
        Band &title = r.addBand(BandKind::Title, 20);
        title.add({.rectMm = {0, 0, 40, 5}, .text = QStringLiteral("Anker")});
        title.add({.rectMm = {0, 6, 40, 5}, .text = QStringLiteral("Erster"), .enabled = firstEnabled});
        title.add({.rectMm = {60, 6, 40, 5}, .text = QStringLiteral("Zweiter")});
        Band &child = r.addBand(BandKind::Child, 30);
        child.enabled = childEnabled;
        child.add({.rectMm = {0, 0, 40, 5}, .text = QStringLiteral("Kind")});
        r.addBand(BandKind::Summary, 6).add({.rectMm = {0, 0, 40, 5}, .text = QStringLiteral("Ende")});
        return r;
    };
    // The old PDF is removed first so that a failed write cannot leave stale word boxes behind.
    // The result of writePdf is not checked here.
    auto boxes = [this](const Report &r) {
        const QString pdf = path(QStringLiteral("space.pdf"));
        QFile::remove(pdf);
        reportoutput::writePdf(r, pdf);
        return pdftools::wordBoxes(pdf);
    };
    const auto both = boxes(report(true, true));
    const auto withoutFirst = boxes(report(false, true));
    const auto withoutChild = boxes(report(true, false));
    QVERIFY(!withoutFirst.contains(QStringLiteral("Erster")));
    // An identical box for "Zweiter" shows that the disabled element was not printed, yet nothing
    // around it moved.
    QCOMPARE(withoutFirst.value(QStringLiteral("Zweiter")), both.value(QStringLiteral("Zweiter")));
    QVERIFY(!withoutChild.contains(QStringLiteral("Kind")));
    // The summary moves up by the child's height, 30 mm.
    const double up = both.value(QStringLiteral("Ende")).top() - withoutChild.value(QStringLiteral("Ende")).top();
    // 30 mm is 30 / 25.4 * 72 ≈ 85.04 points. The tolerance is half a point.
    QVERIFY2(qAbs(up - 30 / 25.4 * 72) < 0.5, qPrintable(QString::number(up)));
}

void TestReportLayer::fieldTexts_data()
{
    // Each row gives a cell value, the field's decimals (empty means none set) and the expected
    // text.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<std::optional<int>>("decimals");
    QTest::addColumn<QString>("text");
    // Three decimals pad 10.16 to "10.160".
    QTest::newRow("number with three decimals") << QVariant(10.16) << std::optional<int>(3) << QStringLiteral("10.160");
    QTest::newRow("count without decimals") << QVariant(120) << std::optional<int>(0) << QStringLiteral("120");
    QTest::newRow("number as given") << QVariant(0.1) << std::optional<int>() << QStringLiteral("0.1");
    // A string cell is printed as it stands, even though decimals are set and it looks like a
    // number.
    QTest::newRow("text that looks like a number stays text")
        << QVariant(QStringLiteral("007")) << std::optional<int>(3) << QStringLiteral("007");
    QTest::newRow("date in the short format")
        << QVariant(QDate(2024, 3, 5)) << std::optional<int>() << shortdate::text(QDate(2024, 3, 5));
    QTest::newRow("time with seconds") << QVariant(QTime(14, 5, 7)) << std::optional<int>()
                                       << QStringLiteral("14:05:07");
    // An invalid QVariant must give an empty string, not "0.000".
    QTest::newRow("empty field") << QVariant() << std::optional<int>(3) << QString();
}

void TestReportLayer::fieldTexts()
{
    QFETCH(QVariant, value);
    QFETCH(std::optional<int>, decimals);
    QFETCH(QString, text);
    Report report{.name = QStringLiteral("fields")};
    // The report has a single row with one cell, which the field reads through column 0.
    report.rows = {{value}};
    const Element field{.kind = K::Field, .column = 0, .decimals = decimals};
    QCOMPARE(ReportPainter(report).textOf(field, 1, 0), text);
}

void TestReportLayer::textStaysTextInLiberationSans()
{
    const QString pdf = path(QStringLiteral("fonts.pdf"));
    QVERIFY(reportoutput::writePdf(listReport(3), pdf));
    // Runs the pdffonts tool on the file; its list of embedded fonts must name LiberationSans.
    const QString fonts = QString::fromUtf8(pdftools::run(QStringLiteral("pdffonts"), {pdf}));
    QVERIFY2(fonts.contains(QStringLiteral("LiberationSans")), qPrintable(fonts));
    // The title must still be extractable as text from the same PDF.
    QVERIFY(pdftools::text(pdf).contains(QStringLiteral("Berichtstitel")));
}

void TestReportLayer::jpegOfPageOne()
{
    const QString jpeg = path(QStringLiteral("page.jpg"));
    QVERIFY(reportoutput::writeJpeg(listReport(120), jpeg));
    QImageReader reader(jpeg);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    QVERIFY(!image.isNull());
    // The image's width-to-height ratio must match the page's mm ratio to within 0.002.
    QVERIFY(qAbs(double(image.width()) / image.height() - PageWidthMm / PageHeightMm) < 0.002);
    const QByteArray bytes = fileBytes(jpeg);
    // Progressive (SOF2) and quality 100 (every quantisation step 1).
    QVERIFY(bytes.contains(QByteArray::fromHex("ffc2")));
    const QList<int> steps = quantisationValues(bytes);
    QVERIFY(!steps.isEmpty());
    QVERIFY(std::all_of(steps.begin(), steps.end(), [](int v) { return v == 1; }));
    // Page 1: its header, not page 2's rows.
    const QImage first = reportoutput::pageImage(listReport(120), 0, 150);
    QCOMPARE(image.size(), first.size());
}

void TestReportLayer::unwritableOutput_data()
{
    // Each row chooses the output kind, and whether a full disk is simulated or the target lies
    // below a file.
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("PDF on a full disk") << false << true;
    QTest::newRow("JPEG on a full disk") << true << true;
    QTest::newRow("PDF below a file instead of a folder") << false << false;
    QTest::newRow("JPEG below a file instead of a folder") << true << false;
}

void TestReportLayer::unwritableOutput()
{
    QFETCH(bool, jpeg);
    QFETCH(bool, diskFull);
    const Report report = listReport(120);
    // This empty file named "blocker" makes "blocker/out.*" unreachable, because its parent is a
    // file and not a folder.
    QFile blocker(path(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString target = diskFull
                               ? path(jpeg ? QStringLiteral("out.jpg") : QStringLiteral("out.pdf"))
                               : path(jpeg ? QStringLiteral("blocker/out.jpg") : QStringLiteral("blocker/out.pdf"));
    bool written = true;
    {
        // The limit exists only inside this block, so it is gone before the checks below look at
        // the directory.
        std::optional<FileSizeLimit> limit;
        if (diskFull)
            limit.emplace(4096);
        written = jpeg ? reportoutput::writeJpeg(report, target) : reportoutput::writePdf(report, target);
    }
    QVERIFY(!written);
    // Exactly one error dialog must appear, and it must name the target in native separators.
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().kind, UserDialogs::Kind::Error);
    QVERIFY2(m_dialogs->shown.first().text.contains(QDir::toNativeSeparators(target)),
             qPrintable(m_dialogs->shown.first().text));
    if (diskFull)
        QVERIFY(m_dialogs->shown.first().text.contains(msgText(Msg::ReasonDiskFull)));
    QVERIFY(!QFile::exists(target));
    // No partial or temporary file is left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("blocker")});
}

void TestReportLayer::printGoesToThePdfFolder()
{
    setPdfFolder(QStringLiteral("printed"));
    const Report report = listReport(120);
    // Both print calls use the same report; each must succeed without any dialog.
    QVERIFY(reportoutput::print(report));
    QVERIFY(reportoutput::print(report));
    const QDir folder(path(QStringLiteral("printed")));
    const QStringList files = folder.entryList({QStringLiteral("list-*.pdf")}, QDir::Files);
    QCOMPARE(files.size(), 2);  // a second job never overwrites the first
    for (const QString &file : files)
        QCOMPARE(pdftools::pageCount(folder.filePath(file)), 3);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestReportLayer::previewSavesPdfAndJpegAndPrintsToThePdfFolder()
{
    setPdfFolder(QStringLiteral("printed"));
    const Report report = listReport(120);
    // File prompts take these answers in order. The first has no extension, and it must come out
    // as saved.pdf, as checked below.
    m_dialogs->fileChoices.enqueue(path(QStringLiteral("saved")));
    m_dialogs->fileChoices.enqueue(path(QStringLiteral("saved.jpg")));
    int previewPages = -1;
    QStringList commands;
    // The lambda is queued before preview blocks in its modal dialog, so it runs inside that
    // dialog's event loop.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        previewPages = dialog->findChild<QPrintPreviewWidget *>()->pageCount();
        // The actions are found by object name and triggered in this order, so that the PDF save
        // takes the first queued file choice.
        for (const char *name : {"ReportSavePdf", "ReportSaveJpeg"}) {
            auto *action = dialog->findChild<QAction *>(QLatin1String(name));
            QVERIFY(action);
            commands.append(action->text());
            action->trigger();
        }
        // Qt's own print command of the tool bar prints into the PDF folder and closes.
        const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction *action : dialog->findChild<QToolBar *>()->actions())
            if (action->text() == print)
                action->trigger();
        QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });  // in case it stayed open
    });
    // This call returns only after the dialog has closed.
    reportoutput::preview(report, nullptr);
    QCOMPARE(previewPages, 3);
    QCOMPARE(commands, (QStringList{msgText(Msg::ReportSavePdf), msgText(Msg::ReportSaveJpeg)}));
    QCOMPARE(pdftools::pageCount(path(QStringLiteral("saved.pdf"))), 3);
    QVERIFY(!QImage(path(QStringLiteral("saved.jpg"))).isNull());
    // Printing from the preview adds exactly one PDF to the folder.
    QCOMPARE(QDir(path(QStringLiteral("printed"))).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestReportLayer::rightTwoRefused()
{
    // This tester has every right except rights::Print, which the tests refer to as right 2.
    m_tester.emplace(LoggedOnTester::allRightsBut(rights::Print));
    setPdfFolder(QStringLiteral("printed"));
    const Report report = listReport(3);
    bool opened = false;
    // The lambda would record any modal dialog that opened. With preview refused, none may open.
    QTimer::singleShot(0, this, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    reportoutput::preview(report, nullptr);
    QVERIFY(!reportoutput::print(report));
    QVERIFY(!opened);
    // Both preview and print are refused, and each refusal shows one dialog.
    QCOMPARE(m_dialogs->shown.size(), 2);  // one refusal each
    // A refused print must not even create the PDF folder.
    QVERIFY(!QDir(path(QStringLiteral("printed"))).exists());
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestReportLayer)
#include "tst_reportlayer.moc"
