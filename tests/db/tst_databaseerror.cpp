// Failures of the database reach the user as sentences: what happened, which file, what to
// do, with the engine's words only on a detail line. The engine's codes are grouped by a
// pure function; then each of locked, full disk, read-only, not a database and I/O error
// is forced for real on a database file and its message checked in German and English.
#include "database.h"
#include "databaseerror.h"
#include "databasefile.h"
#include "faultyvfs.h"
#include "filesizelimit.h"
#include "globals.h"
#include "globalsfixture.h"
#include "messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>

namespace {

using databaseerror::Kind;

// The language of a data row, with its language code.
void addLanguageRows(const char *name)
{
    QTest::newRow(qPrintable(QStringLiteral("%1, German").arg(QLatin1String(name)))) << int(globals::LangGerman);
    QTest::newRow(qPrintable(QStringLiteral("%1, English").arg(QLatin1String(name)))) << int(globals::LangEnglish);
}

} // namespace

class TestDatabaseError : public GlobalsFixture
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;

    void initTest() override
    {
        m_path = m_dir.filePath(QStringLiteral("standard.abs"));
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral(".lock")})
            QFile::remove(m_path + suffix);
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // A fresh database of this program at m_path.
    void createDatabase()
    {
        const std::optional<QString> error = databasefile::create(m_path);
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
    }

    // The message is the sentence of `kind` for the file, in the language of the session,
    // and the engine's words (when any) stand only on the detail line below it.
    static void verifySentence(const QString &message, Msg sentence, const QString &path)
    {
        const QStringList lines = message.split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), msgText(sentence).arg(QDir::toNativeSeparators(path)));
        const QString detail = msgText(Msg::EngineDetail).arg(QString());
        for (const QString &line : lines.mid(1))
            QVERIFY2(line.startsWith(detail), qPrintable(line));
    }

private slots:
    void kindOfEngineCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("systemErrno");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("busy") << SQLITE_BUSY << 0 << Kind::Locked;
        QTest::newRow("busy snapshot (extended)") << SQLITE_BUSY_SNAPSHOT << 0 << Kind::Locked;
        QTest::newRow("locked") << SQLITE_LOCKED << 0 << Kind::Locked;
        QTest::newRow("full") << SQLITE_FULL << 0 << Kind::DiskFull;
        QTest::newRow("write error, no space") << SQLITE_IOERR_WRITE << ENOSPC << Kind::DiskFull;
        QTest::newRow("write error, file size limit") << SQLITE_IOERR_WRITE << EFBIG << Kind::DiskFull;
        QTest::newRow("write error, quota") << SQLITE_IOERR_WRITE << EDQUOT << Kind::DiskFull;
        QTest::newRow("write error, failing disk") << SQLITE_IOERR_WRITE << EIO << Kind::IoError;
        QTest::newRow("read error") << SQLITE_IOERR_READ << EIO << Kind::IoError;
        QTest::newRow("read-only") << SQLITE_READONLY << 0 << Kind::ReadOnly;
        QTest::newRow("file moved while open") << SQLITE_READONLY_DBMOVED << 0 << Kind::ReadOnly;
        QTest::newRow("no permission") << SQLITE_PERM << 0 << Kind::ReadOnly;
        QTest::newRow("not a database") << SQLITE_NOTADB << 0 << Kind::NotADatabase;
        QTest::newRow("corrupt") << SQLITE_CORRUPT << 0 << Kind::Damaged;
        QTest::newRow("cannot open") << SQLITE_CANTOPEN << 0 << Kind::CannotOpen;
        QTest::newRow("constraint") << SQLITE_CONSTRAINT_UNIQUE << 0 << Kind::Other;
    }
    void kindOfEngineCodes()
    {
        QFETCH(int, code);
        QFETCH(int, systemErrno);
        QFETCH(Kind, kind);
        QCOMPARE(databaseerror::kindOf(code, systemErrno), kind);
    }

    void sentenceNamesTheFileAndKeepsTheEngineTextApart()
    {
        globals::LangNo = globals::LangGerman;
        const QString text = databaseerror::sentence(Kind::Locked, QStringLiteral("/data/standard.abs"),
                                                     QStringLiteral("database is locked"));
        QCOMPARE(text, QStringLiteral("Die Datenbank \"/data/standard.abs\" wird von einem anderen Programm benutzt "
                                      "und ist gesperrt. Bitte beenden Sie das andere Programm und versuchen Sie es "
                                      "erneut.\nMeldung der Datenbank: database is locked"));
        QCOMPARE(databaseerror::sentence(Kind::Locked, QStringLiteral("/data/standard.abs")),
                 text.section(QLatin1Char('\n'), 0, 0));
    }

    // Another program holds the write lock of the file: opening it is refused.
    void lockedByAnotherConnection_data()
    {
        QTest::addColumn<int>("langNo");
        addLanguageRows("locked");
    }
    void lockedByAnotherConnection()
    {
        QFETCH(int, langNo);
        createDatabase();
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(m_path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

        globals::LangNo = langNo;
        Database db;
        const bool opened = db.open(m_path);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(other);
        QVERIFY(!opened);
        verifySentence(db.lastError(), Msg::DatabaseLocked, m_path);
        QVERIFY(db.lastError().contains(QStringLiteral("database is locked")));
    }

    // The file may grow no further (a file size limit stands in for the full disk): the
    // write fails with the full-disk sentence and the database stays usable.
    void fullDisk_data()
    {
        QTest::addColumn<int>("langNo");
        addLanguageRows("full disk");
    }
    void fullDisk()
    {
        QFETCH(int, langNo);
        createDatabase();
        Database db;
        QVERIFY2(db.open(m_path), qPrintable(db.lastError()));
        QVERIFY(db.execute(QStringLiteral("CREATE TABLE filler (data BLOB)")));
        const qint64 used = QFileInfo(m_path).size() + QFileInfo(m_path + QStringLiteral("-wal")).size();

        globals::LangNo = langNo;
        bool written = false;
        {
            FileSizeLimit limit(rlim_t(used + 64 * 1024));
            written = db.execute(QStringLiteral("INSERT INTO filler VALUES (?)"), {QByteArray(4 * 1024 * 1024, 'x')});
        }
        QVERIFY(!written);
        verifySentence(db.lastError(), Msg::DatabaseDiskFull, m_path);
        QVERIFY(db.execute(QStringLiteral("INSERT INTO filler VALUES (?)"), {QByteArray(16, 'y')}));
    }

    // A write-protected file is refused before the engine could change it (the program
    // checks the permission bits itself, so this holds for root too).
    void readOnly_data()
    {
        QTest::addColumn<int>("langNo");
        addLanguageRows("read-only");
    }
    void readOnly()
    {
        QFETCH(int, langNo);
        createDatabase();
        const QByteArray before = [this] {
            QFile f(m_path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

        globals::LangNo = langNo;
        Database db;
        QVERIFY(!db.open(m_path));
        verifySentence(db.lastError(), Msg::DatabaseFileReadOnly, m_path);
        QFile after(m_path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
    }

    // A file of garbage is no database: the engine says so, and the program's own check of
    // the file header gives the same sentence.
    void notADatabase_data()
    {
        QTest::addColumn<int>("langNo");
        addLanguageRows("not a database");
    }
    void notADatabase()
    {
        QFETCH(int, langNo);
        QFile garbage(m_path);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(8192, '\x5a'));
        garbage.close();
        const QByteArray before = [this] {
            QFile f(m_path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        globals::LangNo = langNo;
        Database db;
        QVERIFY(!db.open(m_path));
        verifySentence(db.lastError(), Msg::DatabaseNotADatabase, m_path);
        const databasefile::CheckResult checked = databasefile::checkOwner(m_path);
        QCOMPARE(checked.status, databasefile::Status::NotADatabase);
        verifySentence(checked.message, Msg::DatabaseNotADatabase, m_path);
        QFile after(m_path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
    }

    // The disk reports an error on writing (at the engine's own file layer, as a failing
    // disk would): the sentence tells an I/O error, not a full disk.
    void ioError_data()
    {
        QTest::addColumn<int>("langNo");
        addLanguageRows("I/O error");
    }
    void ioError()
    {
        QFETCH(int, langNo);
        createDatabase();
        FaultyVfs disk;
        Database db;
        QVERIFY2(db.open(m_path), qPrintable(db.lastError()));
        QVERIFY(db.execute(QStringLiteral("CREATE TABLE filler (data BLOB)")));

        globals::LangNo = langNo;
        disk.arm(EIO);
        QVERIFY(!db.execute(QStringLiteral("INSERT INTO filler VALUES (?)"), {QByteArray(64 * 1024, 'x')}));
        verifySentence(db.lastError(), Msg::DatabaseIoError, m_path);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseError)
#include "tst_databaseerror.moc"
