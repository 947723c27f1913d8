// The run's store over the data module: a run on fake devices leaves measurements with their
// points, switch rows, date, time and tester in the database; a run without points leaves none.
#include "datamodulefixture.h"
#include "datamodulerunevaluation.h"
#include "session.h"
#include "datamodulerunstore.h"
#include "filesizelimit.h"
#include "messages.h"
#include "planoptions.h"
#include "reserveoptions.h"
#include "runmarker.h"
#include "runrecovery.h"
#include "storingengine.h"
#include "table.h"

#include <QFileInfo>
#include <QTest>

#include <optional>

namespace {

struct StoreBench : DataModuleFixture
{
    StoreBench() : DataModuleFixture(QStringLiteral("run.abs"))
    {
        insert(QStringLiteral("SetUpSt"), {{"ActiveUserCode", 3}});
        insert(QStringLiteral("skalen"), {{"SkalaID", "S1"}});
        insert(QStringLiteral("StatMat"), {{"MainID", 1}, {"MessungNr", 1}});
        openAll();
        dm->Table1->first();
        dm->TStatMat->last();
    }

    int count(const QString &sql) { return dm->a5.queryValue(sql).toInt(); }
    RunMarker marker() const { return RunMarker(dm->a5.path()); }
};

}

class TestRunStore : public QObject
{
    Q_OBJECT

private slots:
    void cyclesStoreMeasurements();
    void returnCurveFillsSecondColumns();
    void runWithoutPointsLeavesNoMeasurement();
    void switchChangesWriteRows();
    void finishCorrectsWhenAskedAndKeepsPlanCopy_data();
    void finishCorrectsWhenAskedAndKeepsPlanCopy();
    void firstAndLastRunKeepsTheFirstAndLastCycles_data();
    void firstAndLastRunKeepsTheFirstAndLastCycles();
    void pointsAreStoredWhileRecording_data();
    void pointsAreStoredWhileRecording();
    void pointsAreStoredBeforeTheWayBack();
    void continuedSeriesKeepsItsStoredPoints();
    void fullDiskEndsTheRunKeepingStoredPoints();
    void interruptedRunIsSettledAtStart_data();
    void interruptedRunIsSettledAtStart();
};

void TestRunStore::cyclesStoreMeasurements()
{
    StoreBench db;
    DataModuleRunStore store(*db.dm, nullptr);
    StoringEngine on(store);
    RunSettings plan = openPlan();
    plan.Num3 = 3;
    plan.MaxWerte = 4;
    on.engine.start(plan);
    on.run();
    QVERIFY(on.engine.finished());
    QCOMPARE(db.count("SELECT COUNT(*) FROM StatMat"), 3);
    QCOMPARE(db.count("SELECT COUNT(*) FROM werte"), 12);
    QCOMPARE(db.count("SELECT COUNT(*) FROM StatMat WHERE Datum IS NOT NULL AND Zeit IS NOT NULL AND PrueferCode = 3"), 3);
    QCOMPARE(db.dm->a5.queryValue("SELECT group_concat(MessungNr) FROM StatMat ORDER BY Lnr").toString(), "1,2,3");
    QCOMPARE(db.dm->a5.queryValue("SELECT group_concat(LaufendeNr) FROM werte WHERE LnrStatMat = 2").toString(), "1,2,3,4");
    QCOMPARE(db.count("SELECT COUNT(*) FROM werte WHERE Tiefe2 IS NOT NULL"), 0);
}

void TestRunStore::returnCurveFillsSecondColumns()
{
    StoreBench db;
    DataModuleRunStore store(*db.dm, nullptr);
    StoringEngine on(store);
    RunSettings plan = openPlan();
    plan.KraftModus = runModeOf(3);
    plan.Reihen = 2;
    plan.StopWeg = 3;
    on.instruments.source = [](int, long long k) {
        const double x = k <= 3 ? double(k) : double(6 - k);
        return RunReading{.ok = true, .main = 10 * x, .second = x, .error = {}};
    };
    on.engine.start(plan);
    on.run();
    QCOMPARE(db.dm->a5.queryValue("SELECT group_concat(Haerte2) FROM werte ORDER BY Nummer").toString(),
             "0.0,10.0,20.0");
}

void TestRunStore::runWithoutPointsLeavesNoMeasurement()
{
    StoreBench db;
    DataModuleRunStore store(*db.dm, nullptr);
    StoringEngine on(store);
    RunSettings plan = openPlan();
    plan.StartKraft = 1e6;     // never starts
    on.engine.start(plan);
    for (int i = 0; i < 20; ++i)
        on.engine.step();
    on.engine.stop();
    QVERIFY(on.engine.finished());
    QCOMPARE(db.count("SELECT COUNT(*) FROM StatMat"), 0);
}

void TestRunStore::switchChangesWriteRows()
{
    StoreBench db;
    DataModuleRunStore store(*db.dm, nullptr);
    QVERIFY(store.switchChanged(1.5, 20.0));
    QVERIFY(store.switchChanged(2.5, 30.0));
    QVERIFY(db.dm->TStatMat->post());
    QCOMPARE(db.count("SELECT COUNT(*) FROM werte2 WHERE LnrStatMat = 1"), 2);
    QCOMPARE(db.dm->a5.queryValue("SELECT Ein || '/' || Einx || '/' || Aus || '/' || Ausx FROM StatMat").toString(),
             "20.0/1.5/30.0/2.5");
}

void TestRunStore::finishCorrectsWhenAskedAndKeepsPlanCopy_data()
{
    QTest::addColumn<int>("korrekturYN");
    QTest::addColumn<int>("xSource");
    QTest::addColumn<double>("x2");          // stored X of the point at X 2, Y 20 afterwards
    QTest::newRow("travel from the instrument") << 1 << 2 << 1.8;
    QTest::newRow("travel from the motor") << 1 << 7 << 1.8;
    QTest::newRow("option off") << 0 << 2 << 2.0;
    QTest::newRow("other X source") << 1 << 6 << 2.0;
}

void TestRunStore::finishCorrectsWhenAskedAndKeepsPlanCopy()
{
    QFETCH(int, korrekturYN);
    QFETCH(int, xSource);
    QFETCH(double, x2);
    StoreBench db;
    db.insert(QStringLiteral("MessArt"), {{"Bezeichnung", "Plan"}, {"Reihen", 1}, {"X1kanalCode", xSource}, {"StopKraft", 50.0}});
    QVERIFY(db.dm->a5.execute(QStringLiteral("UPDATE SetUpSt SET Reserve = ?, Korrekturfaktor = 0.01"),
                              {ReserveOptions::withDigit({}, 12, korrekturYN)}));
    db.execute({"INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) VALUES (1, 1, 1, 1, 10), (1, 1, 2, 2, 20)"});
    for (Table *t : {db.dm->TabSetUp, db.dm->TabMessArt, db.dm->TMessArtStatMat})
        t->refresh();
    db.dm->TabMessArt->first();
    DataModuleRunStore store(*db.dm, nullptr);
    store.finishMeasurement(0.0);
    QCOMPARE(db.dm->a5.queryValue("SELECT Tiefe FROM werte WHERE LaufendeNr = 2").toDouble(), x2);
    QCOMPARE(db.count("SELECT COUNT(*) FROM StatMat WHERE Reserve = 1"), x2 < 2.0 ? 1 : 0);
    QCOMPARE(db.dm->a5.queryValue("SELECT StopKraft FROM MessArtStatMat WHERE MainID = 1 AND LnrStatMat = 1").toString(),
             QStringLiteral("50"));
    QCOMPARE(db.count("SELECT COUNT(*) FROM StatMat WHERE Datum IS NOT NULL AND PrueferCode = 3"), 1);
}

// Pruning a first-and-last run (six cycles keeping two at each end) deletes through the
// measurement list's delete, which numbers the rest again: measurements 1..5 without a gap.
// The run follows its own records and prunes by the order they were made, also while the
// list shows the measurements by their maximum: with every cycle's force below the one
// before (the list's order backwards) it leaves cycles 1, 2, 4, 5 and 6, each with its own
// points.
void TestRunStore::firstAndLastRunKeepsTheFirstAndLastCycles_data()
{
    QTest::addColumn<bool>("listedByMaximum");   // judged, the list in the order of maxima
    QTest::addColumn<QString>("keptSql");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("checkSql");
    QTest::addColumn<int>("check");
    QTest::newRow("numbers close up")
        << false << "SELECT group_concat(MessungNr) FROM (SELECT MessungNr FROM StatMat ORDER BY Lnr)" << "1,2,3,4,5"
        << "SELECT COUNT(*) FROM werte WHERE LnrStatMat NOT IN (SELECT Lnr FROM StatMat)" << 0;
    // Cycle c reads 3c-2 .. 3c: its maximum is 1000 - (3c - 2).
    QTest::newRow("counted in the order of making")
        << true << "SELECT group_concat(Max) FROM (SELECT Max FROM StatMat ORDER BY Lnr)"
        << "999.0,996.0,990.0,987.0,984.0"
        << "SELECT COUNT(*) FROM StatMat s WHERE (SELECT MAX(Haerte) FROM werte w WHERE w.LnrStatMat = s.Lnr) = s.Max"
        << 5;
}

void TestRunStore::firstAndLastRunKeepsTheFirstAndLastCycles()
{
    QFETCH(bool, listedByMaximum);
    QFETCH(QString, keptSql);
    QFETCH(QString, kept);
    QFETCH(QString, checkSql);
    QFETCH(int, check);
    StoreBench db;
    std::optional<Session> session;
    std::optional<DataModuleRunEvaluation> evaluation;
    if (listedByMaximum) {
        session.emplace(*db.dm);
        evaluation.emplace(*db.dm, *session);
    }
    DataModuleRunStore store(*db.dm, evaluation ? &*evaluation : nullptr);
    if (listedByMaximum)
        QVERIFY(db.dm->TStatMat->setOrder(QStringLiteral("iKraftMax")));
    StoringEngine on(store);
    if (listedByMaximum) {
        on.instruments.source = [](int, long long k) {
            return RunReading{.ok = true, .main = 1000.0 - double(k), .second = double(k), .error = {}};
        };
    }
    RunSettings plan = openPlan();
    plan.Num3 = 6;
    plan.Int2 = 2;
    plan.set(PlanOptions::Option::SaveEachLast, 1);
    plan.MaxWerte = 3;
    on.engine.start(plan);
    on.run();
    QVERIFY(on.engine.finished());
    QCOMPARE(db.dm->a5.queryValue(keptSql).toString(), kept);
    QCOMPARE(db.count("SELECT COUNT(*) FROM werte"), 15);
    QCOMPARE(db.count(checkSql), check);
}

// While a curve is recorded its points are in the database at most half a second of the
// run's clock late, and the mark names the measurement; the end leaves what a paste of the
// whole curve leaves (the last point dropped on Stop, a return curve beside its forward
// points) and no mark. The hard stop removes what the curve set stored.
void TestRunStore::pointsAreStoredWhileRecording_data()
{
    QTest::addColumn<int>("how");          // 0 Stop, 1 end by count, 2 hard stop
    QTest::addColumn<int>("rowsAtEnd");
    QTest::addColumn<int>("measurementsAtEnd");
    QTest::newRow("Stop drops the last point") << 0 << 29 << 1;
    QTest::newRow("point count ends the curve") << 1 << 40 << 1;
    QTest::newRow("hard stop stores nothing") << 2 << 0 << 0;
}

void TestRunStore::pointsAreStoredWhileRecording()
{
    QFETCH(int, how);
    QFETCH(int, rowsAtEnd);
    QFETCH(int, measurementsAtEnd);
    StoreBench db;
    DataModuleRunStore store(*db.dm, nullptr);
    StoringEngine on(store);
    RunSettings plan = openPlan();
    plan.MaxWerte = how == 1 ? 40 : 1000;
    on.engine.start(plan);
    on.run(29, 100);
    QVERIFY(!on.engine.finished());
    QVERIFY(db.marker().exists());
    QCOMPARE(db.marker().read()->key.lnr, 1);
    const int stored = db.count("SELECT COUNT(*) FROM werte");
    QVERIFY2(stored >= 24 && stored <= 29, qPrintable(QString::number(stored)));
    QCOMPARE(db.dm->a5.queryValue("SELECT group_concat(LaufendeNr) FROM (SELECT LaufendeNr FROM werte ORDER BY Nummer LIMIT 3)")
                 .toString(),
             "1,2,3");
    if (how == 0)
        on.engine.stop();
    else if (how == 2)
        on.engine.hardStop();
    on.run();
    QVERIFY(on.engine.finished());
    QCOMPARE(db.count("SELECT COUNT(*) FROM werte"), rowsAtEnd);
    QCOMPARE(db.count("SELECT COUNT(*) FROM StatMat"), measurementsAtEnd);
    QCOMPARE(db.count("SELECT COUNT(DISTINCT LaufendeNr) FROM werte"), rowsAtEnd);
    QVERIFY(!db.marker().exists());
    QCOMPARE(db.dm->a5.queryValue("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}

// The way back to the reference point takes seconds: every point recorded is stored before
// it begins, so that a crash while the run settles loses nothing recorded.
void TestRunStore::pointsAreStoredBeforeTheWayBack()
{
    StoreBench db;
    DataModuleRunStore store(*db.dm, nullptr);
    StoringEngine on(store);
    RunSettings plan = openPlan();
    plan.KraftModus = RunMode::km1Drive;
    plan.MotorConnected = true;
    plan.set(PlanOptions::Option::AutoZeroBack, 1);
    plan.MaxWerte = 73;     // not a multiple of the points stored each half second
    int storedAtWayBack = -1;
    on.motor.onCommand = [&](const QString &command) {
        if (command == QLatin1String("referenceRun"))
            storedAtWayBack = db.count("SELECT COUNT(*) FROM werte");
    };
    on.engine.start(plan);
    on.run();
    QVERIFY(on.engine.finished());
    QCOMPARE(storedAtWayBack, 73);
    QCOMPARE(db.count("SELECT COUNT(*) FROM werte"), 73);
}

// A continued series adds to the points stored before; a hard stop leaves those.
void TestRunStore::continuedSeriesKeepsItsStoredPoints()
{
    StoreBench db;
    db.execute({"INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) VALUES (1, 1, 1, 1, 10), (1, 1, 2, 2, 20)"});
    DataModuleRunStore store(*db.dm, nullptr);
    StoringEngine on(store);
    RunSettings plan = openPlan();
    plan.ContinueSeries = true;
    plan.MaxWerte = 1000;
    on.engine.start(plan);
    on.run(10, 100);
    QVERIFY(db.count("SELECT COUNT(*) FROM werte") > 2);
    on.engine.hardStop();
    QVERIFY(on.engine.finished());
    QCOMPARE(db.dm->a5.queryValue("SELECT group_concat(Haerte) FROM (SELECT Haerte FROM werte ORDER BY LaufendeNr)").toString(),
             "10.0,20.0");

    StoringEngine again(store);
    plan.MaxWerte = 5;
    again.engine.start(plan);
    again.run();
    QVERIFY(again.engine.finished());
    QCOMPARE(db.dm->a5.queryValue("SELECT group_concat(LaufendeNr) FROM (SELECT LaufendeNr FROM werte ORDER BY LaufendeNr)")
                 .toString(),
             "1,2,3,4,5");
}

// The disk fills up while a curve is recorded: the run ends with one message saying so and
// what is stored, the points stored so far stay, the database is intact, and the mark stays
// so the next start evaluates the measurement.
void TestRunStore::fullDiskEndsTheRunKeepingStoredPoints()
{
    StoreBench db;
    DataModuleRunStore store(*db.dm, nullptr);
    StoringEngine on(store);
    RunSettings plan = openPlan();
    plan.MaxWerte = 5000;
    on.engine.start(plan);
    on.run(12, 100);
    const int stored = db.count("SELECT COUNT(*) FROM werte");
    QVERIFY(stored >= 7);
    // From here on no file may grow: a write of points soon finds the disk full.
    {
        FileSizeLimit full(rlim_t(QFileInfo(db.dm->a5.path()).size()));
        on.run(5000, 100);
        QVERIFY(on.engine.finished());
    }
    const int kept = db.count("SELECT COUNT(*) FROM werte");
    QVERIFY(kept >= stored);
    QCOMPARE(on.panel.messages.size(), 1);
    const QString diskFull = msgText(Msg::DatabaseDiskFull).arg(QDir::toNativeSeparators(db.dm->a5.path()));
    QVERIFY2(on.panel.messages.front().startsWith(diskFull), qPrintable(on.panel.messages.front()));
    QVERIFY(on.panel.messages.front().contains(msgText(Msg::RunStoredPoints).arg(kept).arg("1", "S1")));
    QVERIFY(db.dialogs.shown.isEmpty());
    QCOMPARE(db.count("SELECT COUNT(DISTINCT LaufendeNr) FROM werte"), kept);
    QCOMPARE(db.count("SELECT COUNT(*) FROM StatMat WHERE Datum IS NULL"), 1);
    QCOMPARE(db.dm->a5.queryValue("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    QVERIFY(db.marker().exists());
}

// The start after a crash finds the mark: a measurement with two points or more is
// finished (evaluated, judged, plan copy, date of the run) with one message naming sample
// and measurement; one with fewer is removed, also with one message; a mark whose
// measurement is gone is dropped without a word.
void TestRunStore::interruptedRunIsSettledAtStart_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("measurementGone");
    QTest::newRow("points kept: finished") << 5 << false;
    QTest::newRow("one point: removed") << 1 << false;
    QTest::newRow("measurement gone") << 0 << true;
}

void TestRunStore::interruptedRunIsSettledAtStart()
{
    QFETCH(int, points);
    QFETCH(bool, measurementGone);
    StoreBench db;
    db.insert(QStringLiteral("MessArt"), {{"Code", 7}, {"Bezeichnung", "Plan"}, {"Reihen", 1}, {"StopKraft", 50.0},
                                          {"KurveNach", QString(80, u'0').replace(17, 1, u'1')},
                                          {"MaxL", 0.0}, {"MaxU", 100.0}});
    db.execute({"UPDATE skalen SET MessArtCode = 7", "INSERT INTO StatMat (MainID, MessungNr) VALUES (1, 2)"});
    for (int k = 1; k <= points; ++k)
        db.insert(QStringLiteral("werte"), {{"MainID", 1}, {"LnrStatMat", 2}, {"LaufendeNr", k}, {"Tiefe", 0.1 * k},
                                           {"Haerte", 10.0 * k}});
    const QDateTime began(QDate(2026, 3, 5), QTime(14, 3, 9));
    QVERIFY(db.marker().set({1.0, measurementGone ? 9 : 2}, began).isEmpty());
    for (Table *t : {db.dm->Table1, db.dm->TStatMat, db.dm->TabMessArt, db.dm->TMessArtStatMat})
        t->refresh();

    Session session(*db.dm);
    DataModuleRunEvaluation evaluation(*db.dm, session);
    QCOMPARE(runrecovery::finishInterruptedRun(*db.dm, session, evaluation), !measurementGone);
    QVERIFY(!db.marker().exists());
    if (measurementGone) {
        QVERIFY(db.dialogs.shown.isEmpty());
        QCOMPARE(db.count("SELECT COUNT(*) FROM StatMat"), 2);
        return;
    }
    QCOMPARE(db.dialogs.shown.size(), 1);
    if (points < 2) {
        QCOMPARE(db.dialogs.shown.front().text, msgText(Msg::InterruptedRunRemoved).arg("2", "S1"));
        QCOMPARE(db.count("SELECT COUNT(*) FROM StatMat"), 1);
        QCOMPARE(db.count("SELECT COUNT(*) FROM werte"), 0);
        return;
    }
    QCOMPARE(db.dialogs.shown.front().text, msgText(Msg::InterruptedRunFinished).arg("2", "S1").arg(points));
    QCOMPARE(db.count("SELECT Anzahl FROM StatMat WHERE Lnr = 2"), points);
    QCOMPARE(db.dm->a5.queryValue("SELECT Max FROM StatMat WHERE Lnr = 2").toDouble(), 50.0);
    QCOMPARE(db.count("SELECT UrteilCode FROM StatMat WHERE Lnr = 2"), 1);
    QCOMPARE(db.dm->a5.queryValue("SELECT Datum || ' ' || Zeit FROM StatMat WHERE Lnr = 2").toString(),
             QStringLiteral("2026-03-05 14:03:09"));
    QCOMPARE(db.count("SELECT COUNT(*) FROM MessArtStatMat WHERE LnrStatMat = 2"), 1);
}

QTEST_GUILESS_MAIN(TestRunStore)
#include "tst_runstore.moc"
