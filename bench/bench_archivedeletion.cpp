// The archive's deletion of a selection, measured in one run and printed as ratios: 1000
// selected samples of 3 measurements with 1001 points each (and a row in every other table
// that depends on a sample) deleted through the sample table's cascade, one transaction per
// sample, against raw SQL DELETEs of the same rows, also one transaction per sample. Run in
// databases that hold further, unselected samples of the same size, to show the time per
// sample stays flat as the file grows.
// Usage: bench_archivedeletion [folder for the temporary files] [unselected samples ...]
#include "database.h"
#include "generateddatabase.h"
#include "predicate.h"
#include "sampledeletion.h"
#include "table.h"
#include "tdm.h"
#include "transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int Selected = 1000;
constexpr int MeasurementsPerSample = 3;
constexpr int Points = 1001;
const QString SelectedBatch = QStringLiteral("SEL");

// Every table that holds rows of a sample, children before their parents.
const char *const SampleTables[] = {"werte", "werte2", "WerteStat", "MessArtStatMat", "StatMat",
                                    "StatAll", "Balken", "MArtSkal", "skalen"};

// Samples 1..Selected in batch SEL, then `others` in batch KEEP; each with its measurements,
// their points and one row in every other dependent table.
bool generate(const QString &path, int others)
{
    return generateDatabase(
        path,
        {{QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ?) "
                         "INSERT INTO skalen (MainID, SkalaID, ChargenNr) "
                         "SELECT n, printf('P%06d', n), CASE WHEN n <= ? THEN ? ELSE 'KEEP' END FROM s"),
          {Selected + others, Selected, SelectedBatch}},
         {QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < ?) "
                         "INSERT INTO StatMat (Lnr, MainID, MessungNr) "
                         "SELECT (s.MainID - 1) * ? + k.n, s.MainID, k.n FROM skalen s, k ORDER BY 1"),
          {MeasurementsPerSample, MeasurementsPerSample}},
         {QStringLiteral("WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < ?) "
                         "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) "
                         "SELECT m.MainID, m.Lnr, p.n, p.n * 0.01, p.n * 0.5 FROM StatMat m, p "
                         "ORDER BY m.Lnr, p.n"),
          {Points}},
         {QStringLiteral("INSERT INTO werte2 (MainID, LnrStatMat, LaufendeNr) SELECT MainID, Lnr, 1 FROM StatMat"), {}},
         {QStringLiteral("INSERT INTO WerteStat (MainID, LnrStatMat, LaufendeNr) SELECT MainID, Lnr, 1 FROM StatMat"), {}},
         {QStringLiteral("INSERT INTO MessArtStatMat (MainID, LnrStatMat) SELECT MainID, Lnr FROM StatMat"), {}},
         {QStringLiteral("INSERT INTO StatAll (MainID) SELECT MainID FROM skalen"), {}},
         {QStringLiteral("INSERT INTO Balken (MainID) SELECT MainID FROM skalen"), {}},
         {QStringLiteral("INSERT INTO MArtSkal (MainID) SELECT MainID FROM skalen"), {}}});
}

// Seconds the program takes: the selection as the archive window sets it, then its deletion.
double programSeconds(const QString &path)
{
    TDM dm;
    const ProgramWide<TDM>::Binding dmBound(DM, dm);
    if (!dm.a5.open(path) || !dm.OpenAll())
        return -1;
    QElapsedTimer timer;
    timer.start();
    dm.Table1->setFilter(Predicate().atLeast(QStringLiteral("ChargenNr"), SelectedBatch)
                             .atMost(QStringLiteral("ChargenNr"), SelectedBatch));
    const SampleDeletion::Outcome outcome =
        SampleDeletion(*dm.Table1, dm.a5).deleteAll([](int) { return true; });
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    return outcome.deleted == Selected && !outcome.failed() ? seconds : -1;
}

// Seconds for the same rows deleted by plain statements keyed by MainID.
double rawSeconds(const QString &path)
{
    Database db;
    if (!db.open(path))
        return -1;
    QElapsedTimer timer;
    timer.start();
    const QueryResult ids = db.query(QStringLiteral("SELECT MainID FROM skalen WHERE ChargenNr = ?"), {SelectedBatch});
    for (const QVariantList &row : ids.rows) {
        Transaction tx = db.transaction();
        for (const char *table : SampleTables)
            if (!db.execute(QStringLiteral("DELETE FROM \"%1\" WHERE MainID = ?").arg(QLatin1String(table)), {row[0]}))
                return -1;
        if (!tx.commit())
            return -1;
    }
    return ids.rows.size() == std::size_t(Selected) ? double(timer.nsecsElapsed()) / 1e9 : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch(argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("archive-XXXXXX"))
                                   : QDir::temp().filePath(QStringLiteral("archive-XXXXXX")));
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(QByteArray(argv[i]).toInt());
    if (sizes.empty())
        sizes = {0, 1000, 3000};

    std::printf("Deleting %d selected samples (%d measurements x %d points each), one transaction per sample\n",
                Selected, MeasurementsPerSample, Points);
    std::printf("%16s %9s %11s %11s %7s %18s\n", "other samples", "file MB", "program s", "raw SQL s", "ratio",
                "program ms/sample");
    int failures = 0;
    for (int others : sizes) {
        const QString built = scratch.filePath(QStringLiteral("built.abs"));
        const QString program = scratch.filePath(QStringLiteral("program.abs"));
        const QString raw = scratch.filePath(QStringLiteral("raw.abs"));
        for (const QString &file : {built, program, raw})
            QFile::remove(file);
        if (!generate(built, others) || !QFile::copy(built, program) || !QFile::copy(built, raw)) {
            std::fprintf(stderr, "could not build the database of %d other samples\n", others);
            return 1;
        }
        const double megabytes = double(QFileInfo(built).size()) / (1024.0 * 1024.0);
        QFile::remove(built);
        const double programS = programSeconds(program);
        const double rawS = rawSeconds(raw);
        failures += programS < 0 || rawS < 0;
        std::printf("%16d %9.0f %11.2f %11.2f %7.2f %18.2f\n", others, megabytes, programS, rawS, programS / rawS,
                    programS * 1000.0 / Selected);
        for (const QString &file : {program, raw})
            QFile::remove(file);
    }
    std::printf("goal: ratio <= 2 and ms/sample flat as the file grows\n");
    return failures;
}
