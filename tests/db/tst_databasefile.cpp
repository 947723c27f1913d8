// Creating a database from the schema declaration and checking files against it:
// stored fields, types and indexes of a new file, problems of damaged files, foreign and
// non-database files, and that a missing file is never created.
#include "databasefile.h"
#include "schema.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

// A read-write connection for a test to look into or damage a file.
class Sqlite
{
public:
    // Without SQLITE_OPEN_CREATE in the flags a missing path is not created; the return code is
    // not kept, so a failed open shows only as exec returning false or rows returning nothing.
    explicit Sqlite(const QString &path, int flags = SQLITE_OPEN_READWRITE)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
    }
    ~Sqlite() { sqlite3_close_v2(m_db); }
    sqlite3 *handle() const { return m_db; }
    bool exec(const QString &sql)
    {
        // sqlite3_exec runs each statement of the string in turn, which lets one damage row drop
        // and recreate a table in a single call.
        return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Rows of a query, each row's columns joined by '|'.
    QStringList rows(const QString &sql)
    {
        QStringList out;
        sqlite3_stmt *st = nullptr;
        // Only the first statement is prepared; if preparing fails st stays null, the loop is
        // skipped and an empty list comes back.
        sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            QStringList cols;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                cols << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
            out << cols.join(QLatin1Char('|'));
        }
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3 *m_db = nullptr;
};

// A failed create is only logged; the path is still returned, so the calling test fails at its own
// checks on that file.
QString freshDatabase(const QTemporaryDir &dir, const QString &name = QStringLiteral("test.abs"))
{
    const QString path = dir.filePath(name);
    const auto error = databasefile::create(path);
    if (error)
        qWarning() << *error;
    return path;
}

} // namespace

class TestDatabaseFile : public QObject
{
    Q_OBJECT

private slots:
    void declarationHasEveryTableAndField();
    void declaredFieldsInStoredOrder_data();
    void declaredFieldsInStoredOrder();
    void createdFileMatchesDeclaration();
    void createdIndexesArePrefixed();
    void oddNamesAreQuoted();
    void newFileChecksClean();
    void checkReportsDamage_data();
    void checkReportsDamage();
    void missingCreatableTableIsOfferedAndCreated();
    void checkFileRejects_data();
    void checkFileRejects();
    void missingFileIsNotCreated();
    void createRefusesExistingFile();
};

// Pins the declared schema: 43 tables holding 760 fields in all, ordered from skalen to Ablauf,
// and table lookup matches case exactly, so the lowercase spelling finds nothing.
void TestDatabaseFile::declarationHasEveryTableAndField()
{
    const auto &tables = schema::tables();
    QCOMPARE(int(tables.size()), 43);
    int fields = 0;
    for (const TableDef &t : tables)
        fields += int(t.fields.size());
    QCOMPARE(fields, 760);
    QCOMPARE(tables.front().name, QStringLiteral("skalen"));
    QCOMPARE(tables.back().name, QStringLiteral("Ablauf"));
    QVERIFY(schema::table(QStringLiteral("MessArtStatMat")));
    QVERIFY(!schema::table(QStringLiteral("messartstatmat")));
}

// Each row gives a field's zero-based position in its table, its type and its declared size; only
// the String rows carry a nonzero size.
void TestDatabaseFile::declaredFieldsInStoredOrder_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");

    QTest::newRow("skalen key") << "skalen" << 0 << "MainID" << int(FieldType::AutoInc) << 0;
    QTest::newRow("skalen verdict code is text") << "skalen" << 27 << "Beurteilung" << int(FieldType::String) << 6;
    QTest::newRow("StatMat picture last") << "StatMat" << 38 << "Bild" << int(FieldType::Graphic) << 0;
    QTest::newRow("werte point number") << "werte" << 3 << "LaufendeNr" << int(FieldType::Smallint) << 0;
    QTest::newRow("MArtSkal keyed by Float") << "MArtSkal" << 0 << "MainID" << int(FieldType::Float) << 0;
    QTest::newRow("MessArt option string") << "MessArt" << 4 << "KurveNach" << int(FieldType::String) << 80;
    QTest::newRow("MArtLog short option string") << "MArtLog" << 4 << "KurveNach" << int(FieldType::String) << 40;
    QTest::newRow("MessArtStatMat plan copy after link") << "MessArtStatMat" << 3 << "Bezeichnung" << int(FieldType::String) << 40;
    QTest::newRow("MessArtStatMat Num5 after F1x1") << "MessArtStatMat" << 66 << "Num5" << int(FieldType::Float) << 0;
    QTest::newRow("MessArt Num5 in plan order") << "MessArt" << 31 << "Num5" << int(FieldType::Float) << 0;
    QTest::newRow("Sensor odd name") << "Sensor" << 3 << "Max. Wert" << int(FieldType::Float) << 0;
    QTest::newRow("ComTxt odd name") << "ComTxt" << 1 << "Schnittstelle am PC" << int(FieldType::String) << 20;
    QTest::newRow("PRUEFER right 12 last") << "PRUEFER" << 15 << "YNMarkAsDel" << int(FieldType::Boolean) << 0;
    QTest::newRow("PRUEFER password holds a hash") << "PRUEFER" << 3 << "Passwort" << int(FieldType::String) << 128;
    QTest::newRow("SetUpSt option string") << "SetUpSt" << 18 << "Reserve" << int(FieldType::String) << 30;
    QTest::newRow("GERLIST given code") << "GERLIST" << 0 << "Code" << int(FieldType::Smallint) << 0;
    QTest::newRow("dictionary alt") << "dictionary" << 4 << "alt" << int(FieldType::String) << 33;
}

// The name lookup must return the position, and the field stored at that position must carry the
// expected type and size.
void TestDatabaseFile::declaredFieldsInStoredOrder()
{
    QFETCH(QString, table);
    QFETCH(int, position);
    QFETCH(QString, field);
    QFETCH(int, type);
    QFETCH(int, size);
    const TableDef *t = schema::table(table);
    QVERIFY(t);
    QCOMPARE(schema::fieldIndex(*t, field), position);
    QCOMPARE(int(t->fields[std::size_t(position)].type), type);
    QCOMPARE(t->fields[std::size_t(position)].size, size);
}

void TestDatabaseFile::createdFileMatchesDeclaration()
{
    QTemporaryDir dir;
    const QString path = freshDatabase(dir);
    Sqlite db(path);
    // WAL mode is kept in the file itself, so this plain connection sees it without setting it.
    QCOMPARE(db.rows(QStringLiteral("PRAGMA journal_mode")), QStringList{QStringLiteral("wal")});
    for (const TableDef &t : schema::tables()) {
        QStringList expected;
        for (const FieldDef &f : t.fields) {
            expected << f.name + QLatin1Char('|') + databasefile::columnType(f.type) + QLatin1Char('|')
                    + (f.type == FieldType::AutoInc ? QLatin1Char('1') : QLatin1Char('0'));
        }
        const QStringList stored = db.rows(
            QStringLiteral("SELECT name, type, pk FROM pragma_table_info('%1') ORDER BY cid").arg(t.name));
        QCOMPARE(stored, expected);
    }
    // Literal type names for five StatMat columns pin what columnType yields, which the loop above
    // takes from columnType itself; rows come in column order, not IN-list order, and Bild,
    // StatMat's last field, is the BLOB.
    const QStringList types = db.rows(QStringLiteral("SELECT type FROM pragma_table_info('StatMat') WHERE name IN "
                                                     "('Datum', 'Zeit', 'Bild', 'Max', 'MessungNr') ORDER BY cid"));
    QCOMPARE(types, (QStringList{"INTEGER", "REAL", "TEXT", "TEXT", "BLOB"}));
}

void TestDatabaseFile::createdIndexesArePrefixed()
{
    QTemporaryDir dir;
    Sqlite db(freshDatabase(dir));
    // sql IS NOT NULL leaves out the indexes the engine makes by itself for keys and unique
    // constraints, so only indexes written by create are checked for the table_ prefix.
    const QStringList all = db.rows(
        QStringLiteral("SELECT tbl_name, name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
    for (const QString &row : all) {
        const QStringList parts = row.split(QLatin1Char('|'));
        QVERIFY2(parts[1].startsWith(parts[0] + QLatin1Char('_')), qPrintable(row));
    }
    QVERIFY(all.contains(QStringLiteral("skalen|skalen_Datup")));
    QVERIFY(all.contains(QStringLiteral("werte|werte_IMainIDLnrStatMat")));
    QVERIFY(all.contains(QStringLiteral("werte2|werte2_IMainIDLnrStatMat")));
    QVERIFY(all.contains(QStringLiteral("WerteStat|WerteStat_IMainIDLnrStatMat")));
    QVERIFY(all.contains(QStringLiteral("StatAll|StatAll_IMainID")));
    QVERIFY(all.contains(QStringLiteral("TolWerte|TolWerte_ITolCode")));
    QVERIFY(all.contains(QStringLiteral("MArtSkal|MArtSkal_idxPrimaryKey")));
    // key = 1 drops the extra rowid entry that index_xinfo lists; desc 1 on both rows means
    // skalen_Datup sorts Datum and SkalaID descending.
    QCOMPARE(db.rows(QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo('skalen_Datup') WHERE key = 1")),
             (QStringList{"Datum|1", "SkalaID|1"}));
    QCOMPARE(db.rows(QStringLiteral("SELECT \"unique\" FROM pragma_index_list('Zoom') WHERE name = 'Zoom_IZoomFaktor'")),
             QStringList{QStringLiteral("1")});
    // A float key is kept unique by its index.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO MArtSkal (MainID) VALUES (7)")));
    // Declared as Float at position 0 above, MainID is no AutoInc key, so the second 7 must fail
    // on uniqueness alone.
    QVERIFY(!db.exec(QStringLiteral("INSERT INTO MArtSkal (MainID) VALUES (7)")));
}

// Names with a space or a dot, and From, To and Check, which are SQL keywords, only work
// double-quoted; these inserts show the created tables accept them.
void TestDatabaseFile::oddNamesAreQuoted()
{
    QTemporaryDir dir;
    Sqlite db(freshDatabase(dir));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO \"Sensor\" (\"Sensorname\", \"Max. Wert\") VALUES ('S1', 500)")));
    QCOMPARE(db.rows(QStringLiteral("SELECT \"Max. Wert\" FROM \"Sensor\"")), QStringList{QStringLiteral("500.0")});
    QVERIFY(db.exec(QStringLiteral("INSERT INTO \"ComTxt\" (\"Schnittstelle am PC\") VALUES ('COM1')")));
    // No Code was given, so the engine assigned the first key value, 1.
    QCOMPARE(db.rows(QStringLiteral("SELECT \"Code\", \"Schnittstelle am PC\" FROM \"ComTxt\"")),
             QStringList{QStringLiteral("1|COM1")});
    QVERIFY(db.exec(QStringLiteral("INSERT INTO \"Message\" (\"From\", \"To\", \"Check\", \"Date\") VALUES ('a', 'b', 1, '2024-05-01')")));
    QCOMPARE(schema::quoted(QStringLiteral("Max. Wert")), QStringLiteral("\"Max. Wert\""));
    // An embedded double quote is doubled: a"b becomes "a""b".
    QCOMPARE(schema::quoted(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

void TestDatabaseFile::newFileChecksClean()
{
    QTemporaryDir dir;
    const auto result = databasefile::checkFile(freshDatabase(dir));
    QVERIFY2(result.ok(), qPrintable(result.message));
    QVERIFY(result.problems.empty());
    QVERIFY(result.tablesToCreate.isEmpty());
}

// Each row gives SQL that damages a fresh file, then the kind, table and subject of the first
// expected problem; subject is empty for a table-level problem, and index problems name the index
// without its table prefix, as skalen_Datup is reported as Datup.
void TestDatabaseFile::checkReportsDamage_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("subject");

    QTest::newRow("missing table") << "DROP TABLE skalen" << int(databasefile::ProblemKind::MissingTable)
                                   << "skalen" << "";
    QTest::newRow("missing field") << "ALTER TABLE skalen DROP COLUMN Komentar"
                                   << int(databasefile::ProblemKind::MissingField) << "skalen" << "Komentar";
    QTest::newRow("reordered fields")
        << "DROP TABLE ScaleY2; CREATE TABLE ScaleY2 (Code INTEGER PRIMARY KEY AUTOINCREMENT, Dezimalzahl INTEGER, "
           "ScaleYTxt TEXT, PKraft REAL, ScaleType INTEGER)"
        << int(databasefile::ProblemKind::MisplacedField) << "ScaleY2" << "ScaleYTxt";
    QTest::newRow("wrong type") << "DROP TABLE BaudTxt; CREATE TABLE BaudTxt (Code INTEGER PRIMARY KEY AUTOINCREMENT, Baud INTEGER)"
                                << int(databasefile::ProblemKind::WrongType) << "BaudTxt" << "Baud";
    // The column types match but Code lost PRIMARY KEY AUTOINCREMENT, and that too is reported as
    // WrongType on Code.
    QTest::newRow("counter not the key") << "DROP TABLE BaudTxt; CREATE TABLE BaudTxt (Code INTEGER, Baud TEXT)"
                                         << int(databasefile::ProblemKind::WrongType) << "BaudTxt" << "Code";
    QTest::newRow("missing index") << "DROP INDEX StatMat_IMainID" << int(databasefile::ProblemKind::MissingIndex)
                                   << "StatMat" << "IMainID";
    // The same columns under a name without the werte_ prefix count as a missing index, not a
    // wrong one.
    QTest::newRow("unprefixed index") << "DROP INDEX werte_IMainIDLnrStatMat; "
                                         "CREATE INDEX IMainIDLnrStatMat ON werte (MainID, LnrStatMat, LaufendeNr)"
                                      << int(databasefile::ProblemKind::MissingIndex) << "werte" << "IMainIDLnrStatMat";
    // Same name and columns, but ascending where the created index sorts both descending, so the
    // index is reported as wrong.
    QTest::newRow("index on other fields") << "DROP INDEX skalen_Datup; CREATE INDEX skalen_Datup ON skalen (Datum, SkalaID)"
                                           << int(databasefile::ProblemKind::WrongIndex) << "skalen" << "Datup";
}

void TestDatabaseFile::checkReportsDamage()
{
    QFETCH(QString, damage);
    QFETCH(int, kind);
    QFETCH(QString, table);
    QFETCH(QString, subject);
    QTemporaryDir dir;
    const QString path = freshDatabase(dir);
    {
        Sqlite db(path);
        QVERIFY(db.exec(damage));
    }
    const auto result = databasefile::checkFile(path);
    QCOMPARE(result.status, databasefile::Status::Mismatch);
    QVERIFY(!result.problems.empty());
    // Only the first problem is compared, and its own text must appear inside the combined
    // message.
    const auto &first = result.problems.front();
    QCOMPARE(int(first.kind), kind);
    QCOMPARE(first.table, table);
    QCOMPARE(first.subject, subject);
    QVERIFY(result.message.contains(first.message));
}

void TestDatabaseFile::missingCreatableTableIsOfferedAndCreated()
{
    QTemporaryDir dir;
    const QString path = freshDatabase(dir);
    Sqlite db(path);
    QVERIFY(db.exec(QStringLiteral("DROP TABLE \"Message\"; DROP TABLE \"Bezeichnung\"")));
    // Unlike skalen in the damage rows, these two may be missing: check still reports ok and lists
    // them for creation, Bezeichnung first although Message was dropped first.
    auto result = databasefile::check(db.handle());
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(result.tablesToCreate, (QStringList{"Bezeichnung", "Message"}));

    for (const QString &name : result.tablesToCreate)
        QVERIFY(!databasefile::createTable(db.handle(), *schema::table(name)));
    result = databasefile::check(db.handle());
    QVERIFY(result.ok());
    QVERIFY(result.tablesToCreate.isEmpty());
    // Creating a table that exists fails and changes nothing.
    const auto error = databasefile::createTable(db.handle(), *schema::table(QStringLiteral("Message")));
    QVERIFY(error);
    QVERIFY(error->contains(QStringLiteral("Message")));
    QVERIFY(databasefile::check(db.handle()).ok());
}

// A row with SQL builds a real SQLite file by running it; a row without writes the content bytes
// as they are.
void TestDatabaseFile::checkFileRejects_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("status");

    // A SQLite file whose only table shares a name with the schema but has another column is
    // NotOurs, not a Mismatch.
    QTest::newRow("foreign sqlite file") << QByteArray() << "CREATE TABLE skalen (x)" << int(databasefile::Status::NotOurs);
    // A zero-length file is a valid empty database to SQLite, so it is judged NotOurs rather than
    // NotADatabase.
    QTest::newRow("empty file") << QByteArray("") << "" << int(databasefile::Status::NotOurs);
    QTest::newRow("text file") << QByteArray(4096, 'x') << "" << int(databasefile::Status::NotADatabase);
    // The explicit length keeps the embedded \0: 15 header characters, the \0, 7 of garbage and
    // the literal's closing \0 make 24 bytes, far short of SQLite's 100-byte header.
    QTest::newRow("truncated header") << QByteArray("SQLite format 3\0garbage", 24) << ""
                                      << int(databasefile::Status::NotADatabase);
}

void TestDatabaseFile::checkFileRejects()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, sql);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.db"));
    if (sql.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    } else {
        Sqlite db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        QVERIFY(db.exec(sql));
    }
    // Snapshot of the file as written, compared after checkFile so that checking is shown to
    // change no byte.
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const auto result = databasefile::checkFile(path);
    QCOMPARE(int(result.status), status);
    QVERIFY(!result.message.isEmpty());
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
}

// The path lies in a Data folder that does not exist; checkFile must report Missing, name the path
// and create no file.
void TestDatabaseFile::missingFileIsNotCreated()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Data/none.abs"));
    const auto result = databasefile::checkFile(path);
    QCOMPARE(result.status, databasefile::Status::Missing);
    QVERIFY(result.message.contains(path));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(databasefile::checkFile(dir.path()).status, databasefile::Status::Folder);
}

void TestDatabaseFile::createRefusesExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.abs"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    // create returns an error text here, so QVERIFY passes, and the existing file keeps its bytes.
    QVERIFY(databasefile::create(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("precious"));
    // A folder that does not exist leaves nothing behind.
    const QString nowhere = dir.filePath(QStringLiteral("no/such/dir/x.abs"));
    // In a missing folder create fails as well and leaves no file.
    QVERIFY(databasefile::create(nowhere));
    QVERIFY(!QFile::exists(nowhere));
}

QTEST_GUILESS_MAIN(TestDatabaseFile)
#include "tst_databasefile.moc"
