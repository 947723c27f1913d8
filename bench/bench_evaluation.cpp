// Evaluation core against plain code, measured in one run and printed as ratios, the sides
// of each comparison alternately after a warm-up:
//  1. storing a 10001-point curve set through the run's point writer in one write vs a raw
//     prepared INSERT of the same rows in one transaction (same forced write; goal <= 1.5x);
//  2. the statistics of one 10001-point curve vs one plain pass over the points computing
//     sum, extremes and squares (goal <= 3x).
// Usage: bench_evaluation [folder for the temporary files]
#include "alternating.h"
#include "curvestatistics.h"
#include "database.h"
#include "databasefile.h"
#include "mustwrite.h"
#include "runpointwriter.h"
#include "runpoints.h"
#include "transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int Points = int(MaxCurvePoints);

std::vector<CurvePoint> makeCurve()
{
    std::vector<CurvePoint> points;
    for (int i = 0; i < Points; ++i)
        points.push_back({i + 1, i * 0.01, 50.0 + (i % 977) * 0.5, -i * 0.01, (i % 13) * 0.25});
    return points;
}

void rawInsert(Database &db, const std::vector<CurvePoint> &curve)
{
    Transaction tx = db.transaction();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db.handle(),
                       "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte, Tiefe2, Haerte2) "
                       "VALUES (1, 1, ?, ?, ?, ?, ?)", -1, &stmt, nullptr);
    for (const CurvePoint &p : curve) {
        sqlite3_bind_int(stmt, 1, p.laufendeNr);
        sqlite3_bind_double(stmt, 2, p.x);
        sqlite3_bind_double(stmt, 3, p.y);
        sqlite3_bind_double(stmt, 4, p.x2);
        sqlite3_bind_double(stmt, 5, p.y2);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    mustCommit(db, tx);
}

// One plain pass: what the statistics need at least.
double plainPass(const std::vector<CurvePoint> &curve)
{
    double sum = 0.0, sq = 0.0, max = -1e300, min = 1e300, sum2 = 0.0;
    for (const CurvePoint &p : curve) {
        sum += p.y;
        sq += p.y * p.y;
        max = std::max(max, p.y);
        min = std::min(min, p.y);
        sum2 += p.y2;
    }
    return sum + sq + max + min + sum2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/evalXXXXXX") : QString());
    const QString path = tmp.filePath(QStringLiteral("bench.abs"));
    if (databasefile::create(path)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
        return 1;
    }
    Database db;
    if (!db.open(path)) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(db.lastError()));
        return 1;
    }
    const std::vector<CurvePoint> curve = makeCurve();
    const auto clear = [&db] { mustExecute(db, QStringLiteral("DELETE FROM werte")); };

    // The raw INSERT with the same forced write the point writer makes.
    const auto forced = [&db](bool on) {
        mustExecute(db, on ? QStringLiteral("PRAGMA synchronous=FULL") : QStringLiteral("PRAGMA synchronous=NORMAL"));
    };
    const auto points = std::make_unique<RunPoints>();
    for (const CurvePoint &p : curve) {
        const int slot = points->count++;
        points->number[std::size_t(slot)] = p.laufendeNr;
        points->x1[std::size_t(slot)] = p.x;
        points->y1[std::size_t(slot)] = p.y;
        points->x2[std::size_t(slot)] = p.x2;
        points->y2[std::size_t(slot)] = p.y2;
    }
    RunPointWriter writer(db);
    const std::vector<Side> stores{
        {"raw INSERT, forced write", [&] { forced(true); rawInsert(db, curve); forced(false); }},
        {"raw INSERT, normal sync", [&] { rawInsert(db, curve); }},
        {"point writer (forced write)",
         [&] {
             writer.begin({1.0, 1});
             if (const Result<void> settled = writer.settle(*points, Points, true); !settled)
                 qFatal("the point writer refused the points: %s", qPrintable(settled.error()));
         }},
    };
    heading("store of %d points, one transaction:\n", Points);
    printComparison(stores, alternate(2, 15, stores, clear), "(goal <= 1.5x the forced raw INSERT)");

    constexpr int Repeats = 200;
    volatile double sink = 0.0;
    const std::vector<Side> statistics{
        {"one plain pass",
         [&] {
             for (int i = 0; i < Repeats; ++i)
                 sink = sink + plainPass(curve);
         }},
        {"curve statistics",
         [&] {
             for (int i = 0; i < Repeats; ++i)
                 sink = sink + MakeStat(curve, 2, 0.0).fields.size();
         }},
    };
    heading("statistics of one %d-point curve (per curve):\n", Points);
    printComparison(statistics, alternate(1, 9, statistics), "(goal <= 3x)", Repeats);
    return 0;
}
