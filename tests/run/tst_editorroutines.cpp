// The editor's shared routines and export pieces: renumbering a sample's measurements,
// the conversion-table lookup, the button rules, the export file names and the
// spreadsheet file read back from its zip container.
#include "conversiontable.h"
#include "editorbuttons.h"
#include "editorfixture.h"
#include "exportfilename.h"
#include "pointsworkbook.h"
#include "samplerenumbering.h"
#include "workbookreader.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

} // namespace

// Every test that touches the database builds its own EditorFixture.
class TestEditorRoutines : public QObject
{
    Q_OBJECT

private slots:
    void renumbersMeasurements();
    void emptySampleGetsZeroCount();
    void conversion_data();
    void conversion();
    void conversionOfEmptyTable();
    void buttons_data();
    void buttons();
    void exportNames_data();
    void exportNames();
    void workbookReadBack();
    void workbookIntoMissingFolderFails();
};

// Three measurements per sample are added alternately, every LnrMessung is set to 7 and the
// sample's middle measurement deleted; CopyChargenNr must then number the remaining two 1 and 2 in
// their order and leave the other sample's three at 7.
void TestEditorRoutines::renumbersMeasurements()
{
    EditorFixture fixture;
    const qint64 sample = fixture.addSample();
    const qint64 other = fixture.addSample(QStringLiteral("S-2"));
    QList<qint64> measurements;
    for (int i = 0; i < 3; ++i) {
        measurements.append(fixture.addMeasurement(sample, {}));
        fixture.addMeasurement(other, {});
    }
    fixture.data.execute({QStringLiteral("UPDATE \"StatMat\" SET \"LnrMessung\" = 7")});
    QVERIFY(fixture.db().execute(QStringLiteral("DELETE FROM \"StatMat\" WHERE \"Lnr\" = ?"), {measurements.at(1)}));

    QVERIFY(SampleRenumbering::CopyChargenNr(fixture.db(), sample));
    QCOMPARE(fixture.field(measurements.at(0), QStringLiteral("LnrMessung")).toInt(), 1);
    QCOMPARE(fixture.field(measurements.at(2), QStringLiteral("LnrMessung")).toInt(), 2);
    QCOMPARE(fixture.db().queryValue(QStringLiteral("SELECT count(*) FROM \"StatMat\" WHERE \"MainID\" = ? "
                                                    "AND \"LnrMessung\" = 7"), {other}).toInt(), 3);
}

// A sample without measurements has its skalen Anzahl set from 4 to 0 by CopyChargenNr.
void TestEditorRoutines::emptySampleGetsZeroCount()
{
    EditorFixture fixture;
    const qint64 sample = fixture.addSample();
    fixture.data.execute({QStringLiteral("UPDATE \"skalen\" SET \"Anzahl\" = 4")});
    QVERIFY(SampleRenumbering::CopyChargenNr(fixture.db(), sample));
    QCOMPARE(fixture.db().queryValue(QStringLiteral("SELECT \"Anzahl\" FROM \"skalen\" WHERE \"MainID\" = ?"), {sample}).toInt(), 0);
}

void TestEditorRoutines::conversion_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");

    // Rows (N2, N3, N5) in stored order: (100, 1000, 50), (250, 2500, 60), (400, 4000, 70).
    QTest::newRow("below the first row") << 3 << 0.5 << 10.0;
    QTest::newRow("equal to a row") << 3 << 2.5 << 25.0;
    QTest::newRow("between rows takes the next") << 5 << 1.01 << 0.6;
    QTest::newRow("above every row takes the last") << 3 << 99.0 << 40.0;
    // A type that names none of the table's columns, 17 or 0, gives 0, as an empty table does in
    // conversionOfEmptyTable.
    QTest::newRow("type outside the columns") << 17 << 1.0 << 0.0;
    QTest::newRow("type zero") << 0 << 1.0 << 0.0;
}

void TestEditorRoutines::conversion()
{
    QFETCH(int, type);
    QFETCH(double, x);
    QFETCH(double, expected);

    EditorFixture fixture;
    // The three rows are inserted into A1 in the listed order, the stored order the data rows are
    // written for.
    for (const auto &[n2, n3, n5] : {std::tuple{100.0, 1000.0, 50.0}, {250.0, 2500.0, 60.0}, {400.0, 4000.0, 70.0}})
        fixture.data.insert(QStringLiteral("A1"), {{QStringLiteral("N2"), n2}, {QStringLiteral("N3"), n3},
                                                   {QStringLiteral("N5"), n5}});
    QCOMPARE(ConversionTable::Umwertung(fixture.db(), type, x), expected);
}

void TestEditorRoutines::conversionOfEmptyTable()
{
    EditorFixture fixture;
    QCOMPARE(ConversionTable::Umwertung(fixture.db(), 3, 1.0), 0.0);
}

void TestEditorRoutines::buttons_data()
{
    QTest::addColumn<MeasuredValuesEditor::State>("state");
    QTest::addColumn<bool>("korrekturYN");
    QTest::addColumn<int>("x1KanalCode");
    QTest::addColumn<EditorButtons>("expected");

    using State = MeasuredValuesEditor::State;
    // A set horizontal turns zeroY into undoZeroY, a set vertikal, negative too, turns zeroX into
    // undoZeroX, and a set reserve turns correct into undoCorrect.
    QTest::newRow("nothing done") << State{} << true << 2
                                  << EditorButtons{.zeroY = true, .zeroX = true, .correct = true};
    QTest::newRow("Y zeroed") << State{.horizontal = 3.5} << true << 7
                              << EditorButtons{.undoZeroY = true, .zeroX = true, .correct = true};
    QTest::newRow("X zeroed by a negative offset") << State{.vertikal = -1.0} << true << 2
                                                   << EditorButtons{.zeroY = true, .undoZeroX = true, .correct = true};
    QTest::newRow("corrected") << State{.reserve = 1.0} << true << 2
                               << EditorButtons{.zeroY = true, .zeroX = true, .undoCorrect = true};
    // With korrekturYN off neither correct nor undoCorrect appears, even with reserve set; with it
    // on, codes 2 and 7 offer correction and code 3 does not.
    QTest::newRow("correction option off") << State{.reserve = 1.0} << false << 2
                                           << EditorButtons{.zeroY = true, .zeroX = true};
    QTest::newRow("X from another source") << State{} << true << 3 << EditorButtons{.zeroY = true, .zeroX = true};
}

void TestEditorRoutines::buttons()
{
    QFETCH(MeasuredValuesEditor::State, state);
    QFETCH(bool, korrekturYN);
    QFETCH(int, x1KanalCode);
    QFETCH(EditorButtons, expected);
    // The whole set of flags is compared, so a button switched on beyond those listed fails the
    // row too.
    QVERIFY(EditorButtons::of(state, EditorButtons::correctionOffered(korrekturYN, x1KanalCode)) == expected);
}

void TestEditorRoutines::exportNames_data()
{
    QTest::addColumn<QString>("skalaId");
    QTest::addColumn<QString>("messungNr");
    QTest::addColumn<QString>("name");

    // messungNr is trimmed, and the space in Probe 7 becomes an underscore.
    QTest::newRow("plain") << "Probe 7" << " 3 " << "Probe_7_3.xlsx";
    // Each dot, slash, backslash and colon in the sample name becomes an underscore, so ../../
    // turns into six underscores; the dot of .xlsx comes after this and is kept.
    QTest::newRow("parent folder") << "../../etc/passwd" << "1" << "______etc_passwd_1.xlsx";
    QTest::newRow("leading dot") << ".hidden" << "2" << "_hidden_2.xlsx";
    QTest::newRow("backslash and colon") << "C:\\x" << "1" << "C__x_1.xlsx";
}

void TestEditorRoutines::exportNames()
{
    QFETCH(QString, skalaId);
    QFETCH(QString, messungNr);
    QFETCH(QString, name);

    const QString proposal = ExportFileName::proposal(QStringLiteral("/data/exports"), skalaId, messungNr);
    QCOMPARE(proposal, QStringLiteral("/data/exports/") + name);
    // folderOf takes the folder back off the proposed path, without a trailing slash.
    QCOMPARE(ExportFileName::folderOf(proposal), QStringLiteral("/data/exports"));
}

void TestEditorRoutines::workbookReadBack()
{
    EditorFixture fixture;
    // The points are stored number 2 first, and only point 1 has return values; a second sample's
    // measurement is stored beside them and must not appear in the sheet.
    const qint64 lnr = fixture.addMeasurement(
        fixture.addSample(), {{.nr = 2, .tiefe = 0.25, .haerte = -1.5}, {.nr = 1, .tiefe = 0.125, .haerte = 3.0,
                                                                         .tiefe2 = 7.0, .haerte2 = 8.0}});
    fixture.addMeasurement(fixture.addSample(QStringLiteral("S-2")), EditorFixture::ramp(3));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("points.xlsx"));
    QVERIFY(QFile(path).open(QIODevice::WriteOnly));   // an older file is replaced

    // write returns an empty string on success and an error text otherwise, which
    // workbookIntoMissingFolderFails relies on.
    QCOMPARE(PointsWorkbook::write(fixture.db(), lnr, {QStringLiteral("Probe"), QString(), QStringLiteral("Nr.")}, path),
             QString());
    const Workbook book = Workbook::read(path);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QCOMPARE(book.sheets.size(), 1);
    const WorkbookSheet &sheet = book.sheets.front();
    QCOMPARE(sheet.name, QStringLiteral("KraftWeg"));
    const QStringList titles = sheet.row(1);
    for (const QString &title : {QStringLiteral("Probe"), QStringLiteral("LnrStatMat"), QStringLiteral("Nr."),
                                 QStringLiteral("Tiefe"), QStringLiteral("Haerte2")})
        QVERIFY2(titles.contains(title), qPrintable(title));
    // Row 2 is point 1, row 3 point 2 (number order); point 2 has no return curve.
    QCOMPARE(sheet.text(QStringLiteral("C2")), QStringLiteral("1"));
    QCOMPARE(sheet.text(QStringLiteral("D2")), QStringLiteral("0.125"));
    QCOMPARE(sheet.text(QStringLiteral("G2")), QStringLiteral("8"));
    // Column B holds the measurement's Lnr and E the Haerte of point 2; F3 is empty, so its
    // missing return values stay blank cells rather than 0.
    QCOMPARE(sheet.text(QStringLiteral("B3")), QString::number(lnr));
    QCOMPARE(sheet.text(QStringLiteral("E3")), QStringLiteral("-1.5"));
    QVERIFY(sheet.text(QStringLiteral("F3")).isEmpty());
    // A4 is empty: the sheet ends after the two points, with none of the other sample's three.
    QVERIFY(sheet.text(QStringLiteral("A4")).isEmpty());
    // Only points.xlsx is left in the folder, hidden files included, so the write leaves nothing
    // else beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("points.xlsx")});
}

void TestEditorRoutines::workbookIntoMissingFolderFails()
{
    EditorFixture fixture;
    const qint64 lnr = fixture.addMeasurement(fixture.addSample(), EditorFixture::ramp(3));
    QTemporaryDir folder;
    const QString missingFolder = folder.filePath(QStringLiteral("gone/points.xlsx"));
    // Writing into a folder that does not exist returns an error text and creates no file.
    QVERIFY(!PointsWorkbook::write(fixture.db(), lnr, {}, missingFolder).isEmpty());
    QVERIFY(!QFileInfo::exists(missingFolder));
}

QTEST_GUILESS_MAIN(TestEditorRoutines)
#include "tst_editorroutines.moc"
