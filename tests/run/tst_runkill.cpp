// Killing the program mid-run: a child process runs an endless cycle run on a database file
// and is killed (SIGKILL) once it has finished a few measurements. Every measurement it
// reported finished keeps all its points and the file passes SQLite's integrity check.
#include "databasefile.h"
#include "datamodulerunstore.h"
#include "killedchild.h"
#include "standin.h"
#include "storingengine.h"
#include "table.h"
#include "tdm.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

constexpr int PointsPerCycle = 50;
const char *const ChildVariable = "VG_RUNKILL_CHILD";

// The child: runs cycles until killed, telling the parent after each stored measurement.
int runChild(const QString &path)
{
    StandIn<TDM> dm{DM};
    if (!dm.a5.open(path) || !dm.OpenAll())
        return 2;
    dm.Table1->first();
    dm.TStatMat->last();
    DataModuleRunStore store(dm, nullptr);
    StoringEngine on(store);
    RunSettings plan = openPlan();
    plan.Num3 = 1e9;
    plan.MaxWerte = PointsPerCycle;
    on.engine.start(plan);
    long long reported = 1;
    while (!on.engine.finished()) {
        on.run(1);
        if (on.engine.cycleNo() != reported) {
            reported = on.engine.cycleNo();
            std::printf("%lld\n", reported - 1);
            std::fflush(stdout);
        }
    }
    return 0;
}

}

class TestRunKill : public QObject
{
    Q_OBJECT

private slots:
    void killedRunKeepsFinishedMeasurements();
};

void TestRunKill::killedRunKeepsFinishedMeasurements()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kill.abs"));
    QVERIFY(!databasefile::create(path));
    {
        Database db;
        QVERIFY(db.open(path));
        QVERIFY(db.execute(QStringLiteral("INSERT INTO SetUpSt (ActiveUserCode) VALUES (1)")));
        QVERIFY(db.execute(QStringLiteral("INSERT INTO skalen (SkalaID) VALUES ('S1')")));
        QVERIFY(db.execute(QStringLiteral("INSERT INTO StatMat (MainID, MessungNr) VALUES (1, 1)")));
        db.close();
    }
    int finished = 0;
    const KilledChild child = killChildWhen(ChildVariable, path, [&](const QByteArray &line) {
        finished = line.toInt();
        return finished >= 3;
    });
    QVERIFY2(finished >= 3, "the child stored no measurements");
    QVERIFY(child.crashed);

    Database db;
    QVERIFY(db.open(path));
    QCOMPARE(db.queryValue(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // The measurements the child reported finished; the one in progress may hold anything.
    const QueryResult done = db.query(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM werte w WHERE w.LnrStatMat = s.Lnr) FROM StatMat s WHERE s.MessungNr <= ?"),
        {finished});
    QVERIFY(done.ok);
    QCOMPARE(int(done.rows.size()), finished);
    for (const auto &row : done.rows)
        QCOMPARE(row.value(0).toInt(), PointsPerCycle);
}

static int runRunKillTests(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString childPath = qEnvironmentVariable(ChildVariable);
    if (!childPath.isEmpty())
        return runChild(childPath);
    TestRunKill test;
    return QTest::qExec(&test, argc, argv);
}
VG_TEST_RUNNER(runRunKillTests)

#include "tst_runkill.moc"
