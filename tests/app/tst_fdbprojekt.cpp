// Picking the working database file and copying the database.
#include "fdbprojekt.h"
#include "frametestdatabase.h"
#include "globalsfixture.h"
#include "inifile.h"
#include "scripteddialogs.h"
#include "settableglobals.h"
#include "userformssettings.h"

#include <QSignalSpy>

class TestFDBProjekt : public GlobalsFixture
{
    Q_OBJECT

protected:
    // Both flags are reset for every test so that a closing or missing-database state left by one
    // test cannot leak into the next. The working database gets two Kunde rows, A and B, so a
    // later count of 2 shows the data was left untouched. Writing DatabaseFile to the settings
    // makes dataDir() start out equal to that path.
    void initTest() override
    {
        globals::AppClosing = globals::FlagFalse;
        globals::NoDatabase = globals::FlagFalse;
        settable::DictText.fill(QStringLiteral(" "));
        m_db = std::make_unique<FrameTestDatabase>();
        QVERIFY(m_db->createAndOpen());
        QVERIFY(m_db->db().execute(QStringLiteral("INSERT INTO \"Kunde\" (\"Firma\") VALUES ('A'), ('B')")));
        globals::DatabaseFile = m_db->db().path();
        QVERIFY(userforms::writeDatabaseFile());
        m_project = std::make_unique<TFDBProjekt>();
        m_project->setWorkingDatabase(m_db.get());
    }

    void cleanupTest() override
    {
        m_project.reset();
        m_db.reset();
    }

private slots:
    // The copy target is queued as the next file choice. The test expects one databaseChanged
    // signal; the database, the global and the settings all pointing at the target; both rows and
    // every schema table carried over; no .partial file left behind; and no dialog.
    void copyGivesEqualContentAndKeepsTheOldFile()
    {
        ScriptedDialogs dialogs;
        const QString old = m_db->db().path();
        const QString target = QDir(m_db->folder()).filePath(QStringLiteral("copy.abs"));
        dialogs.fileChoices.enqueue(target);
        QSignalSpy changed(m_project.get(), &TFDBProjekt::databaseChanged);

        QVERIFY(m_project->copyDatabase());

        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_db->db().path(), target);
        QCOMPARE(globals::DatabaseFile, target);
        QCOMPARE(dataDir(), target);
        QCOMPARE(m_db->rowCount(QStringLiteral("Kunde")), 2);
        // Tables whose names start with sqlite_ are SQLite's internal ones and are left out, so
        // only the schema's own tables are counted.
        QCOMPARE(m_db->db().queryValue(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")).toInt(), 43);
        QVERIFY(!globals::isSet(globals::AppClosing));
        QVERIFY(!QFile::exists(target + QStringLiteral(".partial")));
        QVERIFY(dialogs.shown.isEmpty());

        Database previous;
        // The working connection is closed first, so the old file is then read by a connection of
        // its own and must still hold both rows.
        m_db->db().close();
        QVERIFY(previous.open(old));
        QCOMPARE(previous.queryValue(QStringLiteral("SELECT COUNT(*) FROM \"Kunde\"")).toInt(), 2);
    }

    // Choosing the file already in use must give one error, and tablesClosed staying 0 shows the
    // refusal comes before any table is closed.
    void copyOntoItselfIsRefused()
    {
        ScriptedDialogs dialogs;
        const QString old = m_db->db().path();
        dialogs.fileChoices.enqueue(old);

        QVERIFY(!m_project->copyDatabase());

        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.at(0).kind, UserDialogs::Kind::Error);
        QCOMPARE(m_db->tablesClosed, 0);
        QCOMPARE(m_db->db().path(), old);
        QCOMPARE(m_db->rowCount(QStringLiteral("Kunde")), 2);
    }

    // The target lies in folders that do not exist, so the copy fails. The old database must stay
    // open and stay recorded in the global and the settings, and neither the target nor its
    // .partial file may exist afterwards.
    void failingCopyKeepsTheOldDatabase()
    {
        ScriptedDialogs dialogs;
        const QString old = m_db->db().path();
        const QString target = QDir(m_db->folder()).filePath(QStringLiteral("missing/folder/copy.abs"));
        dialogs.fileChoices.enqueue(target);

        QVERIFY(!m_project->copyDatabase());

        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.at(0).kind, UserDialogs::Kind::Error);
        QVERIFY(m_db->database());
        QCOMPARE(m_db->db().path(), old);
        QCOMPARE(globals::DatabaseFile, old);
        QCOMPARE(dataDir(), old);
        QVERIFY(!QFile::exists(target));
        QVERIFY(!QFile::exists(target + QStringLiteral(".partial")));
        QVERIFY(!globals::isSet(globals::AppClosing));
        QCOMPARE(m_db->rowCount(QStringLiteral("Kunde")), 2);
    }

    // No file choice is queued, so the pick yields nothing; nothing is closed and no message is
    // shown.
    void cancelledCopyDoesNothing()
    {
        ScriptedDialogs dialogs;
        QVERIFY(!m_project->copyDatabase());
        QCOMPARE(m_db->tablesClosed, 0);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // NoDatabase is set beforehand so that a successful open can be seen to clear it.
    void validPickOpensItAndClearsNoDatabase()
    {
        ScriptedDialogs dialogs;
        const QString other = m_db->createFile(QStringLiteral("other.abs"));
        dialogs.fileChoices.enqueue(other);
        globals::NoDatabase = globals::FlagTrue;
        QSignalSpy changed(m_project.get(), &TFDBProjekt::databaseChanged);

        QVERIFY(m_project->openDatabase());

        QCOMPARE(m_db->db().path(), other);
        QCOMPARE(globals::DatabaseFile, other);
        QCOMPARE(dataDir(), other);
        QVERIFY(!globals::isSet(globals::NoDatabase));
        QCOMPARE(changed.count(), 1);
    }

    // Two unusable files are tried: a text file and a file of zero bytes.
    void unusablePickKeepsTheWorkingDatabase_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not a database") << QByteArray("plain text, no database");
        QTest::newRow("empty file") << QByteArray();
    }
    // Each bad file gives one message, and opened still being 1 together with the unchanged path,
    // settings and row count shows the working database stayed in use.
    void unusablePickKeepsTheWorkingDatabase()
    {
        QFETCH(QByteArray, content);
        ScriptedDialogs dialogs;
        const QString bad = QDir(m_db->folder()).filePath(QStringLiteral("bad.abs"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const QString old = m_db->db().path();
        dialogs.fileChoices.enqueue(bad);

        QVERIFY(!m_project->openDatabase());

        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(m_db->opened, 1);
        QCOMPARE(m_db->db().path(), old);
        QCOMPARE(dataDir(), old);
        QCOMPARE(m_db->rowCount(QStringLiteral("Kunde")), 2);
    }

    void cancelAtStartEndsTheProgram_data()
    {
        QTest::addColumn<int>("langNo");
        QTest::addColumn<QString>("message");
        QTest::newRow("German") << 1 << "Keine Datenbank gefunden.\n\nDas Meßprogramm wird jetzt beendet. Starten Sie bitte neu.";
        QTest::newRow("English") << 2 << "No database found.\n\nProgram will be closed now. Please restart.";
    }
    // Cancelling while NoDatabase is set gives one error whose text follows LangNo (1 German, 2
    // English) and sets AppClosing.
    void cancelAtStartEndsTheProgram()
    {
        QFETCH(int, langNo);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        globals::LangNo = langNo;
        globals::NoDatabase = globals::FlagTrue;

        QVERIFY(!m_project->openDatabase());

        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.at(0).kind, UserDialogs::Kind::Error);
        QCOMPARE(dialogs.shown.at(0).text, message);
        QVERIFY(globals::isSet(globals::AppClosing));
    }

    // Without NoDatabase, the same cancel shows nothing and leaves AppClosing clear.
    void cancelLaterDoesNothing()
    {
        ScriptedDialogs dialogs;
        QVERIFY(!m_project->openDatabase());
        QVERIFY(dialogs.shown.isEmpty());
        QVERIFY(!globals::isSet(globals::AppClosing));
    }

private:
    // Reads LastDir/DataDir from a freshly loaded settings file, which is where the working
    // database's path is recorded.
    static QString dataDir()
    {
        IniFile ini;
        ini.load(userforms::iniPath());
        return ini.readString(QStringLiteral("LastDir"), QStringLiteral("DataDir"));
    }

    std::unique_ptr<FrameTestDatabase> m_db;
    std::unique_ptr<TFDBProjekt> m_project;
};

QTEST_MAIN(TestFDBProjekt)
#include "tst_fdbprojekt.moc"
