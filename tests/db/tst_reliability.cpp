// A program killed while it stores measurements loses nothing it committed: a child
// process (this test binary with "--store") stores 10001-point curves, one transaction
// each, and reports every committed Lnr; it is killed with SIGKILL mid-way. The reopened
// file passes the integrity check and every reported measurement is complete.
#include "database.h"
#include "databasefile.h"
#include "table.h"
#include "transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// Each committed measurement stores this many werte rows, so a curve cut off by the kill shows up
// as a werte count below this value in the checks after the kill.
constexpr int PointsPerCurve = 10001;

// The child: stores measurements of sample 1 until it is killed.
int storeMeasurements(const QString &path, const QString &reportPath)
{
    // This runs only in the child and has no normal end. It loops until it is killed, and returns
    // 2, 3 or 4 only when opening the database, opening the report file or storing a measurement
    // fails.
    Database db;
    if (!db.open(path)) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return 2;
    }
    Table statMat(db, *schema::table(QStringLiteral("StatMat")));
    Table werte(db, *schema::table(QStringLiteral("werte")));
    const MasterLink &link = werte.definition().master;
    // With werte linked to StatMat through the definition's master link, appendRows takes the link
    // fields from the current StatMat row. That is why each curve row carries only LaufendeNr,
    // Haerte and Tiefe.
    werte.linkToMaster(&statMat, link.masterFields, link.detailFields);
    statMat.open();
    werte.open();
    QFile report(reportPath);
    // The report is opened unbuffered and in append mode, so each Lnr line reaches the file when
    // write returns, and a SIGKILL cannot drop a line that was already written.
    if (!report.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return 3;
    const QStringList fields{QStringLiteral("LaufendeNr"), QStringLiteral("Haerte"), QStringLiteral("Tiefe")};
    std::vector<QVariantList> curve(PointsPerCurve);
    for (int measurement = 1;; ++measurement) {
        for (int i = 0; i < PointsPerCurve; ++i)
            curve[std::size_t(i)] = {i + 1, measurement + i * 0.001, i * 0.01};
        // The StatMat row and all of its points go into one transaction, so a kill before commit
        // leaves neither of them in the file.
        Transaction tx = db.transaction();
        statMat.append();
        statMat.setValue(QStringLiteral("MainID"), 1);
        statMat.setValue(QStringLiteral("MessungNr"), measurement);
        if (!statMat.post() || !werte.appendRows(fields, curve) || !tx.commit()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
            return 4;
        }
        // The Lnr is written only after commit, so every line names a committed measurement. A
        // kill between commit and this write leaves a committed row that was never reported, and
        // the final query still checks that row.
        report.write(QByteArray::number(statMat.currentKey()) + '\n');
    }
}

} // namespace

class TestReliability : public QObject
{
    Q_OBJECT
private slots:
    void killedWhileStoringLosesNothingCommitted()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("standard.abs"));
        const QString reportPath = dir.filePath(QStringLiteral("committed.txt"));
        QVERIFY(!databasefile::create(path));
        {
            // This scope closes the connection before the child opens the same file.
            Database db;
            QVERIFY(db.open(path));
            // This puts a skalen row for MainID 1 in place before the child stores measurements
            // under MainID 1.
            QVERIFY(db.execute(QStringLiteral("INSERT INTO skalen (MainID, SkalaID) VALUES (1, 'P-1')")));
        }

        QProcess child;
        // The child's stderr, where it prints why it returned 2 or 4, shows up in this test's
        // output.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child is this same executable, started in its --store mode with the database path
        // and the report path.
        child.start(QCoreApplication::applicationFilePath(),
                    {vgtest::runningTest(), QStringLiteral("--store"), path, reportPath});
        QVERIFY(child.waitForStarted());
        // This reads the report as it stands. A missing file gives an empty list, and empty
        // pieces, such as the one after the final newline, are skipped.
        auto committed = [&] {
            QFile report(reportPath);
            QList<qint64> lnrs;
            if (report.open(QIODevice::ReadOnly))
                for (const QByteArray &line : report.readAll().split('\n'))
                    if (!line.isEmpty())
                        lnrs.append(line.toLongLong());
            return lnrs;
        };
        // The wait lasts up to 30 s and ends at three commits or when the child ends early. The
        // next check tells these two cases apart.
        QVERIFY2(QTest::qWaitFor([&] { return committed().size() >= 3 || child.state() == QProcess::NotRunning; },
                                 30000),
                 "the child committed too few measurements");
        // If the child is no longer running, it returned on its own, which means storing failed
        // before the kill.
        QCOMPARE(child.state(), QProcess::Running);
        // The short wait aims the kill inside a transaction. The checks below hold whether or not
        // it lands there.
        QTest::qWait(7); // somewhere inside the next curve
        child.kill();
        QVERIFY(child.waitForFinished());
        // CrashExit shows that the kill ended the child, not one of its own returns.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // The report is read after the child is gone, so it holds every line written up to the
        // kill.
        const QList<qint64> lnrs = committed();
        Database db;
        QVERIFY2(db.open(path), qPrintable(db.lastError()));
        // SQLite's integrity_check returns the single text "ok" for a file without damage.
        QCOMPARE(db.queryValue(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        for (qint64 lnr : lnrs) {
            QCOMPARE(db.queryValue(QStringLiteral("SELECT count(*) FROM StatMat WHERE Lnr = ?"), {lnr}).toInt(), 1);
            QCOMPARE(db.queryValue(QStringLiteral("SELECT count(*) FROM werte WHERE MainID = 1 AND LnrStatMat = ?"),
                                   {lnr})
                         .toInt(),
                     PointsPerCurve);
        }
        // No measurement is stored in part, reported or not.
        QCOMPARE(db.queryValue(QStringLiteral("SELECT count(*) FROM StatMat s WHERE (SELECT count(*) FROM werte w "
                                              "WHERE w.MainID = s.MainID AND w.LnrStatMat = s.Lnr) <> ?"),
                               {PointsPerCurve})
                     .toInt(),
                 0);
        QVERIFY(db.check());
    }
};

static int runReliabilityTests(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // When the first argument is --store and two paths follow, the process acts as the storing
    // child and never runs the test slots.
    if (argc == 4 && qstrcmp(argv[1], "--store") == 0)
        return storeMeasurements(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestReliability test;
    return QTest::qExec(&test, argc, argv);
}
VG_TEST_RUNNER(runReliabilityTests)

#include "tst_reliability.moc"
