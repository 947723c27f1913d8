// The archive's exports: the text file of the selection byte for byte against golden files
// (two samples on two plans, German and English), a write error that names the file, and the
// spreadsheet unzipped: sheet "ARCHIV", seventeen titles, one typed row per sample in view.
#include "archivefixture.h"
#include "archiveexport.h"
#include "formauswahl.h"
#include "goldenfile.h"
#include "textslots.h"

#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

QByteArray unzipped(const QString &archive, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    if (!unzip.waitForFinished(30000))
        return {};
    return unzip.readAllStandardOutput();
}

// The cells of row `row` of a sheet's XML, by column letter: the value or the shared
// string's index, and whether the cell is a shared string.
struct Cell {
    QString value;
    bool shared = false;
    QString style;
};

QMap<QString, Cell> cellsOfRow(const QByteArray &sheet, int row)
{
    QMap<QString, Cell> cells;
    static const QRegularExpression cell(
        QStringLiteral(R"re(<c r="([A-Z]+)(\d+)"((?: [a-z]+="[^"]*")*)>(?:<v>([^<]*)</v>)?</c>)re"));
    for (auto it = cell.globalMatch(QString::fromUtf8(sheet)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2).toInt() != row)
            continue;
        const QString attributes = m.captured(3);
        static const QRegularExpression style(QStringLiteral(R"re(s="(\d+)")re"));
        cells.insert(m.captured(1), {m.captured(4), attributes.contains(QLatin1String("t=\"s\"")),
                                     style.match(attributes).captured(1)});
    }
    return cells;
}

QStringList sharedStrings(const QByteArray &xml)
{
    QStringList strings;
    static const QRegularExpression item(QStringLiteral(R"re(<si><t[^>]*>([^<]*)</t></si>)re"));
    for (auto it = item.globalMatch(QString::fromUtf8(xml)); it.hasNext();)
        strings.append(it.next()
                           .captured(1)
                           .replace(QLatin1String("&apos;"), QLatin1String("'"))
                           .replace(QLatin1String("&quot;"), QLatin1String("\""))
                           .replace(QLatin1String("&lt;"), QLatin1String("<"))
                           .replace(QLatin1String("&gt;"), QLatin1String(">"))
                           .replace(QLatin1String("&amp;"), QLatin1String("&")));
    return strings;
}

} // namespace

class TestArchiveExport : public QObject
{
    Q_OBJECT

private:
    // Two samples on two plans (A100, B200) and a third (C300) outside the selection A..B9.
    static void addSamples(ArchiveFixture &db)
    {
        db.addPlan(1, QStringLiteral("Zugversuch"), QStringLiteral("Zug DIN 50125"), 0.5);
        db.addPlan(2, QStringLiteral("Druck"), QStringLiteral("Druckversuch"), 2);
        db.addSample(1, QStringLiteral("A100"),
                     {{QStringLiteral("MessArtCode"), 1}, {QStringLiteral("Lieferant"), QStringLiteral("Stahl AG")},
                      {QStringLiteral("Abteilung"), QStringLiteral("Labor")}, {QStringLiteral("Datum"), QDate(2024, 3, 5)},
                      {QStringLiteral("Zeit"), QStringLiteral("14:30:15")}, {QStringLiteral("PrueferCode"), 1},
                      {QStringLiteral("Beurteilung"), QStringLiteral("1")},
                      {QStringLiteral("Bemerk"), QStringLiteral("erste Probe")}, {QStringLiteral("ChargenNr"), QStringLiteral("C-1")}});
        db.addSample(2, QStringLiteral("B200"),
                     {{QStringLiteral("MessArtCode"), 2}, {QStringLiteral("Abteilung"), QStringLiteral("Werk 2")},
                      {QStringLiteral("Datum"), QDate(2023, 12, 24)}, {QStringLiteral("PrueferCode"), 2},
                      {QStringLiteral("Beurteilung"), QStringLiteral("2")},
                      {QStringLiteral("Bemerk"), QStringLiteral("Überprüfen, \"dringend\"")}});
        db.addSample(3, QStringLiteral("C300"), {{QStringLiteral("MessArtCode"), 1}});
    }

    static void selectAToB(TFormAuswahl &window)
    {
        window.edits[2]->setText(QStringLiteral("A"));
        window.edits[3]->setText(QStringLiteral("B9"));
    }

private slots:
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
        QLocale::setDefault(QLocale(locale));
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        TFormAuswahl window(*db.dm);
        selectAToB(window);
        db.dm->Table1->last();
        const QString file = globals::AppDir + QStringLiteral("archiv");
        db.dialogs.fileChoices.enqueue(file);
        window.Datenexport1Click();

        const QByteArray written = readAll(file + QStringLiteral(".txt"));
        QCOMPARE(written.count("\r\n"), 20);
        QCOMPARE(written.count('\n'), 20);
        QVERIFY(matchesGolden(golden, written));
        QCOMPARE(db.dm->Table1->rowNumber(), 0);
        QCOMPARE(db.dialogs.shown.size(), 1);
        QCOMPARE(db.dialogs.shown[0].text,
                 numberedUiText(TextSlot::ArchiveExportDone) + QLatin1Char('\n') + file + QStringLiteral(".txt"));
    }

    void cancelledTextExportWritesNothing()
    {
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        TFormAuswahl window(*db.dm);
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
        TFormAuswahl window(*db.dm);
        QFile blocker(globals::AppDir + QStringLiteral("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString file = blocker.fileName() + QStringLiteral("/archiv.txt");
        db.dialogs.fileChoices.enqueue(file);
        window.Datenexport1Click();
        QCOMPARE(db.dialogs.shown.size(), 1);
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
        db.insert(QStringLiteral("Kunde"), {{QStringLiteral("Code"), 4}, {QStringLiteral("Firma"), QStringLiteral("Kunde & Co")}});
        db.execute({QStringLiteral("UPDATE skalen SET KundeCode = 4, Komentar = 'Zeile 1' WHERE MainID = 1")});
        db.openAll();
        db.dm->Table1->setLabel(QStringLiteral("SkalaID"), QStringLiteral("Proben-Nr."));
        TFormAuswahl window(*db.dm);
        selectAToB(window);
        QVERIFY(window.ButtAuswahlClick());
        window.edits[2]->setText(QStringLiteral("C"));
        std::vector<bool> visible;
        for (const FieldInfo &field : db.dm->Table1->fields())
            visible.push_back(field.visible);
        const QString chosen = globals::AppDir + QStringLiteral("out/archiv");
        QVERIFY(QDir().mkpath(globals::AppDir + QStringLiteral("out")));
        db.dialogs.fileChoices.enqueue(chosen);
        window.ToolButton13Click();
        QVERIFY2(db.dialogs.shown.isEmpty(), db.dialogs.shown.isEmpty() ? "" : qPrintable(db.dialogs.shown[0].text));

        const QString file = chosen + QStringLiteral(".xlsx");
        QCOMPARE(globals::ExportDir, globals::AppDir + QStringLiteral("out"));
        const QByteArray book = unzipped(file, QStringLiteral("xl/workbook.xml"));
        QVERIFY2(book.contains("name=\"ARCHIV\""), book.constData());
        const QByteArray sheet = unzipped(file, QStringLiteral("xl/worksheets/sheet1.xml"));
        const QStringList strings = sharedStrings(unzipped(file, QStringLiteral("xl/sharedStrings.xml")));

        const QMap<QString, Cell> titles = cellsOfRow(sheet, 1);
        QCOMPARE(titles.size(), 17);
        QStringList titleTexts;
        for (const Cell &cell : titles) {
            QVERIFY(cell.shared);
            titleTexts.append(strings.value(cell.value.toInt()));
        }
        QStringList expectedTitles;
        for (const QString &field : archiveexport::spreadsheetFields())
            expectedTitles.append(db.dm->Table1->label(field));
        QCOMPARE(titleTexts, expectedTitles);
        QCOMPARE(titleTexts[1], QStringLiteral("Proben-Nr."));

        QVERIFY(!cellsOfRow(sheet, 2).isEmpty());
        QVERIFY(!cellsOfRow(sheet, 3).isEmpty());
        QVERIFY(cellsOfRow(sheet, 4).isEmpty());
        const QMap<QString, Cell> first = cellsOfRow(sheet, 2);
        // A MainID, B SkalaID, D Datum, J Zeit, K Komentar, L LookKunde, O LookupPruefer.
        QCOMPARE(first["A"].value, QStringLiteral("1"));
        QVERIFY(!first["A"].shared);
        QCOMPARE(strings.value(first["B"].value.toInt()), QStringLiteral("A100"));
        QCOMPARE(first["D"].value.toInt(), QDate(1899, 12, 30).daysTo(QDate(2024, 3, 5)));
        QVERIFY(!first["D"].shared && !first["D"].style.isEmpty());
        QCOMPARE(first["J"].value.toDouble(), (14 * 3600 + 30 * 60 + 15) / 86400.0);
        QVERIFY(!first["J"].style.isEmpty() && first["J"].style != first["D"].style);
        QCOMPARE(strings.value(first["K"].value.toInt()), QStringLiteral("Zeile 1"));
        QCOMPARE(strings.value(first["L"].value.toInt()), QStringLiteral("Kunde & Co"));
        QCOMPARE(strings.value(first["O"].value.toInt()), QStringLiteral("Meier"));
        QCOMPARE(strings.value(cellsOfRow(sheet, 3)["B"].value.toInt()), QStringLiteral("B200"));
        // Other windows keep their columns: no field's visibility changed.
        for (std::size_t i = 0; i < visible.size(); ++i)
            QCOMPARE(db.dm->Table1->fields()[i].visible, visible[i]);
    }

    void cancelledSpreadsheetWritesNothing()
    {
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        TFormAuswahl window(*db.dm);
        window.ToolButton13Click();
        QVERIFY(QDir(globals::AppDir).entryList({QStringLiteral("*.xlsx*")}).isEmpty());
        QVERIFY(db.dialogs.shown.isEmpty());
    }
};

QTEST_MAIN(TestArchiveExport)
#include "tst_archiveexport.moc"
