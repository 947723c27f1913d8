// A damaged database file (pages of `werte` overwritten, header intact) is noticed by the
// check that runs beside the program after the start, by the maintenance check, and by any
// statement that meets a damaged page; each time the user's sentence names the file and says
// what to do, the damage is told once, and nothing more is written into the file.
#include "database.h"
#include "databaseerror.h"
#include "damageddatabase.h"
#include "globalsfixture.h"
#include "toldfaults.h"
#include "transaction.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestDamagedDatabase : public GlobalsFixture
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    QStringList m_told;

    void initTest() override
    {
        toldfaults::reset();
        m_told.clear();
        m_path = m_dir.filePath(QStringLiteral("damaged-%1.abs").arg(m_counter++));
    }

    // Opens m_path (created, and damaged when `damaged`) with the handler that records what
    // would be told.
    bool openFixture(Database &db, bool damaged)
    {
        if (!damageddatabase::create(m_path) || (damaged && !damageddatabase::damage(m_path)))
            return false;
        db.setDamagedHandler([this](const QString &sentence) { m_told.append(sentence); });
        return db.open(m_path);
    }

    QString damagedSentence() const
    {
        return databaseerror::sentence(databaseerror::Kind::Damaged, QFileInfo(m_path).absoluteFilePath());
    }

    // Appends one curve point; what the run does with every point it records.
    static bool writePoint(Database &db)
    {
        return db.execute(QStringLiteral("INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) "
                                         "VALUES (2, 2, 1, 0.5, 12.5)"));
    }

    // While the check runs the journal is not copied into the file; afterwards it is again.
    static bool checkEnded(Database &db)
    {
        return db.queryValue(QStringLiteral("PRAGMA wal_autocheckpoint")).toInt() > 0;
    }

    int m_counter = 0;

private slots:
    void backgroundCheckFindsTheDamageAndToldOnce()
    {
        Database db;
        QVERIFY(openFixture(db, true));
        db.startBackgroundCheck();
        QVERIFY(!db.isDamaged());
        QTRY_COMPARE_WITH_TIMEOUT(m_told.size(), 1, 20000);
        QVERIFY(db.isDamaged());
        QVERIFY2(m_told.first().startsWith(damagedSentence()), qPrintable(m_told.first()));

        // Nothing more goes into the file: the write is refused with the same sentence, which
        // is not told again, and the close leaves the file as it was.
        const QByteArray before = damageddatabase::fingerprint(m_path);
        QVERIFY(!writePoint(db));
        QVERIFY(db.lastError().startsWith(damagedSentence()));
        QVERIFY(!db.flush());
        db.close();
        QCOMPARE(damageddatabase::fingerprint(m_path), before);
        QCOMPARE(m_told.size(), 1);
    }

    void backgroundCheckOfASoundFileLeavesItWorking()
    {
        Database db;
        QVERIFY(openFixture(db, false));
        db.startBackgroundCheck();
        // Written while the check runs: it stays in the journal, and the check stays sound.
        QVERIFY(writePoint(db));
        QTRY_VERIFY_WITH_TIMEOUT(checkEnded(db), 20000);
        QVERIFY(!db.isDamaged());
        QVERIFY(m_told.isEmpty());
        QVERIFY(writePoint(db));
        QVERIFY(db.flush());
        QCOMPARE(db.queryValue(QStringLiteral("SELECT COUNT(*) FROM werte WHERE MainID = 2")).toInt(), 2);
    }

    // Closing while the check runs ends it at once and tells nothing.
    void closeCancelsTheCheck()
    {
        Database db;
        QVERIFY(openFixture(db, true));
        db.startBackgroundCheck();
        db.close();
        QTest::qWait(50);
        QVERIFY(m_told.isEmpty());
    }

    // A write that meets a damaged page ends in the damaged sentence; later writes are
    // refused without telling it again, and the file keeps its bytes.
    void writeMeetingADamagedPage()
    {
        Database db;
        QVERIFY(openFixture(db, true));
        const QByteArray before = damageddatabase::fingerprint(m_path);
        {
            Transaction transaction = db.transaction();
            QVERIFY(transaction.isActive());
            QVERIFY(!writePoint(db));
            QVERIFY(!transaction.commit());
        }
        QVERIFY(db.isDamaged());
        QVERIFY2(db.lastError().startsWith(damagedSentence()), qPrintable(db.lastError()));
        QCOMPARE(m_told.size(), 1);
        QVERIFY(!writePoint(db));
        QVERIFY(!db.execute(QStringLiteral("UPDATE skalen SET Bemerk = 'x'")));
        QCOMPARE(m_told.size(), 1);
        db.close();
        QCOMPARE(damageddatabase::fingerprint(m_path), before);
    }

    // A read that meets a damaged page is told the same way.
    void readMeetingADamagedPage()
    {
        Database db;
        QVERIFY(openFixture(db, true));
        QVERIFY(!db.query(QStringLiteral("SELECT SUM(Haerte) FROM werte")).ok);
        QVERIFY(db.isDamaged());
        QCOMPARE(m_told.size(), 1);
        QVERIFY(m_told.first().startsWith(damagedSentence()));
    }

    // The shown messages: the first that carries the damage is shown, a later one that only
    // repeats it is not; other messages are shown as ever.
    void damageIsShownOnce()
    {
        Database db;
        QVERIFY(openFixture(db, true));
        QVERIFY(!writePoint(db));
        const QString first = db.lastError();
        QVERIFY(toldfaults::toBeShown(QStringLiteral("Die Messung wurde beendet.\n") + first));
        QVERIFY(!toldfaults::toBeShown(first));
        QVERIFY(toldfaults::toBeShown(QStringLiteral("Another message")));
    }
};

QTEST_MAIN(TestDamagedDatabase)
#include "tst_damageddatabase.moc"
