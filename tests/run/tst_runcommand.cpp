// The run command: its steps in order (plan check, record, run, settling, stamp) and the
// signals the list and the graph follow; what it does with a record the run left short; the
// one date stamp it writes.
#include "globals.h"
#include "graphlistfixture.h"
#include "measurementbookmarks.h"
#include "runcommand.h"
#include "table.h"
#include "tdm.h"

#include <QTest>
#include <QTime>

namespace {

// A plan, sample 1 on it and measurement 1 with `points` points.
struct Bench {
    explicit Bench(int points = 11)
    {
        db.addPlan({});
        db.addSample(1, QStringLiteral("S-1"));
        db.addMeasurement(1, 1, 1);
        db.addPoints(1, 1, points);
        db.openAll();
        QObject::connect(&command, &RunCommand::starting, &command, [this] { trace << QStringLiteral("starting"); });
        QObject::connect(&command, &RunCommand::started, &command,
                         [this](qint64 measurement) { trace << QStringLiteral("started %1").arg(measurement); });
        QObject::connect(&command, &RunCommand::settling, &command,
                         [this](qint64 measurement) { trace << QStringLiteral("settling %1").arg(measurement); });
        QObject::connect(&command, &RunCommand::finished, &command, [this](qint64 measurement, bool kept) {
            trace << finishedLine(measurement, kept, !db.dm->Table1->value(QStringLiteral("Datum")).isNull());
        });
        QObject::connect(&command, &RunCommand::ended, &command, [this] { trace << QStringLiteral("ended"); });
    }
    static QString finishedLine(qint64 measurement, bool kept, bool sampleStamped)
    {
        return QStringLiteral("finished %1 %2, sample stamped: %3")
            .arg(measurement)
            .arg(kept ? "kept" : "not kept", sampleStamped ? "true" : "false");
    }
    Table &measurements() { return *db.dm->TStatMat; }
    qint64 currentLnr() { return measurements().value(QStringLiteral("Lnr")).toLongLong(); }
    bool exists(qint64 lnr)
    {
        return db.dm->a5.queryValue(QStringLiteral(R"(SELECT COUNT(*) FROM "StatMat" WHERE "Lnr" = ?)"), {lnr}).toInt()
            == 1;
    }

    GraphListFixture db;
    RunCommand command{*db.dm};
    QStringList trace;
};

} // namespace

class TestRunCommand : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        globals::ContinueSeries = globals::FlagFalse;
    }

    // The run goes into the record the command made, after started() named it; finished()
    // names the same record once it is settled and stamped, ended() comes last.
    void stepsRunInOrder()
    {
        Bench b;
        b.command.setRun([&b] {
            b.trace << QStringLiteral("run %1, sample stamped: %2")
                           .arg(b.currentLnr())
                           .arg(b.db.dm->Table1->value(QStringLiteral("Datum")).isNull() ? "false" : "true");
            b.db.addPoints(1, int(b.currentLnr()), 5);
            return true;
        });
        b.command.measure();
        const qint64 made = b.currentLnr();
        QVERIFY(made != 1);
        QCOMPARE(b.trace, (QStringList{QStringLiteral("starting"), QStringLiteral("started %1").arg(made),
                                       QStringLiteral("run %1, sample stamped: false").arg(made),
                                       QStringLiteral("settling %1").arg(made), Bench::finishedLine(made, true, true),
                                       QStringLiteral("ended")}));
        QCOMPARE(b.measurements().asInt(QStringLiteral("MessungNr")), 2);
    }

    // Without a plan nothing is made or run; the list still gets its ended().
    void sampleWithoutPlanIsRefused()
    {
        GraphListFixture db;
        db.addSample(1, QStringLiteral("S-1"));
        db.openAll();
        RunCommand command(*db.dm);
        bool ran = false;
        command.setRun([&ran] { return ran = true; });
        QStringList trace;
        connect(&command, &RunCommand::starting, this, [&trace] { trace << QStringLiteral("starting"); });
        connect(&command, &RunCommand::started, this, [&trace] { trace << QStringLiteral("started"); });
        connect(&command, &RunCommand::finished, this, [&trace] { trace << QStringLiteral("finished"); });
        connect(&command, &RunCommand::ended, this, [&trace] { trace << QStringLiteral("ended"); });
        command.measure();
        QVERIFY(!ran);
        QCOMPARE(trace, (QStringList{QStringLiteral("starting"), QStringLiteral("ended")}));
        QCOMPARE(db.dm->TStatMat->rowCount(), 0);
        QCOMPARE(db.dialogs.shown.size(), 1);
    }

    // A record is removed at most once: the command removes a record the run left
    // unfinished with fewer than two points; one the run removed itself is not looked for
    // again, so the measurement before it stays even when it is short too. The sample is
    // stamped once, by the command, only after a finished run and before finished(); the
    // measurement's own stamp is the run's (its finish), which the command leaves alone.
    void runEndSettledOnce_data()
    {
        QTest::addColumn<int>("pointsBefore");   // of measurement 1
        QTest::addColumn<int>("runPoints");      // the run stores into its record
        QTest::addColumn<bool>("runRemoves");    // the run drops its record itself
        QTest::addColumn<bool>("kept");          // the run says it finished the measurement
        QTest::addColumn<bool>("recordStays");
        QTest::addColumn<int>("measurements");
        QTest::newRow("finished curve") << 11 << 12 << false << true << true << 2;
        QTest::newRow("left with one point") << 11 << 1 << false << false << false << 1;
        QTest::newRow("left with none") << 11 << 0 << false << false << false << 1;
        QTest::newRow("left unfinished with a curve") << 11 << 12 << false << false << true << 2;
        QTest::newRow("dropped by the run, short one before") << 1 << 1 << true << false << false << 1;
    }
    void runEndSettledOnce()
    {
        QFETCH(int, pointsBefore);
        QFETCH(int, runPoints);
        QFETCH(bool, runRemoves);
        QFETCH(bool, kept);
        QFETCH(bool, recordStays);
        QFETCH(int, measurements);
        Bench b(pointsBefore);
        // The run's own stamp of its measurement, as its finish writes one.
        const QTime runStamp(1, 2, 3);
        b.command.setRun([&] {
            b.measurements().edit();
            b.measurements().setValue(QStringLiteral("Zeit"), runStamp);
            b.measurements().post();
            b.db.addPoints(1, int(b.currentLnr()), runPoints);
            if (runRemoves)
                return !b.measurements().remove();
            return kept;
        });
        qint64 made = 0;
        connect(&b.command, &RunCommand::started, this, [&made](qint64 measurement) { made = measurement; });
        b.command.measure();
        QCOMPARE(b.exists(made), recordStays);
        QVERIFY(b.exists(1));
        QCOMPARE(b.measurements().rowCount(), measurements);
        QCOMPARE(b.trace.at(3), Bench::finishedLine(made, kept, kept));
        const QVariant sampleDate =
            b.db.dm->a5.queryValue(QStringLiteral(R"(SELECT "Datum" FROM "skalen" WHERE "MainID" = 1)"));
        QCOMPARE(!sampleDate.isNull(), kept);
        if (recordStays) {
            QVERIFY(b.measurements().locate(QStringLiteral("Lnr"), made));
            QCOMPARE(b.measurements().value(QStringLiteral("Zeit")).toTime(), runStamp);
        }
    }

    // A continued series runs into the current measurement: no new record.
    void continuedSeriesRunsIntoTheCurrentMeasurement()
    {
        Bench b;
        globals::ContinueSeries = globals::FlagTrue;
        qint64 ranInto = 0;
        b.command.setRun([&] {
            ranInto = b.currentLnr();
            return true;
        });
        b.command.measure();
        QCOMPARE(ranInto, qint64(1));
        QCOMPARE(b.measurements().rowCount(), 1);
        QCOMPARE(b.trace.at(1), QStringLiteral("started 1"));
    }

    // START leaves the measured record in the values editor's bookmark, where the tolerance
    // curve from a measurement looks for it, also after the cursor moved on.
    void startRemembersTheMeasurement()
    {
        Bench b;
        b.command.setRun([&b] {
            b.db.addPoints(1, int(b.currentLnr()), 5);
            return true;
        });
        b.command.measure();
        const qint64 made = b.currentLnr();
        QVERIFY(b.measurements().locate(QStringLiteral("Lnr"), 1));
        QVERIFY(MeasurementBookmarks::ReadMyMessNrTStatMat(b.measurements()));
        QCOMPARE(b.currentLnr(), made);
    }
};

QTEST_MAIN(TestRunCommand)
#include "tst_runcommand.moc"
