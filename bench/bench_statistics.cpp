// Statistics engine, measured in one run and printed as ratios:
//  1. a statistics pass (GetStat) over a sample of 1000 measurements, in a database of 1000
//     samples, vs one raw SQL aggregate over the same rows plus the two record writes (the
//     sample's limits and its statistics record);
//  2. the histogram classes of 1000 values in 100 classes spread over a span of 1,000,000
//     classes vs over a span of 100.
// The sides of each comparison run alternately after a warm-up, printed as min / median / max.
// Usage: bench_statistics [folder for the temporary files]
#include "database.h"
#include "databasefile.h"
#include "alternating.h"
#include "globals.h"
#include "histogramclasses.h"
#include "mustwrite.h"
#include "planoptions.h"
#include "samplestatistics.h"
#include "table.h"
#include "tdm.h"
#include "transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int Measurements = 1000;
constexpr int Samples = 1000;

// Sample 1 holds 1000 measurements (every 50th marked as left out); samples 2..1000 one each.
bool generate(const QString &path)
{
    if (databasefile::create(path))
        return false;
    Database db;
    if (!db.open(path))
        return false;
    Transaction tx = db.transaction();
    const bool ok =
        db.execute(QStringLiteral("INSERT INTO MessArt (Code, Bezeichnung, Reihen, KurveNach, MaxL, MaxU) "
                                  "VALUES (1, 'Plan', 1, ?, 480, 520)"),
                   {TDM::newPlanOptions()})
        && db.execute(QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ?) "
                                     "INSERT INTO skalen (MainID, SkalaID, MessArtCode) SELECT n, 'P-' || n, 1 FROM s"),
                      {Samples})
        && db.execute(QStringLiteral("WITH RECURSIVE m(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM m WHERE n < ?) "
                                     "INSERT INTO StatMat (Lnr, MainID, MessungNr, Max, Reserve2) "
                                     "SELECT n, CASE WHEN n <= ? THEN 1 ELSE n - ? + 1 END, n, "
                                     "500 + (n % 37) * 0.73 - (n % 11) * 1.9, CASE WHEN n % 50 = 0 THEN 'x' END FROM m"),
                      {Measurements + Samples - 1, Measurements, Measurements});
    return ok && tx.commit();
}

// The same figures as far as SQL gives them in one statement, then the two writes.
void rawAggregate(Database &db, qint64 statAllLnr)
{
    const QueryResult r = db.query(
        QStringLiteral(R"(SELECT COUNT(*), MIN("Max"), MAX("Max"), AVG("Max"), SUM("Max" * "Max"), )"
                       R"(SUM(CASE WHEN "Max" BETWEEN ? AND ? THEN 1 ELSE 0 END) FROM "StatMat" )"
                       R"(WHERE "MainID" = ? AND TRIM(COALESCE("Reserve2", '')) = '')"),
        {480.0, 520.0, 1});
    const QVariantList &row = r.rows.front();
    const double n = row[0].toDouble();
    const double mean = row[3].toDouble();
    const double variance = (row[4].toDouble() - n * mean * mean) / (n - 1);
    const double s = std::sqrt(variance);
    mustExecute(db, QStringLiteral(R"(UPDATE "skalen" SET "OtolA" = ?, "UtolA" = ? WHERE "MainID" = ?)"), {520.0, 480.0, 1});
    mustExecute(db,
                QStringLiteral(R"(UPDATE "StatAll" SET "Anzahl" = ?, "Min" = ?, "Max" = ?, "Range" = ?, "Mittelwert" = ?, )"
                               R"("StAbweichung" = ?, "Varianz" = ?, "VarKoef" = ?, "CPK" = ?, "CM" = ?, "Gut" = ?, )"
                               R"("Schlecht" = ? WHERE "Lnr" = ?)"),
                {n, row[1], row[2], row[2].toDouble() - row[1].toDouble(), mean, std::nearbyint(s * 100) / 100, variance,
                 s / mean * 100, std::min(520 - mean, mean - 480) / (3 * s), 40 / (6 * s), row[5].toDouble() / n * 100,
                 (n - row[5].toDouble()) / n * 100, statAllLnr});
}

void statisticsPass(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("statistics.abs"));
    QFile::remove(path);
    if (!generate(path)) {
        std::printf("generating the database failed\n");
        return;
    }
    TDM dm;
    const ProgramWide<TDM>::Binding dmBound(DM, dm);
    if (!dm.a5.open(path) || !dm.OpenAll()) {
        std::printf("opening the database failed\n");
        return;
    }
    dm.Table1->locate(QStringLiteral("MainID"), 1);
    dm.TStatMat->last();
    SampleStatistics statistics(dm);
    const StatisticsPass first = statistics.GetStat(1);
    if (first.values.size() != std::size_t(Measurements - Measurements / 50))
        std::printf("  (the pass counted %zu values)\n", first.values.size());
    const qint64 statAllLnr = dm.TStatAll->currentKey();

    // The same number again leaves the sample's limits as they are; alternating numbers
    // change them, so every pass also posts the sample row.
    // Every round leaves the number at 1; the alternating pass asks for 2, the same-number
    // pass for 1 after an untimed pass for 1.
    const std::vector<Side> sides{
        {"raw SQL aggregate and two writes", [&] { rawAggregate(dm.a5, statAllLnr); }},
        {"pass for alternating numbers", [&] { statistics.GetStat(2); }},
        {"pass for the same number", [&] { statistics.GetStat(1); }, [&] { statistics.GetStat(1); }},
    };
    heading("statistics of %d measurements:\n", Measurements);
    printComparison(sides, alternate(3, 21, sides), "(target <= 2)");
}

// The same 100 distinct classes, 10 values each, once next to each other (a span of 100
// classes) and once spread over a span of 1,000,000 classes.
void classSpan()
{
    constexpr int Distinct = 100;
    std::vector<double> narrow;
    std::vector<double> wide;
    for (int i = 0; i < Measurements; ++i) {
        const int k = (i * 37) % Distinct;
        narrow.push_back(k / 100.0);
        wide.push_back(k * (10000.0 / (Distinct - 1)));
    }
    std::size_t narrowClasses = 0;
    std::size_t wideClasses = 0;
    const std::vector<Side> sides{
        {"span of 100 classes", [&] { narrowClasses = histogramClasses(narrow).classes.size(); }},
        {"span of 1,000,000 classes", [&] { wideClasses = histogramClasses(wide).classes.size(); }},
    };
    const std::vector<std::vector<double>> times = alternate(10, 101, sides);
    heading("classes of %d values (%zu and %zu classes):\n", Measurements, narrowClasses, wideClasses);
    printComparison(sides, times, "(target: no dearer, 1 within the noise)");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    globals::AppDir = folder + u'/';
    statisticsPass(folder);
    classSpan();
    return 0;
}
