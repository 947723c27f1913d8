// The archive's exports: the text file of the selection byte for byte against golden files
// (two samples on two plans, German and English), a write error that names the file, and the
// spreadsheet as a spreadsheet program reads it: sheet "ARCHIV", seventeen titles, one typed
// row per sample in view (dates and times as dates and times).
#include "archivefixture.h"
#include "archiveexport.h"
#include "formauswahl.h"
#include "goldenfile.h"
#include "session.h"
#include "standin.h"
#include "textslots.h"
#include "workbookreader.h"

#include <QLineEdit>
#include <QTest>

// Each private slot is a Qt Test case, and a slot ending in _data feeds rows to the case of the
// same stem; cleanup runs after every case.
class TestArchiveExport : public QObject
{
    Q_OBJECT

private:
    // Two samples on two plans (A100, B200) and a third (C300) outside the selection A..B9.
    static void addSamples(ArchiveFixture &db)
    {
        // Samples refer to these plans through MessArtCode, so A100 and C300 sit on plan 1 and
        // B200 on plan 2.
        db.addPlan(1, QStringLiteral("Zugversuch"), QStringLiteral("Zug DIN 50125"), 0.5);
        db.addPlan(2, QStringLiteral("Druck"), QStringLiteral("Druckversuch"), 2);
        // A100 fills supplier, time, remark and batch number, which B200 leaves out, so the export
        // writes both filled and empty fields.
        db.addSample(1, QStringLiteral("A100"),
                     {{QStringLiteral("MessArtCode"), 1}, {QStringLiteral("Lieferant"), QStringLiteral("Stahl AG")},
                      {QStringLiteral("Abteilung"), QStringLiteral("Labor")}, {QStringLiteral("Datum"), QDate(2024, 3, 5)},
                      {QStringLiteral("Zeit"), QStringLiteral("14:30:15")}, {QStringLiteral("PrueferCode"), 1},
                      {QStringLiteral("Beurteilung"), QStringLiteral("1")},
                      {QStringLiteral("Bemerk"), QStringLiteral("erste Probe")}, {QStringLiteral("ChargenNr"), QStringLiteral("C-1")}});
        // B200's remark carries an umlaut, a comma and double quotes, which the golden text files
        // fix byte for byte in each locale.
        db.addSample(2, QStringLiteral("B200"),
                     {{QStringLiteral("MessArtCode"), 2}, {QStringLiteral("Abteilung"), QStringLiteral("Werk 2")},
                      {QStringLiteral("Datum"), QDate(2023, 12, 24)}, {QStringLiteral("PrueferCode"), 2},
                      {QStringLiteral("Beurteilung"), QStringLiteral("2")},
                      {QStringLiteral("Bemerk"), QStringLiteral("Überprüfen, \"dringend\"")}});
        // Compared as text, "C300" sorts after the upper bound "B9", so the A..B9 selection leaves
        // it out.
        db.addSample(3, QStringLiteral("C300"), {{QStringLiteral("MessArtCode"), 1}});
    }

    // The two edits hold the bounds of the sample-number range: "A100" and "B200" fall inside it,
    // and "C300" does not.
    static void selectAToB(TFormAuswahl &window)
    {
        window.edits[2]->setText(QStringLiteral("A"));
        window.edits[3]->setText(QStringLiteral("B9"));
    }

private slots:
    // The text export case sets a default locale per row, and resetting it to C keeps later cases'
    // number and date formats free of it.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void textExportOfTheSelection_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("golden");
        QTest::newRow("German") << "de_DE" << "archive-de_DE.txt";
        QTest::newRow("English") << "en_US" << "archive-en_US.txt";
    }
    void textExportOfTheSelection()
    {
        QFETCH(QString, locale);
        QFETCH(QString, golden);
        // The locale is set before the fixture and window exist, so every number and date the
        // export formats follows this row's locale.
        QLocale::setDefault(QLocale(locale));
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        selectAToB(window);
        // The export must leave Table1 on row number 0, and starting from the last row makes that
        // check show a real move.
        db.dm->Table1->last();
        const QString file = globals::AppDir + QStringLiteral("archiv");
        // The queued name answers the file dialog and has no extension, so the export adds ".txt",
        // the name read back below.
        db.dialogs.fileChoices.enqueue(file);
        window.Datenexport1Click();

        const QByteArray written = readAll(file + QStringLiteral(".txt"));
        // Twenty CRLF pairs and twenty line feeds in all mean every line feed follows a carriage
        // return, so no line ends in a bare LF.
        QCOMPARE(written.count("\r\n"), 20);
        QCOMPARE(written.count('\n'), 20);
        QVERIFY(matchesGolden(golden, written));
        QCOMPARE(db.dm->Table1->rowNumber(), 0);
        QCOMPARE(db.dialogs.shown.size(), 1);
        // The one message is the numbered done text, a line break and the full name of the file
        // written, extension included.
        QCOMPARE(db.dialogs.shown[0].text,
                 numberedUiText(TextSlot::ArchiveExportDone) + QLatin1Char('\n') + file + QStringLiteral(".txt"));
    }

    void cancelledTextExportWritesNothing()
    {
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        // No file choice is queued before the click, and the case expects no text file (the
        // pattern also catches names with anything after .txt) and no message.
        window.Datenexport1Click();
        QVERIFY(QDir(globals::AppDir).entryList({QStringLiteral("*.txt*")}).isEmpty());
        QVERIFY(db.dialogs.shown.isEmpty());
    }

    // A file that cannot be written is named in an error, never reported as exported, and
    // what stood there before stays.
    void textExportWriteErrorNamesTheFile()
    {
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        // An empty plain file takes the name that the chosen path then uses as a folder, so
        // archiv.txt cannot be created under it.
        QFile blocker(globals::AppDir + QStringLiteral("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString file = blocker.fileName() + QStringLiteral("/archiv.txt");
        db.dialogs.fileChoices.enqueue(file);
        window.Datenexport1Click();
        QCOMPARE(db.dialogs.shown.size(), 1);
        // There is exactly one message, of kind Error, holding the full chosen path and not the
        // done text.
        QCOMPARE(db.dialogs.shown[0].kind, UserDialogs::Kind::Error);
        QVERIFY2(db.dialogs.shown[0].text.contains(file), qPrintable(db.dialogs.shown[0].text));
        QVERIFY(!db.dialogs.shown[0].text.contains(numberedUiText(TextSlot::ArchiveExportDone)));
    }

    // The spreadsheet covers the filter as it stands: edits typed after the last apply do
    // not count.
    void spreadsheetOfTheSamplesInView()
    {
        ArchiveFixture db;
        addSamples(db);
        // Customer code 4 and a comment go to sample 1 only, and the lookup cell L2 and comment
        // cell K2 must show them.
        db.insert(QStringLiteral("Kunde"), {{QStringLiteral("Code"), 4}, {QStringLiteral("Firma"), QStringLiteral("Kunde & Co")}});
        db.execute({QStringLiteral("UPDATE skalen SET KundeCode = 4, Komentar = 'Zeile 1' WHERE MainID = 1")});
        db.openAll();
        // This label must come back as the second title, which shows the titles are Table1's
        // labels and not field names.
        db.dm->Table1->setLabel(QStringLiteral("SkalaID"), QStringLiteral("Proben-Nr."));
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        selectAToB(window);
        // The A..B9 filter is applied here, and the "C" typed afterwards is never applied, so the
        // rows must still be A100 and B200.
        QVERIFY(window.ButtAuswahlClick());
        window.edits[2]->setText(QStringLiteral("C"));
        // Field visibility is taken before the export and compared after it, so the export must
        // leave Table1's columns as they were.
        std::vector<bool> visible;
        for (const FieldInfo &field : db.dm->Table1->fields())
            visible.push_back(field.visible);
        const QString chosen = globals::AppDir + QStringLiteral("out/archiv");
        // The chosen path lies in a subfolder that must exist, and after the export ExportDir must
        // be that folder.
        QVERIFY(QDir().mkpath(globals::AppDir + QStringLiteral("out")));
        db.dialogs.fileChoices.enqueue(chosen);
        window.ToolButton13Click();
        // The ternary keeps the failure text from indexing an empty list when the check passes.
        QVERIFY2(db.dialogs.shown.isEmpty(), db.dialogs.shown.isEmpty() ? "" : qPrintable(db.dialogs.shown[0].text));

        const QString file = chosen + QStringLiteral(".xlsx");
        QCOMPARE(globals::ExportDir, globals::AppDir + QStringLiteral("out"));
        const Workbook book = Workbook::read(file);
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        QCOMPARE(book.sheets.size(), 1);
        const WorkbookSheet &sheet = book.sheets[0];
        QCOMPARE(sheet.name, QStringLiteral("ARCHIV"));

        // The expected titles follow spreadsheetFields in order, each taken through Table1's
        // label.
        QStringList expectedTitles;
        for (const QString &field : archiveexport::spreadsheetFields())
            expectedTitles.append(db.dm->Table1->label(field));
        QCOMPARE(sheet.row(1), expectedTitles);
        QCOMPARE(expectedTitles.size(), 17);
        QCOMPARE(expectedTitles[1], QStringLiteral("Proben-Nr."));

        // Three rows hold values: the titles, A100 and B200, with C300 outside the applied filter.
        QCOMPARE(sheet.rowsWithValues(), 3);
        // A MainID, B SkalaID, D Datum, J Zeit, K Komentar, L LookKunde, O LookupPruefer.
        QVERIFY(sheet.cells.value(QStringLiteral("A2")).typeId() != QMetaType::QString);   // a number, not text
        QCOMPARE(sheet.text(QStringLiteral("A2")), QStringLiteral("1"));
        QCOMPARE(sheet.text(QStringLiteral("B2")), QStringLiteral("A100"));
        // A spreadsheet program shows a date and a time of day, not bare serial numbers.
        QCOMPARE(sheet.text(QStringLiteral("D2")), QStringLiteral("2024-03-05 00:00:00"));
        QCOMPARE(sheet.text(QStringLiteral("J2")), QStringLiteral("14:30:15"));
        QCOMPARE(sheet.text(QStringLiteral("K2")), QStringLiteral("Zeile 1"));
        QCOMPARE(sheet.text(QStringLiteral("L2")), QStringLiteral("Kunde & Co"));
        // A100's PrueferCode 1 shows as the name looked up for it.
        QCOMPARE(sheet.text(QStringLiteral("O2")), QStringLiteral("Meier"));
        QCOMPARE(sheet.text(QStringLiteral("B3")), QStringLiteral("B200"));
        // Other windows keep their columns: no field's visibility changed.
        for (std::size_t i = 0; i < visible.size(); ++i)
            QCOMPARE(db.dm->Table1->fields()[i].visible, visible[i]);
    }

    void cancelledSpreadsheetWritesNothing()
    {
        // Like the cancelled text export, no choice is queued, so the case expects no .xlsx file
        // and no message.
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        window.ToolButton13Click();
        QVERIFY(QDir(globals::AppDir).entryList({QStringLiteral("*.xlsx*")}).isEmpty());
        QVERIFY(db.dialogs.shown.isEmpty());
    }
};

// Creates the application object the window and dialogs need, then runs every case of the class.
QTEST_MAIN(TestArchiveExport)
#include "tst_archiveexport.moc"
