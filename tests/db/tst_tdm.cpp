// The data module on databases made from the schema: the open paths and their messages,
// missing tables created on open, the GERLIST filter, cascading deletes on two samples
// (and their roll-back when a write fails), new-row defaults, lookups and GetLabels.
#include "damageddatabase.h"
#include "databaseerror.h"
#include "databasefile.h"
#include "datamoduledatabase.h"
#include "faultyvfs.h"
#include "globals.h"
#include "globalsfixture.h"
#include "messages.h"
#include "scripteddialogs.h"
#include "settableglobals.h"
#include "standin.h"
#include "table.h"
#include "tdm.h"
#include "uitexts.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <sqlite3.h>

namespace {

// Rows of the two-sample fixture: samples 1 and 2, measurements 1, 2 (sample 1) and
// 3, 4 (sample 2), each with its points and companions.
const char *const twoSamples = R"(
INSERT INTO skalen (MainID, SkalaID, Beurteilung, Sollwert) VALUES (1, 'P-1', '2', 5), (2, 'P-2', '9', NULL);
INSERT INTO StatMat (Lnr, MainID, MessungNr) VALUES (1, 1, 1), (2, 1, 2), (3, 2, 1), (4, 2, 2);
INSERT INTO MArtSkal (MainID) VALUES (1), (2);
INSERT INTO StatAll (MainID) VALUES (1), (2);
INSERT INTO Balken (MainID) VALUES (1), (2);
INSERT INTO UrteilTxt (Code, Text) VALUES (1, 'i.O.'), (2, 'n.i.O.');
INSERT INTO Bezeichnung (Code, name) VALUES (5, 'Schraube');
)";

// Dependents of each measurement: table and rows per measurement.
const std::pair<const char *, int> perMeasurement[] = {
    {"werte", 3}, {"werte2", 2}, {"WerteStat", 1}, {"MessArtStatMat", 1}};

// An SQLite database that some other program made.
bool createForeignDatabase(const QString &path)
{
    // The file is made with SQLite directly rather than through Database, so it holds a table
    // named skalen with a single column x and none of the rest of the schema. Because of the `&&`,
    // the statement runs only if the open succeeded.
    sqlite3 *db = nullptr;
    const bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, "CREATE TABLE skalen (x); INSERT INTO skalen VALUES (1);", nullptr, nullptr, nullptr)
            == SQLITE_OK;
    // sqlite3_close is called even when the open failed, because sqlite3_open may still hand back
    // a handle that has to be released; closing a null handle does nothing.
    sqlite3_close(db);
    return ok;
}

// A foreign database with a journal beside it, as a program leaves it when it dies in the
// middle of a write: the files are copied to `path` while the writer still holds them.
// "journal" leaves a hot rollback journal, "wal" a WAL with unmerged pages.
bool createForeignDatabaseWithJournal(const QString &path, const QString &mode)
{
    // The writer works on a separate file. Only the copies end up at `path`, so the program later
    // finds a mid-write state with no live process holding it.
    const QString work = path + QStringLiteral(".writer");
    sqlite3 *db = nullptr;
    // The "journal" case runs in the ordinary "delete" journal mode, where an open write
    // transaction keeps a rollback journal beside the file.
    const QByteArray journal = mode == QLatin1String("wal") ? "wal" : "delete";
    // cache_size=2 makes SQLite spill dirty pages into the main file before commit, so the main
    // file is already changed and the journal is needed to restore it. The 2000 rows of 100-byte
    // blobs span far more than two pages.
    const QByteArray sql = "PRAGMA journal_mode=" + journal + "; PRAGMA cache_size=2;"
                           "CREATE TABLE t (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 2000) INSERT INTO t SELECT randomblob(100) FROM n;";
    // Each later step runs only if every earlier one succeeded.
    bool ok = sqlite3_open(work.toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // BEGIN is never committed, and every row grows from 100 to 150 bytes. The copies therefore
    // catch a hot journal that holds the original pages.
    if (ok && mode == QLatin1String("journal"))
        ok = sqlite3_exec(db, "BEGIN; UPDATE t SET x = randomblob(150);", nullptr, nullptr, nullptr) == SQLITE_OK;
    else if (ok)
        ok = sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; UPDATE t SET x = randomblob(150);", nullptr, nullptr,
                          nullptr) == SQLITE_OK;
    // Builds SQLite's side-file suffix: "-wal" in WAL mode, "-journal" otherwise.
    const QString side = QStringLiteral("-") + QString::fromLatin1(mode == QLatin1String("wal") ? "wal" : "journal");
    // The copies are taken while `db` is still open, so they keep the unfinished state.
    // QFile::copy fails if the destination already exists.
    ok = ok && QFile::copy(work, path) && QFile::copy(work + side, path + side);
    // Closing only after copying lets the writer's own files settle without touching the copies.
    sqlite3_close(db);
    return ok;
}

// Hashes the contents of all `paths` in order as one stream. Any unreadable file gives an empty
// result, which callers check for to catch a missing side file.
QByteArray sha256Of(const QStringList &paths)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        hash.addData(file.readAll());
    }
    return hash.result();
}

// One row count to compare in cascades. `where` is spliced unquoted into the SQL, while the table
// name is quoted.
struct Count {
    QString table;
    QString where;
};

} // namespace

class TestTdm : public GlobalsFixture
{
    Q_OBJECT

protected:
    // Each test gets a fresh temporary folder as AppDir. NoDatabase is reset to false so that each
    // test can see whether starting up sets it.
    void initTest() override
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        globals::AppDir = m_dir->path();
        globals::NoDatabase = globals::FlagFalse;
        globals::LangNo = globals::LangGerman;
        settable::DictText.fill(QStringLiteral(" "));
        // openPaths expects this text right after the no-database text in the information dialog.
        setUiText(TextSlot::DatabaseOpenFailed, QStringLiteral("Fehler beim Öffnen."));
        // The tests create their database here, and this is the file that DataModuleCreate opens
        // under AppDir.
        m_dbPath = QDir(m_dir->path()).filePath(QStringLiteral("Data/standard.abs"));
    }

    void cleanupTest() override
    {
        // Deleting the QTemporaryDir removes the folder and everything in it, including a
        // read-only database.
        m_dir.reset();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_dbPath;

    // Creates the working database from the schema and runs `sql` on it.
    void createDatabase(const QString &sql = QString())
    {
        // The Data folder is made first, because databasefile::create is given only the file path.
        QVERIFY(QDir().mkpath(QFileInfo(m_dbPath).absolutePath()));
        // create returns an error text on failure and nothing on success.
        const std::optional<QString> error = databasefile::create(m_dbPath);
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
        Database db;
        QVERIFY2(db.open(m_dbPath), qPrintable(db.lastError()));
        // ActiveUserCode 7 is the operator code newRowDefaults expects. The first TEXTE row holds
        // the German captions and the second the English ones, which getLabels reads. In GERLIST,
        // codes 4 ('M') and 5 ('x') are the rows the device-list tests expect to be filtered out.
        const QString seed = QStringLiteral(
            "INSERT INTO SetUpSt (ActiveUserCode) VALUES (7);"
            "INSERT INTO TEXTE (Feld1, Feld9, Feld16) VALUES ('Probe', 'Benennung', 'U-Tol');"
            "INSERT INTO TEXTE (Feld1, Feld9, Feld16) VALUES ('Sample', 'Name', 'L-tol');"
            "INSERT INTO GERLIST (Code, Geraettext, Type) VALUES (1, 'A', 'K'), (2, 'B', 'k'), (3, 'C', 'X'), "
            "(4, 'D', 'M'), (5, 'E', 'x');")
            + sql;
        // Splitting on ';' means no statement may contain a semicolon inside a literal. The
        // trimmed check drops pieces that are only whitespace, such as the newline left after the
        // last statement of twoSamples.
        for (const QString &statement : seed.split(u';', Qt::SkipEmptyParts))
            if (!statement.trimmed().isEmpty())
                QVERIFY2(db.execute(statement), qPrintable(db.lastError()));
    }

    // Adds seven dependent rows per measurement (3 werte, 2 werte2, 1 WerteStat, 1
    // MessArtStatMat), which makes 28 rows across measurements 1 to 4.
    void createTwoSamples()
    {
        QString sql = QString::fromLatin1(twoSamples);
        for (int lnr = 1; lnr <= 4; ++lnr) {
            // Measurement numbers follow the fixture: Lnr 1 and 2 belong to sample 1, and Lnr 3
            // and 4 to sample 2.
            const int mainId = lnr <= 2 ? 1 : 2;
            for (const auto &[table, rows] : perMeasurement)
                for (int i = 0; i < rows; ++i)
                    sql += QStringLiteral("INSERT INTO %1 (MainID, LnrStatMat) VALUES (%2, %3);")
                               .arg(QString::fromLatin1(table))
                               .arg(mainId)
                               .arg(lnr);
        }
        createDatabase(sql);
    }

    int count(TDM &dm, const Count &c)
    {
        // Counts through the data module's own connection, so it sees exactly what the module left
        // behind, including after a rolled-back delete.
        return dm.a5.queryValue(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(schema::quoted(c.table), c.where))
            .toInt();
    }

private slots:
    // textLanguage is the language number passed to NoDatabaseText. Language 3 in the settings
    // file gives the English text (2), and only a missing file gives a warning instead of an
    // information.
    void openPaths_data()
    {
        QTest::addColumn<QString>("file");       // what lies at the database path
        QTest::addColumn<QString>("language");   // LastDir/Language in the settings file
        QTest::addColumn<bool>("warning");
        QTest::addColumn<int>("textLanguage");
        QTest::newRow("missing file") << "none" << "1" << true << 1;
        QTest::newRow("missing file, language 3 reads English") << "none" << "3" << true << 2;
        QTest::newRow("corrupt file") << "garbage" << "1" << false << 1;
        QTest::newRow("read-only file") << "read-only" << "1" << false << 1;
        QTest::newRow("database of another program") << "foreign" << "2" << false << 2;
    }
    void openPaths()
    {
        QFETCH(QString, file);
        QFETCH(QString, language);
        QFETCH(bool, warning);
        QFETCH(int, textLanguage);
        // The settings file is written in AppDir with CRLF line ends before start-up, which reads
        // the session language from it.
        QFile ini(QDir(m_dir->path()).filePath(QStringLiteral("userforms.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[LastDir]\r\nLanguage=%1\r\n").arg(language).toUtf8());
        ini.close();
        QVERIFY(QDir().mkpath(QFileInfo(m_dbPath).absolutePath()));
        // 8192 bytes of one repeated byte have no valid SQLite header. The read-only case is a
        // sound schema database with every write permission removed.
        if (file == QLatin1String("garbage")) {
            QFile f(m_dbPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, '\x5a'));
        } else if (file == QLatin1String("read-only")) {
            createDatabase();
            QVERIFY(QFile::setPermissions(m_dbPath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        } else if (file == QLatin1String("foreign")) {
            QVERIFY(createForeignDatabase(m_dbPath));
        }
        // Snapshot of the file's bytes, left empty when no file exists, to prove later that a
        // failed open leaves the file unchanged.
        const QByteArray before = [&] {
            QFile f(m_dbPath);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        ScriptedDialogs dialogs;
        StandIn<TDM> dm{DM};
        dm.DataModuleCreate();
        QVERIFY(globals::isSet(globals::NoDatabase));
        // Exactly one dialog, whatever the cause.
        QCOMPARE(dialogs.shown.size(), 1);
        const QString noDatabase = globals::NoDatabaseText(textLanguage);
        // A missing file gets only the no-database text as a warning. Every other failure gets an
        // information that starts with that text, two spaces and the open-failed text, followed by
        // details that are not compared.
        if (warning) {
            QCOMPARE(dialogs.shown.front().kind, UserDialogs::Kind::Warning);
            QCOMPARE(dialogs.shown.front().text, noDatabase);
            QVERIFY(!QFile::exists(m_dbPath)); // opening never creates a database
        } else {
            QCOMPARE(dialogs.shown.front().kind, UserDialogs::Kind::Information);
            QVERIFY2(dialogs.shown.front().text.startsWith(noDatabase + QStringLiteral("  ") + uiText(TextSlot::DatabaseOpenFailed)),
                     qPrintable(dialogs.shown.front().text));
            QFile f(m_dbPath);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
        // Whatever the cause, the connection ends up closed and the sample table empty.
        QVERIFY(!dm.a5.isOpen());
        QVERIFY(dm.Table1->isEmpty());
    }

    void foreignFileWithJournalStaysByteIdentical_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("hot rollback journal") << "journal";
        QTest::newRow("WAL") << "wal";
    }
    void foreignFileWithJournalStaysByteIdentical()
    {
        QFETCH(QString, mode);
        QVERIFY(QDir().mkpath(QFileInfo(m_dbPath).absolutePath()));
        QVERIFY(createForeignDatabaseWithJournal(m_dbPath, mode));
        // The side file's name matches the suffix createForeignDatabaseWithJournal copied, e.g.
        // "-wal".
        const QStringList files{m_dbPath, m_dbPath + "-" + mode};
        const QByteArray before = sha256Of(files);
        // An empty hash means one of the two files could not be read.
        QVERIFY(!before.isEmpty());

        ScriptedDialogs dialogs;
        StandIn<TDM> dm{DM};
        dm.DataModuleCreate();
        QVERIFY(globals::isSet(globals::NoDatabase));
        QCOMPARE(dialogs.shown.size(), 1);
        // Told in the session's language (German from the settings file).
        const QString notOurs = msgText(Msg::DatabaseNotOurs).arg(m_dbPath);
        QVERIFY2(dialogs.shown.front().text.contains(notOurs), qPrintable(dialogs.shown.front().text));
        // Equal hashes show that the start-up neither rolled back the hot journal nor checkpointed
        // the WAL.
        QCOMPARE(sha256Of(files), before);
        // An SQLite connection opening a WAL database in the usual locking mode creates a -shm
        // file, so its absence shows the file was never opened as a database.
        QVERIFY(!QFile::exists(m_dbPath + "-shm"));

        // Picking the same file later is refused the same way.
        DataModuleDatabase working(dm);
        // The same refusal holds when a file is picked after start-up. A false Result carries the
        // message in error().
        const Result<void> refused = working.openWorking(m_dbPath);
        QVERIFY(!refused);
        QVERIFY(refused.error().contains(notOurs));
        QCOMPARE(sha256Of(files), before);
    }

    // A damaged file opens (its header is intact) without waiting for the check, which runs
    // beside the program; its verdict is told once, naming the file and what to do.
    void damagedFileIsToldOnceAfterTheStart()
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_dbPath).absolutePath()));
        QVERIFY(damageddatabase::create(m_dbPath));
        QVERIFY(damageddatabase::damage(m_dbPath));
        ScriptedDialogs dialogs;
        StandIn<TDM> dm{DM};
        dm.DataModuleCreate();
        // The damaged file still opens, so NoDatabase stays unset and no dialog appears at once.
        QVERIFY(!globals::isSet(globals::NoDatabase));
        QVERIFY(dialogs.shown.isEmpty());
        // Polls the event loop for up to 20 s until the background check reports.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.shown.size(), 1, 20000);
        const QString damaged = databaseerror::sentence(databaseerror::Kind::Damaged, m_dbPath);
        QVERIFY2(dialogs.shown.front().text.startsWith(damaged), qPrintable(dialogs.shown.front().text));
        QVERIFY(dm.a5.isDamaged());
        // The extra wait gives a second report time to appear, so that the count proves the
        // verdict is told only once.
        QTest::qWait(100);
        QCOMPARE(dialogs.shown.size(), 1);
    }

    // A file that cannot be written at all (here a full disk) opens and is told once at the
    // start, naming the file and the reason; a sound one starts without a word.
    void unwritableFileIsToldAtTheStart_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("full disk") << true;
        QTest::newRow("room on the disk") << false;
    }
    void unwritableFileIsToldAtTheStart()
    {
        QFETCH(bool, full);
        createDatabase();
        FaultyVfs disk;
        // ENOSPC is the errno for a full disk. It is armed before start-up so that the data
        // module's first write meets it.
        if (full)
            disk.arm(ENOSPC);
        ScriptedDialogs dialogs;
        StandIn<TDM> dm{DM};
        dm.DataModuleCreate();
        QVERIFY(!globals::isSet(globals::NoDatabase));
        // Waiting lets any queued report arrive before counting, so the sound file's zero is
        // meaningful.
        QTest::qWait(100);
        QCOMPARE(dialogs.shown.size(), full ? 1 : 0);
        if (full) {
            const QString told = databaseerror::sentence(databaseerror::Kind::DiskFull, m_dbPath);
            QVERIFY2(dialogs.shown.front().text.startsWith(told), qPrintable(dialogs.shown.front().text));
        }
    }

    void folderIsReportedAsFolder()
    {
        // A folder is created at the database path itself.
        QVERIFY(QDir().mkpath(m_dbPath));
        ScriptedDialogs dialogs;
        StandIn<TDM> dm{DM};
        dm.DataModuleCreate();
        QVERIFY(globals::isSet(globals::NoDatabase));
        QCOMPARE(dialogs.shown.size(), 1);
        const QString folder = msgText(Msg::DatabaseIsFolder).arg(m_dbPath);
        QVERIFY2(dialogs.shown.front().text.contains(folder), qPrintable(dialogs.shown.front().text));
        // The folder message must replace the missing-file message, not come along with it.
        QVERIFY(!dialogs.shown.front().text.contains(msgText(Msg::DatabaseFileMissing).arg(m_dbPath)));
        // The same verdict also comes from the file check and from a bare Database::open, outside
        // the data module.
        QCOMPARE(databasefile::checkFile(m_dbPath).status, databasefile::Status::Folder);
        Database db;
        QVERIFY(!db.open(m_dbPath));
        QVERIFY2(db.lastError().contains(folder), qPrintable(db.lastError()));
    }

    // Started without a database, then a file picked: the device list is filtered too.
    void gerlistFilteredAfterPickingAFile()
    {
        // Starting with no file sets NoDatabase. The file is created only afterwards and opened
        // through DataModuleDatabase.
        ScriptedDialogs dialogs;
        StandIn<TDM> dm{DM};
        dm.DataModuleCreate();
        QVERIFY(globals::isSet(globals::NoDatabase));
        createDatabase();
        DataModuleDatabase working(dm);
        const Result<void> opened = working.openWorking(m_dbPath);
        QVERIFY2(opened, qPrintable(opened.error()));
        QStringList types;
        // Walks every row the device table offers. 'M' and 'x' must be missing, just as when the
        // database is found at start-up.
        for (dm.TGeraet->first(); !dm.TGeraet->atEnd(); dm.TGeraet->next())
            types << dm.TGeraet->asText(QStringLiteral("Type"));
        QCOMPARE(types, (QStringList{"K", "k", "X"}));
    }

    void openCreatesMissingBezeichnungAndMessage()
    {
        // Both tables are dropped after the schema is created, so the module's start-up has to
        // create them again.
        createDatabase(QStringLiteral("DROP TABLE Bezeichnung; DROP TABLE \"Message\";"));
        ScriptedDialogs dialogs;
        StandIn<TDM> dm{DM};
        dm.DataModuleCreate();
        // Recreating the tables is silent. The first shown text is printed only when the check
        // fails.
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.shown.value(0).text));
        QVERIFY(!globals::isSet(globals::NoDatabase));
        const QString tableCount = QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
        QCOMPARE(dm.a5.queryValue(tableCount, {QStringLiteral("Bezeichnung")}).toInt(), 1);
        QCOMPARE(dm.a5.queryValue(tableCount, {QStringLiteral("Message")}).toInt(), 1);
        // After the two tables are added, the schema check of the open handle passes.
        QVERIFY(databasefile::check(dm.a5.handle()).ok());
        // The recreated Message table is usable for writing through the data module.
        QVERIFY(dm.TMessage->append());
        QVERIFY(dm.TMessage->setValue(QStringLiteral("Text"), QStringLiteral("Hallo")));
        QVERIFY(dm.TMessage->post());
        QCOMPARE(dm.TMessage->rowCount(), 1);
    }

    void gerlistOffersOnlyInstrumentTypes()
    {
        createDatabase();
        ScriptedDialogs dialogs;
        StandIn<TDM> dm{DM};
        dm.DataModuleCreate();
        QStringList types;
        for (dm.TGeraet->first(); !dm.TGeraet->atEnd(); dm.TGeraet->next())
            types << dm.TGeraet->asText(QStringLiteral("Type"));
        QCOMPARE(types, (QStringList{"K", "k", "X"}));
        // The whole list stays available to lookups.
        QVERIFY(dm.a5.execute(QStringLiteral("UPDATE SetUpSt SET CodeGeraet = 4")));
        // refresh is needed because the UPDATE went through SQL behind the table's cursor.
        dm.TabSetUp->refresh();
        QCOMPARE(dm.TabSetUp->asText(QStringLiteral("LookGeraet")), QStringLiteral("D"));
    }

    void lookupsOfASample()
    {
        createTwoSamples();
        ScriptedDialogs dialogs;
        StandIn<TDM> dm{DM};
        dm.DataModuleCreate();
        // Sample 1 stores Beurteilung as the text '2' and Sollwert as 5. Both are matched against
        // integer codes in UrteilTxt and Bezeichnung.
        QVERIFY(dm.Table1->locate(QStringLiteral("MainID"), 1));
        QCOMPARE(dm.Table1->asText(QStringLiteral("LookUrteil")), QStringLiteral("n.i.O.")); // text "2" -> code 2
        QCOMPARE(dm.Table1->asText(QStringLiteral("LookBezeichnung")), QStringLiteral("Schraube")); // float 5 -> code 5
        // Sample 2 has Beurteilung '9', which has no UrteilTxt row, and a NULL Sollwert. Both
        // lookups give an empty text.
        QVERIFY(dm.Table1->locate(QStringLiteral("MainID"), 2));
        QCOMPARE(dm.Table1->asText(QStringLiteral("LookUrteil")), QString()); // missing key
        QCOMPARE(dm.Table1->asText(QStringLiteral("LookBezeichnung")), QString()); // null key
        // TStatMat shows only sample 2's measurements (Lnr 3 and 4), with the cursor on the first.
        // Table2's 3 rows match the three werte rows each measurement got.
        QCOMPARE(dm.TStatMat->rowCount(), 2);
        QCOMPARE(dm.TStatMat->asInt(QStringLiteral("Lnr")), 3);
        QCOMPARE(dm.Table2->rowCount(), 3); // points of measurement 3
    }

    // Each failing row aborts at a different step: a per-sample table, a point table of a sample,
    // and a per-measurement table.
    void cascades_data()
    {
        QTest::addColumn<bool>("sample");        // delete the sample, else its first measurement
        QTest::addColumn<QString>("failingTable"); // a trigger makes deletes there fail; "" = none
        QTest::newRow("sample") << true << "";
        QTest::newRow("measurement") << false << "";
        QTest::newRow("sample, failing write rolls back whole") << true << "Balken";
        QTest::newRow("sample, failing point delete rolls back whole") << true << "werte2";
        QTest::newRow("measurement, failing write rolls back whole") << false << "MessArtStatMat";
    }
    void cascades()
    {
        QFETCH(bool, sample);
        QFETCH(QString, failingTable);
        createTwoSamples();
        // The trigger is added through a separate connection before start-up. RAISE(ABORT) makes
        // any delete on that table fail.
        if (!failingTable.isEmpty()) {
            Database db;
            QVERIFY(db.open(m_dbPath));
            QVERIFY(db.execute(QStringLiteral("CREATE TRIGGER fail_delete BEFORE DELETE ON %1 "
                                              "BEGIN SELECT RAISE(ABORT, 'blocked'); END")
                                   .arg(schema::quoted(failingTable))));
        }
        ScriptedDialogs dialogs;
        StandIn<TDM> dm{DM};
        dm.DataModuleCreate();
        // The cursor is placed on sample 1 and its measurement 1, the rows remove() acts on.
        QVERIFY(dm.Table1->locate(QStringLiteral("MainID"), 1));
        QVERIFY(dm.TStatMat->locate(QStringLiteral("Lnr"), 1));

        // What must be gone afterwards, and what must stay untouched.
        std::vector<Count> gone;
        std::vector<Count> kept;
        for (const auto &[table, rows] : perMeasurement) {
            const QString name = QString::fromLatin1(table);
            gone.push_back({name, QStringLiteral("LnrStatMat = 1")});
            (sample ? gone : kept).push_back({name, QStringLiteral("LnrStatMat = 2")});
            kept.push_back({name, QStringLiteral("MainID = 2")});
        }
        gone.push_back({QStringLiteral("StatMat"), QStringLiteral("Lnr = 1")});
        (sample ? gone : kept).push_back({QStringLiteral("StatMat"), QStringLiteral("Lnr = 2")});
        for (const char *perSample : {"skalen", "MArtSkal", "StatAll", "Balken"}) {
            (sample ? gone : kept).push_back({QString::fromLatin1(perSample), QStringLiteral("MainID = 1")});
            kept.push_back({QString::fromLatin1(perSample), QStringLiteral("MainID = 2")});
        }
        kept.push_back({QStringLiteral("StatMat"), QStringLiteral("MainID = 2")});

        // Counts are taken before remove() and keyed by the table followed by the where text.
        std::map<QString, int> before;
        for (const std::vector<Count> *list : {&gone, &kept})
            for (const Count &c : *list)
                before[c.table + c.where] = count(dm, c);

        Table *target = sample ? dm.Table1 : dm.TStatMat;
        // With a trigger present, remove() reports failure.
        const bool removed = target->remove();
        QCOMPARE(removed, failingTable.isEmpty());
        // Success or failure, no transaction may stay open.
        QVERIFY(!dm.a5.inTransaction());
        for (const Count &c : kept)
            QVERIFY2(count(dm, c) == before[c.table + c.where], qPrintable(c.table + u' ' + c.where));
        for (const Count &c : gone) {
            // A failed remove must leave every count unchanged, not just part of them, which shows
            // the whole cascade was rolled back.
            const int expected = removed ? 0 : before[c.table + c.where];
            QVERIFY2(count(dm, c) == expected, qPrintable(c.table + u' ' + c.where));
        }
        // After measurement 1 is gone, the cursor moves on to measurement 2, whose point list has
        // its 3 werte rows.
        if (removed && !sample) {
            QCOMPARE(dm.TStatMat->asInt(QStringLiteral("Lnr")), 2);
            QCOMPARE(dm.Table2->rowCount(), 3);
        }
        // After sample 1 is gone, the cursor rests on sample 2.
        if (removed && sample)
            QCOMPARE(dm.Table1->asInt(QStringLiteral("MainID")), 2);
    }

    void newRowDefaults()
    {
        createTwoSamples();
        ScriptedDialogs dialogs;
        StandIn<TDM> dm{DM};
        dm.DataModuleCreate();
        // The cursor goes to sample 1, so the new measurement takes MainID 1 from it.
        dm.Table1->first();

        QVERIFY(dm.TStatMat->append());
        QCOMPARE(dm.TStatMat->asInt(QStringLiteral("MainID")), 1);
        QCOMPARE(dm.TStatMat->value(QStringLiteral("Datum")).toDate(), QDate::currentDate());
        QVERIFY(!dm.TStatMat->isNull(QStringLiteral("Zeit")));
        QVERIFY(dm.TStatMat->post());

        // The new WerteStat row takes OperatorCode 7 from SetUpSt.ActiveUserCode and links to the
        // measurement just posted through its Lnr.
        QVERIFY(dm.TWerteStat->append());
        QCOMPARE(dm.TWerteStat->asInt(QStringLiteral("OperatorCode")), 7);
        QCOMPARE(dm.TWerteStat->value(QStringLiteral("Datum")).toDate(), QDate::currentDate());
        QVERIFY(!dm.TWerteStat->isNull(QStringLiteral("Zeit")));
        QCOMPARE(dm.TWerteStat->asInt(QStringLiteral("LnrStatMat")), dm.TStatMat->asInt(QStringLiteral("Lnr")));
        QVERIFY(dm.TWerteStat->post());
        // Read back as raw SQL, Datum is stored as ISO text such as "YYYY-MM-DD".
        QCOMPARE(dm.a5.queryValue(QStringLiteral("SELECT Datum FROM WerteStat WHERE OperatorCode = 7")).toString(),
                 QDate::currentDate().toString(Qt::ISODate));

        // Each field listed must be non-null in a new plan and hold the listed number.
        QVERIFY(dm.TabMessArt->append());
        const std::pair<const char *, double> plan[] = {
            {"StartZeit", 0}, {"StartKraft", 0}, {"StartWeg", 0}, {"StopZeit", 10000}, {"StopKraft", 10000},
            {"StopWeg", 10000}, {"MinWerte", 0}, {"MaxWerte", 10000}, {"Num3", 1}, {"Int2", 1}, {"Int3", 0},
            {"MessTakt", 1}, {"Speed", 1}, {"ProzentMax1", 100}, {"ProzentMax2", 100}, {"Num1", 10},
            {"X1kanalCode", 5}, {"Y1kanalCode", 1}, {"XaxTypeCode", 1}, {"XaxScaleCode", 1}};
        for (const auto &[field, value] : plan) {
            QVERIFY2(!dm.TabMessArt->isNull(QString::fromLatin1(field)), field);
            QCOMPARE(dm.TabMessArt->asDouble(QString::fromLatin1(field)), value);
        }
        // KurveNach is 80 characters of '0' with zero-based positions 13, 14 and 17 set to '1'.
        QString options(80, u'0');
        options[13] = options[14] = options[17] = u'1';
        QCOMPARE(dm.TabMessArt->asText(QStringLiteral("KurveNach")), options);
        QVERIFY(dm.TabMessArt->post());
    }

    // The expected captions are the seeded TEXTE rows: Feld1, Feld16 and Feld9 of row 1 in German
    // and row 2 in English.
    void getLabels_data()
    {
        QTest::addColumn<int>("langNo");
        QTest::addColumn<QString>("sampleNumber");
        QTest::addColumn<QString>("lowerTolerance");
        QTest::addColumn<QString>("name");
        QTest::newRow("German") << 1 << "Probe" << "U-Tol" << "Benennung";
        QTest::newRow("English") << 2 << "Sample" << "L-tol" << "Name";
    }
    void getLabels()
    {
        QFETCH(int, langNo);
        createDatabase();
        ScriptedDialogs dialogs;
        StandIn<TDM> dm{DM};
        dm.DataModuleCreate();
        // The language is changed after start-up. The labels must follow the language in effect
        // when GetLabels runs.
        globals::LangNo = langNo;
        // The UI texts differ per language, so the comparisons below show that these captions come
        // from the UI texts rather than from TEXTE.
        setUiText(TextSlot::NumberCaption, langNo == 1 ? QStringLiteral("Nr.") : QStringLiteral("No."));
        setUiText(TextSlot::SensorMaxValueLabel, langNo == 1 ? QStringLiteral("Höchstwert") : QStringLiteral("Max. value"));
        dm.GetLabels();
        QTEST(dm.Table1->label(QStringLiteral("SkalaID")), "sampleNumber");
        QTEST(dm.TabMessArt->label(QStringLiteral("UTolA")), "lowerTolerance");
        QTEST(dm.Table1->label(QStringLiteral("UtolA")), "lowerTolerance");      // as the plan's caption
        QTEST(dm.Table1->label(QStringLiteral("Bezeichnung")), "name");
        QTEST(dm.Table1->label(QStringLiteral("LookBezeichnung")), "name");     // same as Bezeichnung
        QCOMPARE(dm.TStatMat->label(QStringLiteral("MessungNr")), uiText(TextSlot::NumberCaption));
        QCOMPARE(dm.Table2->label(QStringLiteral("LaufendeNr")), uiText(TextSlot::NumberCaption));
        QCOMPARE(dm.TabSensor->label(QStringLiteral("Max. Wert")), uiText(TextSlot::SensorMaxValueLabel));
        // This label stays the plain field name "YScale" in both languages.
        QCOMPARE(dm.TabMArtLog->label(QStringLiteral("LookYScale")), QStringLiteral("YScale"));
    }
};

QTEST_MAIN(TestTdm)
#include "tst_tdm.moc"
