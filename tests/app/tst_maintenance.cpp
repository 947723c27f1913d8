// Maintenance: reorganise, and delete all measured data (asked twice, plans kept).
#include "damageddatabase.h"
#include "databaseerror.h"
#include "databasemaintenance.h"
#include "frametestdatabase.h"
#include "globalsfixture.h"
#include "loggedontester.h"
#include "reorgdb.h"
#include "scripteddialogs.h"
#include "settableglobals.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>

// Each case gets a new database filled by fillMeasuredData and a logged-on tester; cleanupTest
// drops the tester before the database.
class TestMaintenance : public GlobalsFixture
{
    Q_OBJECT

protected:
    void initTest() override
    {
        // deleteAll and the reorganise cases check AppClosing afterwards, so it starts cleared.
        globals::AppClosing = globals::FlagFalse;
        // Every text is blank except four slots set to "slot N", which lets the cases see which
        // text was asked or shown. Of these, 179, 242 and 244 are compared below.
        settable::DictText.fill(QStringLiteral(" "));
        for (int slot : {179, 180, 242, 244})
            settable::DictText[std::size_t(slot)] = QStringLiteral("slot %1").arg(slot);
        m_db = std::make_unique<FrameTestDatabase>();
        QVERIFY(m_db->createAndOpen());
        fillMeasuredData();
        m_tester = std::make_unique<LoggedOnTester>();
    }
    void cleanupTest() override
    {
        m_tester.reset();
        m_db.reset();
    }

private slots:
    void deleteAll_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("no to the first question") << QList<bool>{false} << false;
        QTest::newRow("yes then no") << QList<bool>{true, false} << false;
        // Deletion needs yes to both questions; a no to either keeps all data.
        QTest::newRow("yes twice") << QList<bool>{true, true} << true;
    }
    void deleteAll()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(bool, deleted);
        ScriptedDialogs dialogs;
        // The scripted answers are used in order, one per question.
        dialogs.answers.append(answers);
        TReorgDB window(*m_db);
        QSignalSpy end(&window, &TReorgDB::programMustEnd);

        // Button2Click starts the deletion of all measured data.
        window.Button2Click();

        // value(0) yields an empty string when no question was asked, so the check fails without
        // reading past the list.
        QCOMPARE(dialogs.questions.value(0), QStringLiteral("slot 179"));
        for (const QString &table : DatabaseMaintenance::measuredDataTables())
            QCOMPARE(m_db->rowCount(table) == 0, deleted);
        // The plan in MessArt and the customer in Kunde keep their single rows in all three cases.
        QCOMPARE(m_db->rowCount(QStringLiteral("MessArt")), 1);
        QCOMPARE(m_db->rowCount(QStringLiteral("Kunde")), 1);
        // A completed deletion ends the program: one programMustEnd signal and AppClosing set.
        QCOMPARE(end.count(), deleted ? 1 : 0);
        QCOMPARE(globals::isSet(globals::AppClosing), deleted);
    }

    void keysAreNotReusedAfterDeleteAll()
    {
        QString error;
        // With S1 and S2 inserted, before is the larger of their MainIDs. A row added after the
        // deletion must get a higher key than that, even though the table is empty.
        const qint64 before = m_db->db().queryValue(QStringLiteral("SELECT MAX(\"MainID\") FROM \"skalen\"")).toLongLong();
        QVERIFY2(DatabaseMaintenance::deleteAllMeasuredData(m_db->db(), error), qPrintable(error));
        QVERIFY(m_db->db().execute(QStringLiteral("INSERT INTO \"skalen\" (\"SkalaID\") VALUES ('new')")));
        QVERIFY(m_db->db().lastInsertId() > before);
    }

    void deleteAllIsAllOrNothing()
    {
        // A table that cannot be emptied in the middle of the list rolls everything back.
        QVERIFY(m_db->db().execute(QStringLiteral(
            "CREATE TRIGGER keep BEFORE DELETE ON \"MArtSkal\" BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        QString error;
        // The deletion reports failure and passes on the trigger's message.
        QVERIFY(!DatabaseMaintenance::deleteAllMeasuredData(m_db->db(), error));
        QVERIFY(error.contains(QStringLiteral("refused")));
        // skalen and werte still hold the 2 and 3 rows fillMeasuredData wrote, so the deletions
        // already done were undone.
        QCOMPARE(m_db->rowCount(QStringLiteral("skalen")), 2);
        QCOMPARE(m_db->rowCount(QStringLiteral("werte")), 3);
    }

    void reorganiseEndsTheProgram()
    {
        ScriptedDialogs dialogs;
        TReorgDB window(*m_db);
        QSignalSpy end(&window, &TReorgDB::programMustEnd);

        // Button1Click starts the reorganisation.
        window.Button1Click();

        QCOMPARE(end.count(), 1);
        // The tables are closed exactly once before the compaction.
        QCOMPARE(m_db->tablesClosed, 1);
        QVERIFY(globals::isSet(globals::AppClosing));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.at(0).text, QStringLiteral("slot 242"));
        QCOMPARE(m_db->rowCount(QStringLiteral("skalen")), 2);
        // The rows survive the reorganisation, and SQLite's integrity check reports "ok".
        QCOMPARE(m_db->db().queryValue(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    void reorganiseErrorIsReported()
    {
        ScriptedDialogs dialogs;
        TReorgDB window(*m_db);
        QSignalSpy end(&window, &TReorgDB::programMustEnd);
        // While the transaction is open the reorganisation fails; the error starts with slot 244,
        // and the program still ends.
        Transaction open = m_db->db().transaction();  // VACUUM cannot run inside a transaction

        window.Button1Click();

        QCOMPARE(end.count(), 1);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.at(0).kind, UserDialogs::Kind::Error);
        QVERIFY(dialogs.shown.at(0).text.startsWith(QStringLiteral("slot 244")));
    }

    // A damaged file: the check comes before the compaction, so the file keeps its bytes; one
    // message says the reorganisation failed with the sentence naming the file.
    void reorganiseOfADamagedFileWritesNothing()
    {
        const QString path = QDir(m_db->folder()).filePath(QStringLiteral("Data/damaged.abs"));
        QVERIFY(damageddatabase::create(path));
        QVERIFY(damageddatabase::damage(path));
        // Opening the damaged file as the working database makes the reorganisation act on it.
        QVERIFY(m_db->openWorking(path).ok());
        const QByteArray before = damageddatabase::fingerprint(path);
        ScriptedDialogs dialogs;
        TReorgDB window(*m_db);

        window.Button1Click();

        QCOMPARE(dialogs.shown.size(), 1);
        const QString shown = dialogs.shown.at(0).text;
        QVERIFY2(shown.startsWith(QStringLiteral("slot 244")), qPrintable(shown));
        QVERIFY2(shown.contains(databaseerror::sentence(databaseerror::Kind::Damaged, path)), qPrintable(shown));
        // The second fingerprint is taken only after closing, so anything written while closing
        // counts in the comparison.
        m_db->db().close();
        QCOMPARE(damageddatabase::fingerprint(path), before);
    }

    void doubleClickOnTheStatusBarShowsDelete()
    {
        TReorgDB window(*m_db);
        window.show();
        // The delete button stays hidden until the status bar is double-clicked.
        QVERIFY(window.Button2->isHidden());
        QTest::mouseDClick(window.StatusBar1, Qt::LeftButton);
        QVERIFY(!window.Button2->isHidden());
    }

private:
    void fillMeasuredData()
    {
        Database &db = m_db->db();
        // Every insert gives the deletion rows to remove, except MessArt and Kunde, which
        // deleteAll expects to keep. The StatMat and werte rows refer to MainID 1.
        const QStringList statements = {
            QStringLiteral("INSERT INTO \"MessArt\" (\"Bezeichnung\") VALUES ('Plan A')"),
            QStringLiteral("INSERT INTO \"Kunde\" (\"Firma\") VALUES ('Kunde A')"),
            QStringLiteral("INSERT INTO \"skalen\" (\"SkalaID\") VALUES ('S1')"),
            QStringLiteral("INSERT INTO \"skalen\" (\"SkalaID\") VALUES ('S2')"),
            QStringLiteral("INSERT INTO \"StatMat\" (\"MainID\", \"MessungNr\") VALUES (1, 1)"),
            QStringLiteral("INSERT INTO \"werte\" (\"MainID\", \"LnrStatMat\", \"LaufendeNr\") VALUES (1, 1, 1), (1, 1, 2), (1, 1, 3)"),
            QStringLiteral("INSERT INTO \"werte2\" (\"MainID\", \"LnrStatMat\") VALUES (1, 1)"),
            QStringLiteral("INSERT INTO \"WerteStat\" (\"MainID\", \"LnrStatMat\") VALUES (1, 1)"),
            QStringLiteral("INSERT INTO \"MessArtStatMat\" (\"MainID\", \"LnrStatMat\") VALUES (1, 1)"),
            QStringLiteral("INSERT INTO \"MArtSkal\" (\"MainID\") VALUES (1)"),
            QStringLiteral("INSERT INTO \"MArtLog\" (\"Bezeichnung\") VALUES ('log')"),
            QStringLiteral("INSERT INTO \"StatAll\" (\"MainID\") VALUES (1)"),
            QStringLiteral("INSERT INTO \"Balken\" (\"MainID\") VALUES (1)"),
        };
        for (const QString &sql : statements)
            QVERIFY2(db.execute(sql), qPrintable(sql + QStringLiteral(": ") + db.lastError()));
    }

    std::unique_ptr<FrameTestDatabase> m_db;
    std::unique_ptr<LoggedOnTester> m_tester;
};

QTEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
