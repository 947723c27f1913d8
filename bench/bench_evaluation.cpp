// Evaluation core against plain code, measured in one run and printed as ratios:
//  1. pasting a 10001-point curve from the value buffer into a measurement vs a raw
//     prepared INSERT of the same rows in one transaction (same forced write; goal <= 1.5x);
//  2. the statistics of one 10001-point curve vs one plain pass over the points computing
//     sum, extremes and squares (goal <= 3x).
// Usage: bench_evaluation [folder for the temporary files]
#include "curvestatistics.h"
#include "curvestore.h"
#include "database.h"
#include "databasefile.h"
#include "mediantime.h"
#include "transaction.h"
#include "valuebuffer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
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
    tx.commit();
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
    const auto clear = [&db] { db.execute(QStringLiteral("DELETE FROM werte")); };

    const double paste = medianMs(15, [&] {
        ValueBuffer.fill(curve);
        curvestore::paste(db, {1.0, 1}, ValueBuffer, 2, false);
    }, clear);
    db.execute(QStringLiteral("PRAGMA synchronous=FULL"));
    const double rawFull = medianMs(15, [&] { rawInsert(db, curve); }, clear);
    db.execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
    const double rawNormal = medianMs(15, [&] { rawInsert(db, curve); }, clear);
    std::printf("paste of %d points (buffer fill, one transaction, forced write): %.2f ms\n", Points, paste);
    std::printf("  vs raw INSERT, same forced write: %.2f ms  ratio %.2fx (goal <= 1.5x)\n", rawFull, paste / rawFull);
    std::printf("  vs raw INSERT, normal sync:       %.2f ms  ratio %.2fx\n", rawNormal, paste / rawNormal);

    constexpr int Repeats = 200;
    volatile double sink = 0.0;
    const double stats = medianMs(9, [&] {
        for (int i = 0; i < Repeats; ++i)
            sink = sink + MakeStat(curve, 2, 0.0).fields.size();
    });
    const double plain = medianMs(9, [&] {
        for (int i = 0; i < Repeats; ++i)
            sink = sink + plainPass(curve);
    });
    std::printf("statistics of one %d-point curve: %.1f us\n", Points, stats * 1000.0 / Repeats);
    std::printf("  vs one plain pass: %.1f us  ratio %.2fx (goal <= 3x)\n", plain * 1000.0 / Repeats, stats / plain);
    return 0;
}
