// The run's store over the data module: a run on fake devices leaves measurements with their
// points, switch rows, date, time and tester in the database; a run without points leaves none.
#include "datamodulefixture.h"
#include "datamodulerunstore.h"
#include "reserveoptions.h"
#include "runfakes.h"
#include "table.h"

#include <QtTest>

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
};

// An engine over fakes for everything but the store.
struct EngineOn
{
    explicit EngineOn(RunStore &store) : engine({instruments, motor, rotary, clock, store, panel, overload, nullptr}) {}
    FakeInstruments instruments;
    FakeMotor motor;
    FakeRotaryDrive rotary;
    FakeClock clock;
    FakePanel panel;
    OverloadCheck overload;
    RunEngine engine;

    void run()
    {
        for (int i = 0; i < 100000 && !engine.finished(); ++i) {
            engine.step();
            clock.now += 10;
        }
    }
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
};

void TestRunStore::cyclesStoreMeasurements()
{
    StoreBench db;
    DataModuleRunStore store(*db.dm, nullptr);
    EngineOn on(store);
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
    EngineOn on(store);
    RunSettings plan = openPlan();
    plan.KraftModus = 3;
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
    EngineOn on(store);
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
    store.switchChanged(1.5, 20.0);
    store.switchChanged(2.5, 30.0);
    db.dm->TStatMat->post();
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
    db.dm->a5.execute(QStringLiteral("UPDATE SetUpSt SET Reserve = ?, Korrekturfaktor = 0.01"),
                      {ReserveOptions::withDigit({}, 12, korrekturYN)});
    db.execute({"INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) VALUES (1, 1, 1, 1, 10), (1, 1, 2, 2, 20)"});
    for (Table *t : {db.dm->TabSetUp, db.dm->TabMessArt, db.dm->TMessArtStatMat})
        t->refresh();
    db.dm->TabMessArt->first();
    DataModuleRunStore store(*db.dm, nullptr);
    store.finishMeasurement();
    QCOMPARE(db.dm->a5.queryValue("SELECT Tiefe FROM werte WHERE LaufendeNr = 2").toDouble(), x2);
    QCOMPARE(db.count("SELECT COUNT(*) FROM StatMat WHERE Reserve = 1"), x2 < 2.0 ? 1 : 0);
    QCOMPARE(db.dm->a5.queryValue("SELECT StopKraft FROM MessArtStatMat WHERE MainID = 1 AND LnrStatMat = 1").toString(),
             QStringLiteral("50"));
    QCOMPARE(db.count("SELECT COUNT(*) FROM StatMat WHERE Datum IS NOT NULL AND PrueferCode = 3"), 1);
}

QTEST_GUILESS_MAIN(TestRunStore)
#include "tst_runstore.moc"
