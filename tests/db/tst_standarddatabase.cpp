// The delivered database built from data/tables: it passes the schema check and holds
// the rows the program relies on (settings row, captions, verdicts, device and motor
// lists, language columns, a tester, the dictionary slot rule). Also how vg_makedb
// refuses row files that do not fit the declaration.
#include "databasefile.h"
#include "globals.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <set>

namespace {

// One named connection is shared by the helpers and the slots. initTestCase opens it and
// cleanupTestCase removes it, so the helpers work only between those two calls.
const QString ConnectionName = QStringLiteral("tst_standarddatabase");

// This collects the first column of every row as an int set, so duplicates collapse. A query that
// fails gives an empty set, which makes a comparison with expected codes fail instead of stopping
// the test.
std::set<int> codes(const QString &sql)
{
    std::set<int> out;
    QSqlQuery q(QSqlDatabase::database(ConnectionName));
    if (!q.exec(sql))
        return out;
    while (q.next())
        out.insert(q.value(0).toInt());
    return out;
}

// This returns the first row's columns. It returns an empty list when the query fails or finds no
// row, so value(0) then gives an invalid QVariant.
QVariantList row(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(ConnectionName));
    QVariantList out;
    if (q.exec(sql) && q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            out << q.value(i);
    }
    return out;
}

int count(const QString &sql)
{
    // A failed query or an empty result reads as 0, because an invalid QVariant converts to 0.
    return row(sql).value(0).toInt();
}

} // namespace

class TestStandardDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void passesTheSchemaCheck();
    void settingsRow();
    void captionsPerLanguage();
    void verdictTextsAndTester();
    void deviceCodesOfTheChannels_data();
    void deviceCodesOfTheChannels();
    void motorTypesAndRunModes();
    void languageColumnsFilled_data();
    void languageColumnsFilled();
    void dictionaryHasOneRowPerSlot();
    void namedSlotsHaveBothLanguages();
    void makedbRefusesBadRows_data();
    void makedbRefusesBadRows();
};

void TestStandardDatabase::initTestCase()
{
    // The path comes from the build. The failure message names it, so a missing file is easy to
    // find.
    QVERIFY2(QFile::exists(QStringLiteral(VG_STANDARD_DATABASE)), VG_STANDARD_DATABASE);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ConnectionName);
    db.setDatabaseName(QStringLiteral(VG_STANDARD_DATABASE));
    // The connection is read-only, so no test can change the delivered file.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    QVERIFY(db.open());
}

void TestStandardDatabase::cleanupTestCase()
{
    QSqlDatabase::database(ConnectionName).close();
    QSqlDatabase::removeDatabase(ConnectionName);
}

void TestStandardDatabase::passesTheSchemaCheck()
{
    const auto result = databasefile::checkFile(QStringLiteral(VG_STANDARD_DATABASE));
    QVERIFY2(result.ok(), qPrintable(result.message));
    // An empty tablesToCreate means every declared table is already in the file.
    QVERIFY(result.tablesToCreate.isEmpty());
}

void TestStandardDatabase::settingsRow()
{
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SetUpSt")), 1);
    const QVariantList s = row(QStringLiteral("SELECT MotorTyp, Reserve, CodeGeraet, CodeCOM, CodeBaud, MotorCom, "
                                              "CodeCOM <> MotorCom FROM SetUpSt"));
    // The settings row must hold motor type 99, which motorTypesAndRunModes also requires among
    // the MOTLIST codes.
    QCOMPARE(s.value(0).toInt(), 99);
    const QString reserve = s.value(1).toString();
    QCOMPARE(reserve.size(), 30);
    // Reserve must be 30 characters, every one of them 0 or 1.
    QVERIFY(reserve.count(QLatin1Char('0')) + reserve.count(QLatin1Char('1')) == 30);
    // Column 6 is the comparison CodeCOM <> MotorCom, which SQLite gives as 1 when the two codes
    // differ.
    QCOMPARE(s.value(6).toInt(), 1);
    // Every code of the settings row finds its list row, so its lookups show text.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SetUpSt s JOIN GERLIST g ON g.Code = s.CodeGeraet "
                                  "JOIN GERLIST g2 ON g2.Code = s.CodeGeraet2 JOIN ComTxt c ON c.Code = s.CodeCOM "
                                  "JOIN ComTxt c2 ON c2.Code = s.CodeCOM2 JOIN ComTxt m ON m.Code = s.MotorCom "
                                  "JOIN BaudTxt b ON b.Code = s.CodeBaud JOIN BaudTxt b2 ON b2.Code = s.CodeBaud2 "
                                  "JOIN MOTLIST t ON t.Code = s.MotorTyp JOIN ScaleY y ON y.Code = CAST(s.Scale AS INTEGER)")),
             1);
    QVERIFY(row(QStringLiteral("SELECT ActiveUserCode FROM SetUpSt")).value(0).isNull());
}

void TestStandardDatabase::captionsPerLanguage()
{
    // There are exactly two caption rows. rowid 1 holds German and rowid 2 holds English, as the
    // Feld1 checks below show.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TEXTE")), 2);
    const QStringList used{"Feld1", "Feld2", "Feld3", "Feld4", "Feld5", "Feld6", "Feld7", "Feld8", "Feld9",
                           "Feld11", "Feld12", "Feld13", "Feld14", "Feld15", "Feld16", "Feld17", "Feld18",
                           "Feld19", "Feld20", "T1"};
    for (const QString &field : used) {
        // The field name is quoted as an identifier. An absent column makes the query fail, and
        // the empty result then fails the check.
        const QVariantList german = row(QStringLiteral("SELECT \"%1\" FROM TEXTE WHERE rowid = 1").arg(field));
        const QVariantList english = row(QStringLiteral("SELECT \"%1\" FROM TEXTE WHERE rowid = 2").arg(field));
        QVERIFY2(!german.value(0).toString().isEmpty(), qPrintable(field));
        QVERIFY2(!english.value(0).toString().isEmpty(), qPrintable(field));
    }
    QCOMPARE(row(QStringLiteral("SELECT Feld1 FROM TEXTE WHERE rowid = 1")).value(0).toString(), QStringLiteral("Proben-Nr."));
    QCOMPARE(row(QStringLiteral("SELECT Feld1 FROM TEXTE WHERE rowid = 2")).value(0).toString(), QStringLiteral("Sample no."));
}

void TestStandardDatabase::verdictTextsAndTester()
{
    QCOMPARE(row(QStringLiteral("SELECT Text FROM UrteilTxt WHERE Code = 1")).value(0).toString(), QStringLiteral("i.O."));
    QCOMPARE(row(QStringLiteral("SELECT Text FROM UrteilTxt WHERE Code = 2")).value(0).toString(), QStringLiteral("n.i.O."));
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM PRUEFER")) >= 1);
    // No tester may have a password, whether NULL or blank counts as none. Exactly one tester may
    // have YNBenutzerverwaltung set.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRUEFER WHERE COALESCE(Passwort, '') <> ''")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRUEFER WHERE YNBenutzerverwaltung = 1")), 1);
}

void TestStandardDatabase::deviceCodesOfTheChannels_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::newRow("channel 1 set-up") << QList<int>{1, 3, 4, 5, 6, 7, 10, 33, 34, 39, 40, 43, 44, 45, 48, 52, 53, 54, 59, 61,
                                                     22, 24, 32, 56, 79, 85, 83, 51, 78, 8, 9, 19, 11, 13, 16, 17, 27,
                                                     18, 1100, 1600, 1700, 2700, 20, 5000, 23, 25, 75, 76, 28, 29, 30,
                                                     60, 62, 800, 31, 35, 58, 63, 21, 36, 38, 55, 69, 41, 42, 50, 81, 82,
                                                     57, 65, 67, 66, 68, 71, 72, 73, 74, 84, 3800, 5100, 37, 77};
    QTest::newRow("channel 2 set-up only") << QList<int>{80};
    QTest::newRow("read without set-up row") << QList<int>{900, 1300, 1900, 2100, 2200, 3200, 5600, 5700, 6900, 6911, 8000};
}

void TestStandardDatabase::deviceCodesOfTheChannels()
{
    QFETCH(QList<int>, codes);
    // A code is offered only if its type is K, k or X and it has a non-blank Geraettext. A code
    // that appears in a list but is not offered fails the check, which names that code.
    const std::set<int> offered = ::codes(QStringLiteral("SELECT Code FROM GERLIST WHERE Type IN ('K', 'k', 'X') "
                                                         "AND COALESCE(Geraettext, '') <> ''"));
    for (int code : codes)
        QVERIFY2(offered.count(code), qPrintable(QString::number(code)));
    // The LEFT JOIN finds GERLIST rows whose BaudCode has no BaudTxt row, as well as rows with a
    // parity other than N, E or O. A NULL ParityCode makes NOT IN give NULL, so such a row is not
    // counted.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM GERLIST g LEFT JOIN BaudTxt b ON b.Code = g.BaudCode "
                                  "WHERE b.Code IS NULL OR g.ParityCode NOT IN ('N', 'E', 'O')")),
             0);
}

void TestStandardDatabase::motorTypesAndRunModes()
{
    // These are exact sets, so an extra code fails just as a missing one does.
    QCOMPARE(codes(QStringLiteral("SELECT Code FROM MOTLIST")), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 99}));
    QCOMPARE(codes(QStringLiteral("SELECT Code FROM Ablauf")), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    QCOMPARE(codes(QStringLiteral("SELECT Code FROM KanalX")), (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    // Together with the nine codes above, this means every MOTLIST row has a positive StepPerMy.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM MOTLIST WHERE StepPerMy > 0")), 9);
}

void TestStandardDatabase::languageColumnsFilled_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("shown");
    // Each pair names a table and the column it shows. The table name also becomes the row's tag.
    for (const auto &[table, shown] : {std::pair{"KanalX", "Kanal"}, {"Ablauf", "Ablaufmodus"}, {"KanalY", "Kanal"},
                                       {"TypeX", "TypeXTxt"}, {"TypeY", "TypeYTxt"}, {"ScaleX", "ScaleXTxt"}})
        QTest::newRow(table) << QString::fromLatin1(table) << QString::fromLatin1(shown);
}

void TestStandardDatabase::languageColumnsFilled()
{
    QFETCH(QString, table);
    QFETCH(QString, shown);
    // The table must not be empty, because the next query would pass trivially on an empty table.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)) > 0);
    // Column names match without regard to case (d/D, e/E); German is shown before any switch.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE COALESCE(d, '') = '' OR COALESCE(e, '') = '' "
                                  "OR \"%2\" IS NOT d")
                       .arg(table, shown)),
             0);
}

void TestStandardDatabase::dictionaryHasOneRowPerSlot()
{
    const QVariantList r = row(QStringLiteral("SELECT COUNT(*), MIN(code), MAX(code) FROM dictionary"));
    // The slot check below reads slot k as the row at index k in code order. These three values
    // are what that lookup relies on.
    QCOMPARE(r.value(0).toInt(), 1000);
    QCOMPARE(r.value(1).toInt(), 1);
    QCOMPARE(r.value(2).toInt(), 1000);
}

// Every slot named in textslots.h, read from the header itself so that a new name cannot be
// missed, has its German and its English text in the delivered database.
void TestStandardDatabase::namedSlotsHaveBothLanguages()
{
    QFile header(QStringLiteral(VG_TEXT_SLOTS_HEADER));
    QVERIFY(header.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString source = QString::fromUtf8(header.readAll());
    const qsizetype begin = source.indexOf(QStringLiteral("enum class TextSlot"));
    // The search runs from the enum's declaration to the first "};" after it, so entries after the
    // enum are never read.
    const qsizetype end = source.indexOf(QStringLiteral("};"), begin);
    QVERIFY(begin >= 0 && end > begin);
    // This matches lines of the form "Name = 12," at the start of a line, giving the name and slot
    // 12. An entry without an explicit number or without a trailing comma is not matched.
    const QRegularExpression entry(QStringLiteral("^\\s*(\\w+)\\s*=\\s*(\\d+),"), QRegularExpression::MultilineOption);
    QMap<int, QString> named;  // slot -> name
    for (auto it = entry.globalMatch(source.mid(begin, end - begin)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int slot = m.captured(2).toInt();
        QVERIFY2(!named.contains(slot), qPrintable(QStringLiteral("slot %1 is named twice: %2 and %3")
                                                       .arg(slot).arg(named.value(slot), m.captured(1))));
        // Every named slot must fall inside the dictionary's range of text slots.
        QVERIFY2(slot >= 0 && slot < globals::DictTextSlots, qPrintable(m.captured(1)));
        named.insert(slot, m.captured(1));
    }
    // This guards against the expression matching nothing, in which case every check below would
    // pass.
    QVERIFY(named.size() > 300);

    QSqlQuery q(QSqlDatabase::database(ConnectionName));
    // Rows are ordered by code, so the list index equals the slot number.
    QVERIFY(q.exec(QStringLiteral("SELECT D, E FROM dictionary ORDER BY code")));
    QStringList german, english;
    while (q.next()) {
        german << q.value(0).toString();
        english << q.value(1).toString();
    }
    QStringList blank;
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        // Slot k is the (k+1)-th record in code order.
        if (german.value(it.key()).trimmed().isEmpty() || english.value(it.key()).trimmed().isEmpty())
            blank << QStringLiteral("%1 (%2)").arg(it.value()).arg(it.key());
    }
    QVERIFY2(blank.isEmpty(), qPrintable(QStringLiteral("blank in a language: ") + blank.join(QStringLiteral(", "))));
    // A known text at slot 413 pins the link between slot numbers and code order.
    QCOMPARE(german.value(413), QStringLiteral("Die Datenbank konnte nicht geöffnet werden."));
}

void TestStandardDatabase::makedbRefusesBadRows_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("complaint");

    // Each row writes a single row file with one defect. complaint is a substring that the tool's
    // stderr must contain.
    QTest::newRow("text too long") << "UrteilTxt.tsv" << QByteArray("Code\tText\n1\t123456789012345678901\n") << "does not fit";
    QTest::newRow("unknown field") << "UrteilTxt.tsv" << QByteArray("Code\tTexte\n1\ta\n") << "no field";
    QTest::newRow("unknown table") << "Urteile.tsv" << QByteArray("Code\n1\n") << "no table";
    QTest::newRow("smallint out of range") << "GERLIST.tsv" << QByteArray("Code\n40000\n") << "does not fit";
    QTest::newRow("not a number") << "ScaleY.tsv" << QByteArray("Code\tDezimalzahl\n1\tzwei\n") << "does not fit";
    // The header names two fields but the data line has one value.
    QTest::newRow("missing value") << "BaudTxt.tsv" << QByteArray("Code\tBaud\n1\n") << "1 values for 2 fields";
    // The same key twice must end in the database's UNIQUE error.
    QTest::newRow("duplicate key") << "GERLIST.tsv" << QByteArray("Code\n5\n5\n") << "UNIQUE";
}

void TestStandardDatabase::makedbRefusesBadRows()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, complaint);
    QTemporaryDir dir;
    // The row files go into a subdirectory, so the final check sees only files at the top level,
    // where out.abs would be.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("rows")));
    QFile rows(dir.filePath(QStringLiteral("rows/") + file));
    QVERIFY(rows.open(QIODevice::WriteOnly));
    rows.write(content);
    rows.close();

    const QString output = dir.filePath(QStringLiteral("out.abs"));
    QProcess makedb;
    // The arguments are the output file, then the directory of row files.
    makedb.start(QStringLiteral(VG_MAKEDB), {output, dir.filePath(QStringLiteral("rows"))});
    QVERIFY(makedb.waitForFinished(30000));
    QCOMPARE(makedb.exitCode(), 1);
    const QString error = QString::fromUtf8(makedb.readAllStandardError());
    QVERIFY2(error.contains(complaint), qPrintable(error));
    // No out.abs may be left behind: refused rows must leave no output file. QDir::Files lists
    // files only, so the rows directory does not show up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestStandardDatabase)
#include "tst_standarddatabase.moc"
