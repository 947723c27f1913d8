// The print menu and the archive list. The protocols job prints a page per measurement with
// curve points into the PDF print folder and tells how many; the report jobs run their hooks
// with the batch window prepared (the histogram job computes the main result's statistics
// even when the plan shows no histogram); every job asks right 2; closing the menu shows the
// windows the jobs closed. The archive list lists exactly the selected samples. The main
// window's print button and menu item open the menu.
#include "fchargen.h"
#include "formauswahl.h"
#include "formstart.h"
#include "inifile.h"
#include "listeall.h"
#include "messages.h"
#include "pdftools.h"
#include "printdialog.h"
#include "protocolfixture.h"
#include "reportcommon.h"
#include "reportoutput.h"
#include "session.h"
#include "standin.h"
#include "statisticfield.h"
#include "textslots.h"
#include "userformssettings.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

using Option = PlanOptions::Option;

// The fixture's sample with further measurements, the batch window, a stand-in for the
// measurement list and the print menu over them; printing goes to the PDF folder "printed".
class MenuFixture : public ProtocolFixture
{
public:
    // Members are built in declaration order: charts, batch, measurementList, menu. The batch and
    // the list therefore exist before the menu takes references to them. The ini's PdfFolder entry
    // sends printing to the "printed" folder, and a failed save stops the run.
    explicit MenuFixture(const ProtocolOptions &options = {}, TPrintDialog::Jobs jobs = {})
        : ProtocolFixture(options)
        , batch(FChargen, *dm, *graph, charts)
        , menu(PrintDialog, TPrintDialog::Parts{.dm = *dm, .graph = *graph, .batch = batch,
                                                .measurementList = measurementList, .jobs = std::move(jobs)})
    {
        IniFile ini;
        ini.writeString(QStringLiteral("Print"), QStringLiteral("PdfFolder"), QStringLiteral("printed"));
        if (!ini.save(userforms::iniPath()))
            qFatal("cannot write the print setting");
    }

    // Measurement number `number` of the sample with `points` curve points.
    void addMeasurement(int lnr, int number, int points)
    {
        // Anzahl records the point count. Max is 100 + number, Mittelwert 50 and Min 1, and the
        // MessArtStatMat row sets limits 110..130.
        execute(QStringLiteral(R"(INSERT INTO "StatMat" ("Lnr", "MainID", "MessungNr", "LnrMessung", "Anzahl", "Max", )"
                               R"("Mittelwert", "Min") VALUES (?, 1, ?, ?, ?, ?, 50, 1))"),
                {lnr, number, number, points, 100 + number});
        execute(QStringLiteral(R"(INSERT INTO "MessArtStatMat" ("MainID", "LnrStatMat", "MaxL", "MaxU") )"
                               R"(VALUES (1, ?, 110, 130))"),
                {lnr});
        // The recursive CTE makes rows n = 1..points with Tiefe n × 0.1 and Haerte n × 1.5. With
        // points 3 that gives Tiefe 0.1, 0.2, 0.3. With points 0 the seed's WHERE is false, so no
        // point rows are written.
        execute(QStringLiteral(R"(WITH RECURSIVE p(n) AS (SELECT 1 WHERE ?1 > 0 UNION ALL SELECT n + 1 FROM p WHERE n < ?1) )"
                               R"(INSERT INTO "werte" ("MainID", "LnrStatMat", "LaufendeNr", "Tiefe", "Haerte") )"
                               R"(SELECT 1, ?2, n, n * 0.1, n * 1.5 FROM p)"),
                {points, lnr});
        // Refreshed so the measurement table sees the new row before any job runs.
        dm->TStatMat->refresh();
    }

    void setPlanOption(Option option, int value)
    {
        // Reads the plan's KurveNach string and rewrites one position as the digit '0' + value, so
        // value must lie within 0..9.
        const QString stored = dm->a5.queryValue(QStringLiteral(R"(SELECT "KurveNach" FROM "MessArt" WHERE "Code" = 1)"))
                                   .toString();
        execute(QStringLiteral(R"(UPDATE "MessArt" SET "KurveNach" = ? WHERE "Code" = 1)"),
                {PlanOptions::writePosition(stored, int(option), QChar(u'0' + value))});
        dm->TabMessArt->refresh();
    }

    // The printed PDFs sorted by name, one file per printed protocol.
    QStringList printedFiles() const
    {
        const QDir folder(filePath(QStringLiteral("printed")));
        QStringList files;
        for (const QString &name : folder.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name))
            files.append(folder.filePath(name));
        return files;
    }

    // Texts of all messages shown so far, in order.
    QStringList messages() const
    {
        QStringList texts;
        for (const ScriptedDialogs::Shown &shown : dialogs.shown)
            texts.append(shown.text);
        return texts;
    }

    BatchCharts charts;
    StandIn<TFChargen> batch;
    QWidget measurementList;
    StandIn<TPrintDialog> menu;
};

} // namespace

class TestPrintMenu : public QObject
{
    Q_OBJECT

private slots:
    // Resets the globals after each test, since setLanguage and the jobs change them.
    void cleanup() { globals::resetAll(); }

    void protocolsJobPrintsMeasurementsWithPoints_data();
    void protocolsJobPrintsMeasurementsWithPoints();
    void protocolsMessageInEnglish();
    void reportJobsWaitForTheirHooks();
    void everyJobAsksRightTwo();
    void histogramJobComputesTheMainResultFirst_data();
    void histogramJobComputesTheMainResultFirst();
    void batchJobClosesTheListsAndClosingBringsThemBack();
    void multiCurveJobPastTheEndDoesNothing();
    void captionsInBothLanguages();

    void archiveListRowsAreTheSelection();
    void archiveListPaginatesWithHeaderOnEveryPage();
    void archiveListFromTheArchiveWindow();

    void mainWindowPrintCommandsOpenTheMenu();
};

void TestPrintMenu::protocolsJobPrintsMeasurementsWithPoints_data()
{
    QTest::addColumn<int>("firstPoints");   // the fixture's measurement (number 3)
    QTest::addColumn<QList<int>>("others");  // points of measurements 1, 2, ...
    QTest::addColumn<int>("printed");

    // Only measurements with points are printed: 101, 50 and 20 print 3, while 0 and 0 print none.
    // The message still reports 0.
    QTest::newRow("three with points") << 101 << QList<int>{50, 20} << 3;
    QTest::newRow("one without points skipped") << 101 << QList<int>{0, 40} << 2;
    QTest::newRow("the first without points") << 0 << QList<int>{30} << 1;
    QTest::newRow("none with points") << 0 << QList<int>{0} << 0;
}

void TestPrintMenu::protocolsJobPrintsMeasurementsWithPoints()
{
    QFETCH(int, firstPoints);
    QFETCH(QList<int>, others);
    QFETCH(int, printed);
    MenuFixture f({.points = firstPoints});
    for (int i = 0; i < others.size(); ++i)
        f.addMeasurement(10 + i, 1 + i, others[i]);

    // Clicking the button runs the protocols job for every measurement of the sample.
    f.menu.BitBtn4->click();

    const QStringList files = f.printedFiles();
    QCOMPARE(files.size(), printed);
    for (const QString &file : files)
        QCOMPARE(pdftools::pageCount(file), 1);
    QCOMPARE(f.messages(), QStringList{QString::number(printed) + QStringLiteral(" Messprotokolle wurden gedruckt. ")});
    // The measurement cursor is left after the last measurement.
    QVERIFY(f.dm->TStatMat->atEnd());
    // The job restores the cursor it overrides while printing.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestPrintMenu::protocolsMessageInEnglish()
{
    MenuFixture f;
    f.setLanguage(globals::LangEnglish);
    f.addMeasurement(10, 1, 20);
    // Calls the slot directly, as the button would, with the fixture's measurement and one of 20
    // points giving two files.
    f.menu.BitBtn4Click();
    QCOMPARE(f.printedFiles().size(), 2);
    QCOMPARE(f.messages(), QStringList{QStringLiteral("2 measurement protocols were printed. ")});
}

void TestPrintMenu::reportJobsWaitForTheirHooks()
{
    {
        // Without hooks, jobs 1 to 3 are disabled and only the protocols job is enabled. Even
        // called directly they show nothing, since they return before the rights check.
        MenuFixture f;
        for (QToolButton *button : {f.menu.BitBtn1, f.menu.BitBtn2, f.menu.BitBtn3})
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        QVERIFY(f.menu.BitBtn4->isEnabled());
        // A job without its hook does nothing, not even the rights check.
        f.menu.BitBtn1Click();
        f.menu.BitBtn2Click();
        f.menu.BitBtn3Click();
        QVERIFY(f.dialogs.shown.isEmpty());
    }
    int runs = 0;
    const auto count = [&runs] { ++runs; };
    // One counter serves all three hooks, so three clicks count 3.
    MenuFixture f({}, {.batchList = count, .histogram = count, .multiCurveStatistics = count});
    for (QToolButton *button : {f.menu.BitBtn1, f.menu.BitBtn2, f.menu.BitBtn3, f.menu.BitBtn4})
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    for (QToolButton *button : {f.menu.BitBtn1, f.menu.BitBtn2, f.menu.BitBtn3})
        button->click();
    QCOMPARE(runs, 3);
}

void TestPrintMenu::everyJobAsksRightTwo()
{
    int runs = 0;
    const auto count = [&runs] { ++runs; };
    MenuFixture f({}, {.batchList = count, .histogram = count, .multiCurveStatistics = count});
    // Without the Print right, each of the four jobs shows one refusal and then stops. No hook
    // runs, nothing is printed and no window is closed.
    f.tester.emplace(LoggedOnTester::allRightsBut(rights::Print));
    f.graph->show();
    f.measurementList.show();
    for (QToolButton *button : {f.menu.BitBtn1, f.menu.BitBtn2, f.menu.BitBtn3, f.menu.BitBtn4})
        button->click();
    QCOMPARE(runs, 0);
    QVERIFY(f.printedFiles().isEmpty());
    QCOMPARE(f.dialogs.shown.size(), 4);  // one refusal each, no count
    QVERIFY(!f.messages().join(u'\n').contains(QStringLiteral("Messprotokolle")));
    QVERIFY(f.graph->isVisible() && f.measurementList.isVisible());
}

void TestPrintMenu::histogramJobComputesTheMainResultFirst_data()
{
    QTest::addColumn<int>("showHistogram");
    QTest::addColumn<int>("activeField");
    QTest::newRow("histogram off, Max") << 0 << 0;
    QTest::newRow("histogram off, Min") << 0 << 2;
    QTest::newRow("histogram on, Mittelwert") << 1 << 1;
}

void TestPrintMenu::histogramJobComputesTheMainResultFirst()
{
    QFETCH(int, showHistogram);
    QFETCH(int, activeField);
    StatisticsPass seen;
    bool printed = false;
    TFChargen *batch = nullptr;
    // The hook reads the batch window's last statistics pass as it stood when the report printed.
    // `batch` is filled in right after construction, since the lambda is built before `f` exists.
    MenuFixture f({}, {.histogram = [&] {
                           seen = batch->lastPass();
                           printed = true;
                       }});
    batch = &f.batch;
    f.setPlanOption(Option::Showhistogram, showHistogram);
    f.setPlanOption(Option::ActiveField, activeField);
    // Two more measurements plus the fixture's make three values in the pass, and the results give
    // one StatAll row for the sample.
    f.addMeasurement(10, 1, 20);
    f.addMeasurement(11, 2, 20);
    // Nothing has been computed before the job.
    QVERIFY(!f.batch.lastPass().ran);

    f.menu.BitBtn2Click();

    QVERIFY(printed);
    QVERIFY(seen.ran);
    // Whether the histogram is shown or not, the pass runs on the field chosen as main result.
    QCOMPARE(seen.number, StatisticField::forMainResult(activeField));
    QCOMPARE(seen.values.size(), std::size_t(3));
    QCOMPARE(f.dm->a5.queryValue(QStringLiteral(R"(SELECT COUNT(*) FROM "StatAll" WHERE "MainID" = 1)")).toInt(), 1);
    QVERIFY(!f.batch.isVisible());
}

void TestPrintMenu::batchJobClosesTheListsAndClosingBringsThemBack()
{
    bool listsClosedWhilePrinting = false;
    bool batchPrepared = false;
    MenuFixture *fixture = nullptr;
    // The hook reaches the fixture through a pointer set after construction. It records whether
    // the graph and list were already hidden and whether the batch window's show handler set its
    // caption without showing it.
    MenuFixture f({}, {.batchList = [&] {
                           listsClosedWhilePrinting = !fixture->graph->isVisible() && !fixture->measurementList.isVisible();
                           // The batch window's show handler ran, without showing it.
                           batchPrepared = fixture->batch.windowTitle() == uiText(TextSlot::StatisticsCaption)
                               && !fixture->batch.isVisible();
                       }});
    fixture = &f;
    // The caption is cleared so that only the show handler can set it again.
    f.batch.setWindowTitle(QString());
    f.graph->show();
    f.measurementList.show();
    bool checked = false;
    // Runs inside the menu's modal loop. The job hides both windows, and BtBack then closes the
    // menu, which ends exec.
    QTimer::singleShot(0, &f.menu, [&] {
        QVERIFY(f.menu.isVisible() && f.menu.isModal());
        f.menu.BitBtn1->click();
        QVERIFY(!f.graph->isVisible() && !f.measurementList.isVisible());
        checked = true;
        f.menu.BtBack->click();
    });
    f.menu.exec();
    QVERIFY(checked);
    QVERIFY(listsClosedWhilePrinting);
    QVERIFY(batchPrepared);
    QVERIFY(!f.batch.isVisible());
    // Closing the menu shows the windows the job closed.
    QVERIFY(f.graph->isVisible() && f.measurementList.isVisible());

    // A window that was not showing stays closed.
    f.measurementList.hide();
    // The second round uses the menu without exec. Only windows the job itself hid come back: the
    // list was hidden beforehand and stays hidden.
    f.menu.show();
    f.menu.BitBtn1Click();
    f.menu.close();
    QVERIFY(f.graph->isVisible());
    QVERIFY(!f.measurementList.isVisible());
}

void TestPrintMenu::multiCurveJobPastTheEndDoesNothing()
{
    int runs = 0;
    MenuFixture f({}, {.multiCurveStatistics = [&runs] { ++runs; }});
    f.graph->show();
    f.measurementList.show();
    f.menu.show();
    // last followed by next moves the cursor past the end, where job 3 neither runs its hook nor
    // hides anything.
    f.dm->TStatMat->last();
    f.dm->TStatMat->next();
    QVERIFY(f.dm->TStatMat->atEnd());
    f.menu.BitBtn3Click();
    QCOMPARE(runs, 0);
    QVERIFY(f.graph->isVisible() && f.measurementList.isVisible());

    // Back on a row, the job runs and hides both windows, and closing the menu shows them again.
    f.dm->TStatMat->first();
    f.menu.BitBtn3Click();
    QCOMPARE(runs, 1);
    QVERIFY(!f.graph->isVisible() && !f.measurementList.isVisible());
    f.menu.close();
    QVERIFY(f.graph->isVisible() && f.measurementList.isVisible());
}

void TestPrintMenu::captionsInBothLanguages()
{
    MenuFixture f;
    // Captions follow the current language's texts. The other controls are only required to carry
    // some text.
    for (int language : {globals::LangGerman, globals::LangEnglish}) {
        f.setLanguage(language);
        f.menu.FormShow();
        QCOMPARE(f.menu.windowTitle(), uiText(TextSlot::PrintHint));
        QCOMPARE(f.menu.BitBtn2->text(), uiText(TextSlot::HistogramPrintHint) + QStringLiteral(" - ")
                                             + uiText(TextSlot::StatisticsMaxCaption));
        QCOMPARE(f.menu.BitBtn4->text(), uiText(TextSlot::ProtocolsJob));
        for (const QWidget *control : {static_cast<QWidget *>(f.menu.Label1), static_cast<QWidget *>(f.menu.BitBtn1),
                                       static_cast<QWidget *>(f.menu.BitBtn3), static_cast<QWidget *>(f.menu.BtBack)}) {
            const QString text = control->property("text").toString().trimmed();
            QVERIFY2(!text.isEmpty(), qPrintable(control->objectName()));
        }
    }
}

namespace {

// Samples 2..n+1 numbered "A100".. on the fixture's plan and tester, and the archive's view.
void addSamples(ProtocolFixture &f, int count)
{
    // Inserts samples with MainID 2.., SkalaID A100.., batches L-0 to L-2 in turn (i % 3) and one
    // day apart, on plan 1 and tester 1. The refresh lets Table1 see them.
    for (int i = 0; i < count; ++i)
        f.execute(QStringLiteral(R"(INSERT INTO "skalen" ("MainID", "SkalaID", "ChargenNr", "MessArtCode", "Datum", )"
                                 R"("PrueferCode") VALUES (?, ?, ?, 1, ?, 1))"),
                  {2 + i, QStringLiteral("A%1").arg(100 + i), QStringLiteral("L-%1").arg(i % 3),
                   QDate(2024, 5, 1).addDays(i)});
    f.dm->Table1->refresh();
}

QString writeList(ProtocolFixture &f, TListeAll &list, const QString &name)
{
    const QString pdf = f.filePath(name);
    // An empty path tells the caller the PDF could not be written.
    if (!reportoutput::writePdf(list.QuickRepBeforePrint(), pdf))
        return {};
    return pdf;
}

} // namespace

void TestPrintMenu::archiveListRowsAreTheSelection()
{
    ProtocolFixture f;
    addSamples(f, 3);
    Session session(*f.dm);
    StandIn<TFormAuswahl> archive(FormAuswahl, *f.dm, session);
    StandIn<TListeAll> list(ListeAll, *f.dm);
    // Edits 2 and 3 hold the SkalaID range, here A100 to A101, so two of the three samples are
    // selected.
    archive.edits[2]->setText(QStringLiteral("A100"));
    archive.edits[3]->setText(QStringLiteral("A101"));
    QVERIFY(archive.ButtAuswahlClick());

    const QString pdf = writeList(f, list, QStringLiteral("list.pdf"));
    QVERIFY(!pdf.isEmpty());
    const QStringList pages = pdftools::pages(pdf);
    QCOMPARE(pages.size(), 1);
    const QString page = pages.first();
    for (const QString &expected : {QStringLiteral("Prüflabor Nord"), QStringLiteral("Werkstraße 5"),
                                    QStringLiteral("20095 Hamburg"), QStringLiteral("Prüfplan"),
                                    QStringLiteral("Prüfer"), QStringLiteral("Prüfdatum"),
                                    f.dm->Table1->label(QStringLiteral("SkalaID")),
                                    f.dm->Table1->label(QStringLiteral("ChargenNr")), QStringLiteral("Seite: 1"),
                                    QStringLiteral("Vandor Messtechnik * ")})
        QVERIFY2(page.contains(expected), qPrintable(expected));
    // One line per selected sample, with its plan, batch, tester and date.
    const QStringList lines = page.split(u'\n');
    QStringList listed;
    for (const QString &line : lines)
        if (line.contains(QStringLiteral("Zugversuch A")))
            listed.append(line.simplified());
    // Only the selected samples are listed, each on a line starting with SkalaID, plan and batch.
    QCOMPARE(listed.size(), 2);
    QVERIFY(listed[0].startsWith(QStringLiteral("A100 Zugversuch A L-0")));
    QVERIFY(listed[0].endsWith(reportcommon::dateText(QDate(2024, 5, 1))));
    QVERIFY(listed[1].startsWith(QStringLiteral("A101 Zugversuch A L-1")));
    QVERIFY(!page.contains(QStringLiteral("A102")) && !page.contains(QStringLiteral("P-0815")));

    // An empty selection makes no page.
    archive.edits[2]->setText(QStringLiteral("Z"));
    archive.edits[3]->clear();
    QVERIFY(archive.ButtAuswahlClick());
    QCOMPARE(reportoutput::prepare(list.QuickRepBeforePrint()), 0);
}

void TestPrintMenu::archiveListPaginatesWithHeaderOnEveryPage()
{
    ProtocolFixture f;
    // 120 added samples plus the fixture's make 121 rows. Each page repeats the header and carries
    // its own page number.
    addSamples(f, 120);
    StandIn<TListeAll> list(ListeAll, *f.dm);
    const QString pdf = writeList(f, list, QStringLiteral("long.pdf"));
    const QStringList pages = pdftools::pages(pdf);
    QVERIFY(pages.size() >= 2);
    int rows = 0;
    for (int i = 0; i < pages.size(); ++i) {
        QVERIFY(pages[i].contains(QStringLiteral("Prüflabor Nord")));
        QVERIFY(pages[i].contains(QStringLiteral("Prüfdatum")));
        QVERIFY(pages[i].contains(QStringLiteral("Seite: %1").arg(i + 1)));
        rows += int(pages[i].count(QStringLiteral("Zugversuch A")));
    }
    QCOMPARE(rows, 121);  // every sample of the unfiltered table once
}

void TestPrintMenu::archiveListFromTheArchiveWindow()
{
    ProtocolFixture f;
    addSamples(f, 3);
    Session session(*f.dm);
    StandIn<TFormAuswahl> archive(FormAuswahl, *f.dm, session);
    // The list button stays disabled until an archive list is attached.
    QVERIFY(!archive.ToolButton4->isEnabled());
    StandIn<TListeAll> list(ListeAll, *f.dm);
    archive.setArchiveList(&list);
    QVERIFY(archive.ToolButton4->isEnabled());
    archive.edits[2]->setText(QStringLiteral("A101"));
    archive.edits[3]->setText(QStringLiteral("A102"));
    // The cursor starts on the last sample, so returning to row 0 proves the button applied the
    // typed selection.
    f.dm->Table1->last();

    int pages = -1;
    // The timer catches the modal preview, records its page count and closes it, which lets click
    // return.
    QTimer::singleShot(0, &archive, [&pages] {
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
            pages = preview->findChild<QPrintPreviewWidget *>()->pageCount();
            preview->reject();
        }
    });
    archive.ToolButton4->click();
    QCOMPARE(pages, 1);
    // The button applied the typed selection first; the samples stand at the first one.
    QCOMPARE(f.dm->Table1->rowCount(), 2);
    QCOMPARE(f.dm->Table1->rowNumber(), 0);

    // Without right 2 no preview opens.
    f.tester.emplace(LoggedOnTester::allRightsBut(rights::Print));
    pages = -1;
    QTimer::singleShot(0, &archive, [&pages] {
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
            pages = 0;
            preview->reject();
        }
    });
    archive.ToolButton4->click();
    // Lets the armed timer fire, so a preview opening late would still be seen.
    QTest::qWait(0);
    QCOMPARE(pages, -1);
    QCOMPARE(f.dialogs.shown.size(), 1);
}

void TestPrintMenu::mainWindowPrintCommandsOpenTheMenu()
{
    MenuFixture f;
    Session session(*f.dm);
    TFormStart start(session);
    int opened = 0;
    // Arms a timer per command that counts the menu only when it is up and modal, then closes it
    // so the command returns.
    const auto closeWhenUp = [&] {
        QTimer::singleShot(0, &f.menu, [&] {
            if (f.menu.isVisible() && f.menu.isModal())
                ++opened;
            f.menu.close();
        });
    };
    // The main window's print button is looked up by object name inside the toolbar.
    QToolButton *print = start.ToolBar1->findChild<QToolButton *>(QStringLiteral("ToolButton4"));
    QVERIFY(print && print->isEnabled());
    closeWhenUp();
    print->click();
    QCOMPARE(opened, 1);
    auto *item = start.findChild<QAction *>(QStringLiteral("PRINT1"));
    QVERIFY(item && item->isEnabled());
    closeWhenUp();
    item->trigger();
    QCOMPARE(opened, 2);
}

QTEST_MAIN(TestPrintMenu)
#include "tst_printmenu.moc"
