// A run killed (SIGKILL) at several moments, then the program started again: a child process
// runs a measurement on the program's database through the real store, is killed, and the
// start-up finds what it left. Points stored before the kill stay and are evaluated, the
// measurement of a run killed before it had two points is removed, one message says which,
// and the database passes SQLite's integrity check.
#include "databasefile.h"
#include "datamodulerunstore.h"
#include "globals.h"
#include "globalsfixture.h"
#include "killedchild.h"
#include "messages.h"
#include "runmarker.h"
#include "scripteddialogs.h"
#include "settableglobals.h"
#include "standin.h"
#include "startupsequence.h"
#include "storingengine.h"
#include "table.h"
#include "tdm.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

#include <cstdio>

namespace {

// When this variable is set, the process runs as the child, with its value as the Moment number.
const char *const ChildVariable = "VG_INTERRUPTED_RUN_CHILD";
// Relative to the current directory, which initTest points at a fresh temporary directory for each
// test.
const QString DatabasePath = QStringLiteral("Data/standard.abs");

enum class Moment { WaitingForStart, Recording, BetweenCycles };

// StartKraft at 1e9 keeps the run from ever meeting its start criteria, so the WaitingForStart run
// stays waiting until killed.
RunSettings planFor(Moment moment)
{
    RunSettings plan = openPlan();
    plan.MaxWerte = -1;
    if (moment == Moment::WaitingForStart)
        plan.StartKraft = 1e9;
    if (moment == Moment::BetweenCycles) {
        plan.Num3 = 3;
        plan.Int3 = 1000;
        plan.MaxWerte = 50;
    }
    return plan;
}

// The child: runs until killed, one pass a millisecond, and tells the parent what the
// database holds: "points <n>" every 50 passes, "waiting" once the run waits.
int runChild(Moment moment)
{
    // Opens the database the parent prepared, returning 2 if that fails. It selects the first
    // sample and the last measurement, so the run stores under them through the real store.
    StandIn<TDM> dm{DM};
    if (!dm.a5.open(QDir::current().absoluteFilePath(DatabasePath)) || !dm.OpenAll())
        return 2;
    dm.Table1->first();
    dm.TStatMat->last();
    DataModuleRunStore store(dm, nullptr);
    StoringEngine on(store);
    on.engine.start(planFor(moment));
    // Each pass advances the engine one step and sleeps 1 ms; only every fiftieth pass reports.
    for (long long pass = 1; !on.engine.finished(); ++pass) {
        on.run(1);
        QThread::msleep(1);
        if (pass % 50 != 0)
            continue;
        // In the WaitingForStart case, "waiting" is reported from pass 100 on even if the engine's
        // state says otherwise; at pass 50 that run still reports its point count.
        const bool waiting = on.engine.state() == RunEngine::State::Waiting
            || (moment == Moment::WaitingForStart && pass >= 100);
        if (waiting)
            std::printf("waiting\n");
        else
            std::printf("points %d\n", dm.a5.queryValue(QStringLiteral("SELECT COUNT(*) FROM werte")).toInt());
        // Flushed at once, because SIGKILL drops anything still buffered and the parent decides
        // when to kill from these lines.
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

class TestInterruptedRun : public GlobalsFixture
{
    Q_OBJECT

protected:
    // Gives each test its own working directory containing the Data folder, so DatabasePath
    // resolves inside it. It fills DictText with " " and installs scripted dialogs that record the
    // messages the start-up shows.
    void initTest() override
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        QDir().mkpath(QStringLiteral("Data"));
        globals::NoDatabase = globals::FlagFalse;
        settable::DictText.fill(QStringLiteral(" "));
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }

    // Releases the start-up and the dialogs, then leaves the temporary directory before deleting
    // it.
    void cleanupTest() override
    {
        m_startup.reset();
        m_dialogs.reset();
        QDir::setCurrent(QDir::tempPath());
        m_dir.reset();
    }

private slots:
    // "finished" marks the one case whose stored points are kept and evaluated; in the other two
    // the interrupted measurement is removed.
    void killedRunIsSettledAtTheNextStart_data()
    {
        QTest::addColumn<int>("moment");
        QTest::addColumn<bool>("finished");
        QTest::newRow("waiting for the start criteria") << int(Moment::WaitingForStart) << false;
        QTest::newRow("recording a curve") << int(Moment::Recording) << true;
        QTest::newRow("waiting between cycles") << int(Moment::BetweenCycles) << false;
    }

    void killedRunIsSettledAtTheNextStart()
    {
        QFETCH(int, moment);
        QFETCH(bool, finished);
        // Creates the file, then seeds a tester, a plan, sample S7 and measurement 1; the block
        // ends db's lifetime before the child opens the file.
        QVERIFY(!databasefile::create(QDir::current().absoluteFilePath(DatabasePath)));
        {
            Database db;
            QVERIFY(db.open(QDir::current().absoluteFilePath(DatabasePath)));
            for (const char *sql : {"INSERT INTO SetUpSt (ActiveUserCode) VALUES (1)",
                                    "INSERT INTO MessArt (Code, Bezeichnung, Reihen) VALUES (1, 'Plan', 1)",
                                    "INSERT INTO skalen (SkalaID, MessArtCode) VALUES ('S7', 1)",
                                    "INSERT INTO StatMat (MainID, MessungNr) VALUES (1, 1)"})
                QVERIFY2(db.execute(QString::fromLatin1(sql)), sql);
        }

        int stored = -1;
        bool waiting = false;
        // Called for each line the child prints; returning true kills it. That happens once it
        // reports waiting or at least 300 stored points.
        const KilledChild child = killChildWhen(ChildVariable, QString::number(moment), [&](const QByteArray &line) {
            waiting = line == "waiting";
            if (line.startsWith("points "))
                stored = line.mid(7).toInt();
            return waiting || stored >= 300;
        });
        QVERIFY2(waiting || stored >= 300, "the child did not get there");
        QVERIFY(child.crashed);
        // The killed child left its run marker behind; the start-up must find it and then remove
        // it.
        QVERIFY(RunMarker(QDir::current().absoluteFilePath(DatabasePath)).exists());

        m_startup = std::make_unique<StartupSequence>();
        m_startup->createAll();

        QCOMPARE(DM->a5.queryValue(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QVERIFY(!RunMarker(DM->a5.path()).exists());
        QCOMPARE(m_dialogs->shown.size(), 1);
        // Between cycles the interrupted measurement is the second one, since the first cycle's
        // measurement was completed; in the other cases it is measurement 1.
        const QString number = moment == int(Moment::BetweenCycles) ? QStringLiteral("2") : QStringLiteral("1");
        if (!finished) {
            QCOMPARE(m_dialogs->shown.front().text, msgText(Msg::InterruptedRunRemoved).arg(number, "S7"));
            // Between cycles the first cycle's measurement stays as its run finished it.
            QCOMPARE(DM->a5.queryValue(QStringLiteral("SELECT COUNT(*) FROM StatMat")).toInt(),
                     moment == int(Moment::BetweenCycles) ? 1 : 0);
            return;
        }
        const int kept = DM->a5.queryValue(QStringLiteral("SELECT COUNT(*) FROM werte")).toInt();
        // The count may exceed the last report, because points stored after that report and before
        // the kill are also kept.
        QVERIFY2(kept >= stored, qPrintable(QStringLiteral("%1 < %2").arg(kept).arg(stored)));
        QCOMPARE(m_dialogs->shown.front().text, msgText(Msg::InterruptedRunFinished).arg(number, "S7").arg(kept));
        // The kept measurement is completed: its Anzahl equals the stored points, it gets a date,
        // and one MessArtStatMat row is written.
        QCOMPARE(DM->a5.queryValue(QStringLiteral("SELECT Anzahl FROM StatMat")).toInt(), kept);
        QCOMPARE(DM->a5.queryValue(QStringLiteral("SELECT COUNT(*) FROM StatMat WHERE Datum IS NOT NULL")).toInt(), 1);
        QCOMPARE(DM->a5.queryValue(QStringLiteral("SELECT COUNT(*) FROM MessArtStatMat")).toInt(), 1);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<StartupSequence> m_startup;
};

// One executable plays both roles. Started with the variable set, it runs the child; otherwise it
// runs the tests, which start that child.
static int runInterruptedRunTests(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QByteArray moment = qgetenv(ChildVariable);
    if (!moment.isEmpty())
        return runChild(Moment(moment.toInt()));
    TestInterruptedRun test;
    return QTest::qExec(&test, argc, argv);
}
VG_TEST_RUNNER(runInterruptedRunTests)

#include "tst_interruptedrun.moc"
