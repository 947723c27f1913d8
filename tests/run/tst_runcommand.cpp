// The run command: its steps in order (plan check, record, run, settling, stamp) and the
// signals the list and the graph follow; the record stored before anything runs, or the
// START refused with one message (a refusing database, a damaged file wherever the damage
// lies); what it leaves of a record the run left; the one date stamp it writes.
#include "damageddatabase.h"
#include "globals.h"
#include "graphlistfixture.h"
#include "measurementbookmarks.h"
#include "messages.h"
#include "runcommand.h"
#include "settableglobals.h"
#include "table.h"
#include "tdm.h"

#include <QDir>
#include <QTest>
#include <QTime>

namespace {

// A plan, sample 1 on it and measurement 1 with `points` points.
struct CommandBench {
    explicit CommandBench(int points = 11)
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
    // The run records whether it was called.
    void runRecordsThatItRan()
    {
        command.setRun([this] {
            ran = true;
            return true;
        });
    }
    // The measurement's record and points, as SQLite quotes them.
    QStringList storedRows(qint64 lnr)
    {
        QStringList rows;
        for (const auto &[table, key] : {std::pair{"StatMat", "Lnr"}, std::pair{"werte", "LnrStatMat"}}) {
            const QueryResult values =
                db.dm->a5.query(QStringLiteral("SELECT * FROM \"%1\" WHERE \"%2\" = ? ORDER BY rowid").arg(table, key), {lnr});
            for (const QVariantList &row : values.rows) {
                QStringList cells;
                for (const QVariant &cell : row)
                    cells << cell.toString();
                rows << cells.join(u'|');
            }
        }
        return rows;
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
    bool ran = false;
};

// The refusal of a START names the file and says that the run was not started.
bool isRefusal(const QString &text, const QString &path)
{
    return text.contains(QDir::toNativeSeparators(path)) && text.endsWith(msgText(Msg::RunNotStarted).arg(QString()));
}

} // namespace

class TestRunCommand : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        settable::ContinueSeries = globals::FlagFalse;
    }

    // The run goes into the record the command made, after started() named it; finished()
    // names the same record once it is settled and stamped, ended() comes last.
    void stepsRunInOrder()
    {
        CommandBench b;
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
                                       QStringLiteral("settling %1").arg(made), CommandBench::finishedLine(made, true, true),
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

    // A record is removed at most once, and by the run alone: a record the run left
    // unfinished stays (its storage failed; the mark it left has the next start settle it);
    // one the run removed itself is not looked for again, so the measurement before it stays
    // even when it is short too. The sample is stamped once, by the command, only after a
    // finished run and before finished(); the measurement's own stamp is the run's (its
    // finish), which the command leaves alone.
    void runEndSettledOnce_data()
    {
        QTest::addColumn<int>("pointsBefore");   // of measurement 1
        QTest::addColumn<int>("runPoints");      // the run stores into its record
        QTest::addColumn<bool>("runRemoves");    // the run drops its record itself
        QTest::addColumn<bool>("kept");          // the run says it finished the measurement
        QTest::addColumn<bool>("recordStays");
        QTest::addColumn<int>("measurements");
        QTest::newRow("finished curve") << 11 << 12 << false << true << true << 2;
        QTest::newRow("left with one point") << 11 << 1 << false << false << true << 2;
        QTest::newRow("left with none") << 11 << 0 << false << false << true << 2;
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
        CommandBench b(pointsBefore);
        // The run's own stamp of its measurement, as its finish writes one.
        const QTime runStamp(1, 2, 3);
        bool stamped = false;
        b.command.setRun([&] {
            b.measurements().edit();
            b.measurements().setValue(QStringLiteral("Zeit"), runStamp);
            stamped = b.measurements().post();
            b.db.addPoints(1, int(b.currentLnr()), runPoints);
            if (runRemoves)
                return !b.measurements().remove();
            return kept;
        });
        qint64 made = 0;
        connect(&b.command, &RunCommand::started, this, [&made](qint64 measurement) { made = measurement; });
        b.command.measure();
        QVERIFY(stamped);
        QCOMPARE(b.exists(made), recordStays);
        QVERIFY(b.exists(1));
        QCOMPARE(b.measurements().rowCount(), measurements);
        QCOMPARE(b.trace.at(3), CommandBench::finishedLine(made, kept, kept));
        const QVariant sampleDate =
            b.db.dm->a5.queryValue(QStringLiteral(R"(SELECT "Datum" FROM "skalen" WHERE "MainID" = 1)"));
        QCOMPARE(!sampleDate.isNull(), kept);
        if (recordStays) {
            QVERIFY(b.measurements().locate(QStringLiteral("Lnr"), made));
            QCOMPARE(b.measurements().value(QStringLiteral("Zeit")).toTime(), runStamp);
        }
    }

    // The record is stored before anything runs. When the database refuses it (here a
    // trigger; a full, damaged or read-only file alike), nothing runs, one message names the
    // file and the reason, the measurement that was current stays current and as it was, and
    // no half-made record is left for a later post to store.
    void refusedWhenTheRecordCannotBeStored_data()
    {
        QTest::addColumn<bool>("continues");
        QTest::addColumn<QString>("statement");
        QTest::newRow("new record") << false << QStringLiteral("INSERT");
        QTest::newRow("continued series") << true << QStringLiteral("UPDATE");
    }
    void refusedWhenTheRecordCannotBeStored()
    {
        QFETCH(bool, continues);
        QFETCH(QString, statement);
        CommandBench b;
        settable::ContinueSeries = globals::toFlag(continues);
        const QString reason = QStringLiteral("Messungen sind gesperrt");
        b.db.execute({QStringLiteral(R"(CREATE TRIGGER "refused" BEFORE %1 ON "StatMat" BEGIN SELECT RAISE(ABORT, '%2'); END)")
                          .arg(statement, reason)});
        const QStringList before = b.storedRows(1);
        b.runRecordsThatItRan();
        b.command.measure();
        QVERIFY(!b.ran);
        QCOMPARE(b.trace, (QStringList{QStringLiteral("starting"), QStringLiteral("ended")}));
        QCOMPARE(b.db.dialogs.shown.size(), 1);
        const QString told = b.db.dialogs.shown.front().text;
        QVERIFY2(isRefusal(told, b.db.dm->a5.path()) && told.contains(reason), qPrintable(told));
        QCOMPARE(b.currentLnr(), qint64(1));
        QVERIFY(b.measurements().post());
        QCOMPARE(b.measurements().rowCount(), 1);
        QCOMPARE(b.storedRows(1), before);
    }

    // A damaged file, wherever the damage lies and whether the check beside the program or
    // a read found it: START says so in its one message (though the damage was told) and
    // runs nothing; nothing is written into the file.
    void refusedOnADamagedFile_data()
    {
        QTest::addColumn<QString>("damaged");    // the table or index whose last pages are overwritten
        QTest::addColumn<QString>("read");       // the read that finds it; empty: the check
        const std::pair<const char *, const char *> places[]{
            {"werte", R"(SELECT SUM("Haerte") FROM "werte")"},
            {"StatMat", R"(SELECT SUM(length("Bemerkung")) FROM "StatMat")"},
            {"StatMat_IMainID", R"(SELECT COUNT(*) FROM "StatMat" INDEXED BY "StatMat_IMainID" WHERE "MainID" > 0)"},
            {"skalen", R"(SELECT SUM(length("Bemerk")) FROM "skalen")"},
        };
        for (const auto &[place, read] : places) {
            QTest::addRow("%s, found by the check", place) << QString::fromLatin1(place) << QString();
            QTest::addRow("%s, found by a read", place) << QString::fromLatin1(place) << QString::fromLatin1(read);
        }
    }
    void refusedOnADamagedFile()
    {
        QFETCH(QString, damaged);
        QFETCH(QString, read);
        CommandBench b;
        // Pages enough of each that the damage lies behind sample 1 and its measurement.
        const QString filler(200, u'x');
        b.db.execute({QStringLiteral("BEGIN")});
        for (int sample = 2; sample <= 300; ++sample) {
            b.db.insert(QStringLiteral("skalen"), {{"MainID", sample}, {"SkalaID", QStringLiteral("Z-%1").arg(sample)},
                                                  {"Bemerk", filler}});
            for (int number = 1; number <= 4; ++number)
                b.db.addMeasurement(sample, 4 * sample + number, number, 0.0, {{"Bemerkung", filler}});
        }
        b.db.execute({QStringLiteral("COMMIT")});
        b.db.addPoints(2, 9, 3000);
        const QString path = b.db.dm->a5.path();
        b.db.dm->a5.close();
        QVERIFY(damageddatabase::damage(path, damaged.toLatin1().constData(), 2));
        QVERIFY(b.db.dm->a5.open(path));
        b.db.openAll();
        b.db.dm->Table1->first();
        b.db.dm->TStatMat->last();
        if (read.isEmpty()) {
            b.db.dm->a5.startBackgroundCheck();
            QTRY_VERIFY_WITH_TIMEOUT(b.db.dm->a5.isDamaged(), 20000);
        } else {
            QVERIFY(!b.db.dm->a5.query(read).ok);
        }
        QVERIFY(b.db.dm->a5.isDamaged());
        QCoreApplication::processEvents();
        const qsizetype toldBefore = b.db.dialogs.shown.size();
        const QByteArray written = damageddatabase::fingerprint(path);
        b.runRecordsThatItRan();
        b.command.measure();
        QCoreApplication::processEvents();
        QVERIFY(!b.ran);
        QCOMPARE(b.db.dialogs.shown.size(), toldBefore + 1);
        QVERIFY2(isRefusal(b.db.dialogs.shown.back().text, path), qPrintable(b.db.dialogs.shown.back().text));
        b.db.dm->a5.close();
        QCOMPARE(damageddatabase::fingerprint(path), written);
    }

    // The new record follows the last one made, also while the list shows the measurements
    // by their maximum: the run goes into it, and no earlier measurement is touched.
    void newRecordFollowsTheLastMadeInAnyOrder()
    {
        CommandBench b;
        b.db.addMeasurement(1, 2, 2, 900.0);
        b.db.addPoints(1, 2, 7);
        b.measurements().refresh();
        QVERIFY(b.measurements().setOrder(QStringLiteral("iKraftMax")));
        const QStringList before = b.storedRows(2);
        qint64 ranInto = 0;
        b.command.setRun([&] {
            ranInto = b.currentLnr();
            return true;
        });
        b.command.measure();
        QCOMPARE(ranInto, qint64(3));
        QVERIFY(b.measurements().locate(QStringLiteral("Lnr"), 3));
        QCOMPARE(b.measurements().asInt(QStringLiteral("MessungNr")), 3);
        QCOMPARE(b.storedRows(2), before);
    }

    // The sample's date that cannot be stored is told; the finished measurement stays.
    void sampleDateNotStoredIsTold()
    {
        CommandBench b;
        b.db.execute({QStringLiteral(R"(CREATE TRIGGER "refused" BEFORE UPDATE ON "skalen" BEGIN SELECT RAISE(ABORT, 'gesperrt'); END)")});
        b.command.setRun([&b] {
            b.db.addPoints(1, int(b.currentLnr()), 5);
            return true;
        });
        b.command.measure();
        QCOMPARE(b.db.dialogs.shown.size(), 1);
        QVERIFY(b.db.dialogs.shown.front().text.endsWith(msgText(Msg::SampleDateNotStored).arg(QString())));
        QVERIFY(b.exists(2));
        QVERIFY(b.db.dm->a5.queryValue(QStringLiteral(R"(SELECT "Datum" FROM "skalen" WHERE "MainID" = 1)")).isNull());
        QCOMPARE(b.trace.at(3), CommandBench::finishedLine(2, true, false));
    }

    // A continued series runs into the current measurement: no new record.
    void continuedSeriesRunsIntoTheCurrentMeasurement()
    {
        CommandBench b;
        settable::ContinueSeries = globals::FlagTrue;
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
        CommandBench b;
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

    // A series to continue without a measurement yet starts with its first one.
    void continuedSeriesWithoutMeasurementMakesTheFirst()
    {
        GraphListFixture db;
        db.addPlan({});
        db.addSample(1, QStringLiteral("S-1"));
        db.openAll();
        settable::ContinueSeries = globals::FlagTrue;
        RunCommand command(*db.dm);
        qint64 ranInto = 0;
        command.setRun([&] {
            ranInto = db.dm->TStatMat->value(QStringLiteral("Lnr")).toLongLong();
            return false;
        });
        command.measure();
        QVERIFY(ranInto != 0);
        QCOMPARE(db.dm->a5.queryValue(QStringLiteral(R"(SELECT "MessungNr" FROM "StatMat")")).toInt(), 1);
    }
};

QTEST_MAIN(TestRunCommand)
#include "tst_runcommand.moc"
