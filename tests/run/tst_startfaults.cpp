// START against a failing disk, in the manner of SQLite's own I/O-error tests: a START on a
// database with earlier measurements is counted for the writes and syncs it makes, then run
// again on a fresh copy for every n up to that count with the n-th of them failing (alone,
// or with every one after it, as on a full disk). After each, the program starts again on
// the file with the disk sound. Every outcome is either a clean refusal with its one
// message and no command to the motor, or a whole stored and judged measurement (the next
// start finishes what the run left): one message for the one fault, nothing but stop
// commands to the motor once the write failed, every earlier measurement byte-identical in
// `StatMat` and `werte`, no point without its measurement.
#include "datamodulerunevaluation.h"
#include "session.h"
#include "datamodulerunstore.h"
#include "databaseerror.h"
#include "datamodulefixture.h"
#include "faultyvfs.h"
#include "messages.h"
#include "planoptions.h"
#include "runcommand.h"
#include "runrecovery.h"
#include "storingengine.h"
#include "table.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <map>
#include <sqlite3.h>

namespace {

constexpr int EarlierPoints = 20;
constexpr int RunPoints = 120;      // at 10 ms a pass: stored while recorded twice, then settled
const char *const Sample = "S-1";

// Plan 1 judging the maximum against 0..1000, sample S-1 on it with two judged measurements;
// the file is copied to `path` and the fixture's own folder goes with it.
struct TemplateDatabase : DataModuleFixture
{
    explicit TemplateDatabase(const QString &path) : DataModuleFixture(QStringLiteral("template.abs"))
    {
        QString options = TDM::newPlanOptions();
        options = PlanOptions::writePosition(options, int(PlanOptions::Option::CheckMAX), u'1');
        insert(QStringLiteral("SetUpSt"), {{"ActiveUserCode", 1}});
        insert(QStringLiteral("MessArt"), {{"Code", 1}, {"Bezeichnung", "Plan"}, {"Reihen", 1}, {"KurveNach", options},
                                           {"MaxL", 0.0}, {"MaxU", 1000.0}, {"Speed", 50}});
        insert(QStringLiteral("skalen"), {{"MainID", 1}, {"SkalaID", Sample}, {"MessArtCode", 1}});
        for (int m = 1; m <= 2; ++m) {
            insert(QStringLiteral("StatMat"), {{"Lnr", m}, {"MainID", 1}, {"MessungNr", m}, {"LnrMessung", m},
                                               {"Anzahl", EarlierPoints}, {"Max", 10.0 * EarlierPoints + m},
                                               {"UrteilCode", 1}, {"Datum", "2026-01-12"}, {"Zeit", "10:11:12"}});
            insert(QStringLiteral("MessArtStatMat"), {{"MainID", 1}, {"LnrStatMat", m}, {"MaxU", "1000"}});
            for (int k = 1; k <= EarlierPoints; ++k)
                insert(QStringLiteral("werte"), {{"MainID", 1}, {"LnrStatMat", m}, {"LaufendeNr", k},
                                                 {"Tiefe", 0.1 * k + m}, {"Haerte", 10.0 * k + m}});
        }
        const QString made = dm->a5.path();
        dm->a5.close();
        if (!QFile::copy(made, path))
            qFatal("copy failed");
    }
};

// The statements of the transaction a write belongs to: its first write tells what it stores.
class WriteWatch
{
public:
    void follow(sqlite3 *db) { sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &WriteWatch::traced, this); }
    const QString &firstWrite() const { return m_first; }

private:
    static int traced(unsigned, void *self, void *, void *text)
    {
        auto &watch = *static_cast<WriteWatch *>(self);
        const QString sql = QString::fromUtf8(static_cast<const char *>(text));
        if (sql.startsWith(QLatin1String("BEGIN"))) {
            watch.m_inTransaction = true;
            watch.m_first.clear();
        } else if (sql.startsWith(QLatin1String("COMMIT"))) {
            watch.m_inTransaction = false;
        } else if (sql.startsWith(QLatin1String("INSERT")) || sql.startsWith(QLatin1String("UPDATE"))
                   || sql.startsWith(QLatin1String("DELETE"))) {
            if (!watch.m_inTransaction || watch.m_first.isEmpty())
                watch.m_first = sql;
        }
        return 0;
    }
    bool m_inTransaction = false;
    QString m_first;
};

// What a write failing now stores: from the transaction's first write and where the run is.
QString kindOfWrite(const QString &firstWrite, bool ran, std::optional<TextSlot> runStatus)
{
    if (firstWrite.contains(QLatin1String(R"(INSERT INTO "StatMat")")))
        return ran ? QStringLiteral("the next cycle's record") : QStringLiteral("the new measurement record");
    if (firstWrite.contains(QLatin1String(R"("werte")")))
        return runStatus == TextSlot::Recording ? QStringLiteral("points while recorded")
                                                : QStringLiteral("points at the curve's end (before the way back, settled)");
    if (firstWrite.contains(QLatin1String(R"(UPDATE "StatMat")")))
        return QStringLiteral("statistics, verdict, plan copy and date (one transaction)");
    if (firstWrite.contains(QLatin1String(R"(UPDATE "skalen")")))
        return QStringLiteral("the sample's date");
    return firstWrite.left(40);
}

// One START on the database at `path`, the program's run command over the data module's
// store and evaluation, the devices faked.
struct Start
{
    explicit Start(const QString &path, int cycles)
    {
        if (!dm.a5.open(path) || !dm.OpenAll())
            qFatal("open failed: %s", qPrintable(dm.a5.lastError()));
        dm.Table1->first();
        dm.TStatMat->last();
        dm.TabMessArt->first();
        watch.follow(dm.a5.handle());
        plan = openPlan();
        plan.KraftModus = RunMode::km1Drive;
        plan.MotorConnected = true;
        plan.MaxWerte = RunPoints;
        plan.Num3 = cycles;
        plan.set(PlanOptions::Option::AutoZeroBack, 1);
        command.setRun([this] {
            ran = true;
            bench.engine.start(plan);
            bench.run();
            return bench.engine.lastMeasurementFinished();
        });
    }

    int messages() const { return int(dialogs.shown.size() + bench.panel.messages.size()); }
    QString allMessages() const
    {
        QStringList all = bench.panel.messages;
        for (const ScriptedDialogs::Shown &shown : dialogs.shown)
            all << shown.text;
        return all.join(QStringLiteral(" | "));
    }

    ScriptedDialogs dialogs;
    StandIn<TDM> dm{DM};
    WriteWatch watch;
    Session session{dm};
    DataModuleRunEvaluation evaluation{dm, session};
    DataModuleRunStore store{dm, &evaluation};
    StoringEngine bench{store};
    RunCommand command{dm};
    RunSettings plan;
    bool ran = false;
};

// The file as the next start leaves it: the interrupted run finished or removed; its message.
QStringList startAgain(const QString &path)
{
    ScriptedDialogs dialogs;
    StandIn<TDM> dm{DM};
    if (!dm.a5.open(path) || !dm.OpenAll())
        qFatal("open failed: %s", qPrintable(dm.a5.lastError()));
    Session session(dm);
    DataModuleRunEvaluation evaluation(dm, session);
    runrecovery::finishInterruptedRun(dm, session, evaluation);
    QStringList shown;
    for (const ScriptedDialogs::Shown &message : dialogs.shown)
        shown << message.text;
    return shown;
}

// Every value of the earlier measurements' records and points, as SQLite quotes them.
QStringList earlierRows(Database &db)
{
    QStringList rows;
    for (const char *table : {"StatMat", "werte"}) {
        const QString key = QLatin1String(table) == QLatin1String("StatMat") ? QStringLiteral("Lnr")
                                                                            : QStringLiteral("LnrStatMat");
        const QueryResult columns = db.query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(QLatin1String(table)));
        QStringList quoted;
        for (const QVariantList &column : columns.rows)
            quoted << QStringLiteral("quote(\"%1\")").arg(column.value(1).toString());
        const QueryResult values = db.query(QStringLiteral("SELECT %1 FROM \"%2\" WHERE \"%3\" <= 2 ORDER BY rowid")
                                                .arg(quoted.join(QStringLiteral(" || '|' || ")), QLatin1String(table), key));
        for (const QVariantList &row : values.rows)
            rows << row.value(0).toString();
    }
    return rows;
}

} // namespace

class TestStartFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        { const TemplateDatabase made(templatePath()); }
        globals::AppDir = m_dir.path() + QStringLiteral("/");
        Database db;
        QVERIFY(db.open(templatePath()));
        m_earlier = earlierRows(db);
        QCOMPARE(m_earlier.size(), 2 + 2 * EarlierPoints);
    }

    void everyFailedWriteEndsWholeOrRefused_data()
    {
        QTest::addColumn<bool>("persistent");
        QTest::addColumn<int>("systemErrno");
        QTest::addColumn<int>("cycles");
        QTest::newRow("full disk from the n-th write on") << true << ENOSPC << 1;
        QTest::newRow("the n-th write alone fails") << false << EIO << 1;
        QTest::newRow("two cycles, full disk from the n-th write on") << true << ENOSPC << 2;
    }

    void everyFailedWriteEndsWholeOrRefused()
    {
        QFETCH(bool, persistent);
        QFETCH(int, systemErrno);
        QFETCH(int, cycles);
        const long long writes = writesOfAWholeStart(cycles);
        QVERIFY2(writes > 10, qPrintable(QString::number(writes)));
        struct Seen {
            QList<long long> writes;
            QStringList outcomes;
        };
        std::map<QString, Seen> seen;   // kind of failed write -> the writes and their outcomes
        for (long long n = 1; n <= writes; ++n) {
            const QString path = copyOfTemplate();
            QString kind;
            QString outcome;
            {
                Start start(path, cycles);
                qsizetype motorAtFailure = -1;
                m_disk.failWrite(n, persistent, systemErrno, [&] {
                    if (motorAtFailure < 0) {
                        motorAtFailure = start.bench.motor.trace.size();
                        kind = kindOfWrite(start.watch.firstWrite(), start.ran, start.bench.engine.statusSlot());
                    }
                });
                start.command.measure();
                m_disk.disarm();
                const QString context = QStringLiteral("write %1 of %2 (%3): %4").arg(n).arg(writes).arg(kind, start.allMessages());
                QVERIFY2(motorAtFailure >= 0, qPrintable(context));
                // One fault, one message; after it nothing but stop commands reach the motor.
                QVERIFY2(start.messages() == 1, qPrintable(context));
                const QStringList after = start.bench.motor.trace.mid(motorAtFailure);
                QVERIFY2(after.count(QStringLiteral("brk")) == after.size(),
                         qPrintable(context + QStringLiteral(" motor: ") + after.join(u',')));
                const bool refused = start.allMessages().endsWith(msgText(Msg::RunNotStarted).arg(QString()));
                if (refused) {
                    QVERIFY2(start.bench.motor.trace.isEmpty(), qPrintable(context));
                    QVERIFY2(start.bench.instruments.trace.isEmpty(), qPrintable(context));
                }
                outcome = refused ? QStringLiteral("refused before any motion") : QString();
            }
            const QStringList recovered = startAgain(path);
            Database db;
            QVERIFY(db.open(path));
            const QString context = QStringLiteral("write %1 of %2 (%3)").arg(n).arg(writes).arg(kind);
            QCOMPARE(db.queryValue(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            QVERIFY2(earlierRows(db) == m_earlier, qPrintable(context));
            QVERIFY2(db.queryValue(QStringLiteral(
                         R"(SELECT COUNT(*) FROM "werte" WHERE "LnrStatMat" NOT IN (SELECT "Lnr" FROM "StatMat"))"))
                             .toInt() == 0,
                     qPrintable(context));
            const int made = db.queryValue(QStringLiteral(R"(SELECT COUNT(*) FROM "StatMat" WHERE "Lnr" > 2)")).toInt();
            const bool removedAtNextStart = recovered.size() == 1
                && recovered.front() == msgText(Msg::InterruptedRunRemoved).arg(QString::number(2 + made + 1), Sample);
            if (outcome.isEmpty() && made == 0) {
                // The run ended before it had stored two points: the next start removes the record.
                QVERIFY2(removedAtNextStart, qPrintable(context + recovered.join(u',')));
                outcome = QStringLiteral("ended with fewer than two points, removed at the next start");
            } else if (outcome.isEmpty()) {
                QVERIFY2(made <= cycles, qPrintable(context));
                // Each new measurement whole: all its points counted, judged, its plan copy, dated.
                const QueryResult whole = db.query(QStringLiteral(
                    R"(SELECT "Anzahl" = (SELECT COUNT(*) FROM "werte" w WHERE w."LnrStatMat" = s."Lnr")
                              AND "Anzahl" >= 2 AND "UrteilCode" IN (1, 2) AND "Datum" IS NOT NULL
                              AND (SELECT COUNT(*) FROM "MessArtStatMat" c WHERE c."LnrStatMat" = s."Lnr") = 1
                       FROM "StatMat" s WHERE "Lnr" > 2)"));
                for (const QVariantList &row : whole.rows)
                    QVERIFY2(row.value(0).toInt() == 1, qPrintable(context));
                outcome = recovered.isEmpty() ? QStringLiteral("whole, told")
                    : removedAtNextStart      ? QStringLiteral("whole, the next cycle's record removed at the next start")
                                              : QStringLiteral("finished at the next start");
            } else {
                QVERIFY2(made == 0, qPrintable(context));
                QVERIFY2(recovered.isEmpty(), qPrintable(context + recovered.join(u',')));
            }
            seen[kind].writes << n;
            if (!seen[kind].outcomes.contains(outcome))
                seen[kind].outcomes << outcome;
        }
        for (const auto &[kind, of] : seen)
            qInfo("%s (%lld writes, %lld..%lld of %lld): %s", qPrintable(kind), qint64(of.writes.size()),
                  of.writes.front(), of.writes.back(), writes, qPrintable(of.outcomes.join(QStringLiteral("; "))));
    }

    // A disk that stays full refuses every START with its message, before any motion; once
    // there is room again, START stores its measurement.
    void refusedUntilTheDiskHasRoom()
    {
        Start start(copyOfTemplate(), 1);
        m_disk.arm(ENOSPC);
        start.command.measure();
        start.command.measure();
        m_disk.disarm();
        QVERIFY(!start.ran);
        QVERIFY(start.bench.motor.trace.isEmpty());
        QCOMPARE(start.dialogs.shown.size(), 2);
        const QString full = databaseerror::sentence(databaseerror::Kind::DiskFull, start.dm.a5.path());
        for (const ScriptedDialogs::Shown &told : std::as_const(start.dialogs.shown))
            QVERIFY2(told.text.startsWith(full) && told.text.endsWith(msgText(Msg::RunNotStarted).arg(QString())),
                     qPrintable(told.text));
        start.command.measure();
        QVERIFY(start.ran);
        QCOMPARE(start.messages(), 2);
        QCOMPARE(start.dm.a5.queryValue(QStringLiteral(R"(SELECT COUNT(*) FROM "StatMat")")).toInt(), 3);
    }

private:
    // The writes and syncs a START makes that fails nowhere.
    long long writesOfAWholeStart(int cycles)
    {
        const QString path = copyOfTemplate();
        Start start(path, cycles);
        const long long before = m_disk.writes();
        start.command.measure();
        const long long writes = m_disk.writes() - before;
        if (start.messages() != 0 || !start.ran)
            qFatal("the START without a fault: %s", qPrintable(start.allMessages()));
        return writes;
    }

    QString templatePath() const { return m_dir.filePath(QStringLiteral("template.abs")); }

    QString copyOfTemplate()
    {
        const QString path = m_dir.filePath(QStringLiteral("start-%1.abs").arg(++m_copies));
        if (!QFile::copy(templatePath(), path))
            qFatal("copy failed");
        return path;
    }

    FaultyVfs m_disk;                 // first: every connection of the test goes through it
    QTemporaryDir m_dir;
    QStringList m_earlier;
    int m_copies = 0;
};

QTEST_MAIN(TestStartFaults)
#include "tst_startfaults.moc"
