// Master data against plain SQL, measured in one run and printed as ratios and rates:
//  1. a 10001-point measurement taken into a tolerance curve that holds 10001 points (the
//     program's path: copy into the measured-value buffer, then in one transaction delete
//     the points, append the band and number it) vs raw SQL with the same reads and writes:
//     the measurement read, the points deleted, the band inserted, its numbers read back
//     (goal <= 1.5x);
//  2. the complete copy of a sample with 5, 10, 20 and 40 measurements of 1000 points: time
//     per measurement, which stays flat when the copy grows linearly.
// Timed after a warm-up, the sides of 1 alternately, printed as min / median / max.
// Usage: bench_masterdata [folder for the temporary files]
#include "alternating.h"
#include "buffercommands.h"
#include "curvestore.h"
#include "database.h"
#include "databasefile.h"
#include "samplecopy.h"
#include "table.h"
#include "tdm.h"
#include "tolerancecurves.h"
#include "transaction.h"
#include "yesdialogs.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int Points = int(MaxCurvePoints);
constexpr int Runs = 21;
constexpr int CopyPoints = 1000;

bool execute(Database &db, const QString &sql, const QVariantList &params = {})
{
    if (db.execute(sql, params))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(db.lastError()));
    return false;
}

// Sample `mainId` with `measurements` measurements of `points` points each.
bool addSample(Database &db, qint64 mainId, int measurements, int points)
{
    Transaction transaction = db.transaction();
    if (!execute(db, QStringLiteral("INSERT INTO skalen (MainID, SkalaID) VALUES (?, ?)"),
                 {mainId, QStringLiteral("S%1").arg(mainId)}))
        return false;
    for (int m = 1; m <= measurements; ++m) {
        if (!execute(db, QStringLiteral("INSERT INTO StatMat (MainID, MessungNr, LnrMessung, Max) VALUES (?, ?, ?, ?)"),
                     {mainId, m, m, 10.0 * m}))
            return false;
        const qint64 lnr = db.lastInsertId();
        for (int n = 1; n <= points; ++n)
            if (!execute(db, QStringLiteral("INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) "
                                            "VALUES (?, ?, ?, ?, ?)"),
                         {mainId, lnr, n, n * 0.01, 50.0 + (n % 977) * 0.5}))
                return false;
        if (!execute(db, QStringLiteral("INSERT INTO MessArtStatMat (MainID, LnrStatMat, Bezeichnung) VALUES (?, ?, 'P')"),
                     {mainId, lnr}))
            return false;
    }
    return transaction.commit();
}

// Raw SQL doing the program's reads and writes: the measurement's points read in their
// order, and in one transaction the curve's points deleted, the band inserted and its
// numbering read back in stored order (a band just taken is numbered: no write follows).
bool rawBand(Database &db, double mainId, qint64 lnr)
{
    sqlite3 *handle = db.handle();
    sqlite3_stmt *read = nullptr;
    sqlite3_prepare_v2(handle,
                       "SELECT LaufendeNr, Tiefe, Haerte, Tiefe2, Haerte2 FROM werte WHERE MainID = ? AND LnrStatMat = ? "
                       "ORDER BY LaufendeNr, Nummer",
                       -1, &read, nullptr);
    sqlite3_bind_double(read, 1, mainId);
    sqlite3_bind_int64(read, 2, lnr);
    std::vector<CurvePoint> points;
    while (sqlite3_step(read) == SQLITE_ROW)
        points.push_back({sqlite3_column_int(read, 0), sqlite3_column_double(read, 1), sqlite3_column_double(read, 2),
                          sqlite3_column_double(read, 3), sqlite3_column_double(read, 4)});
    sqlite3_finalize(read);

    Transaction transaction = db.transaction();
    if (!db.execute(QStringLiteral("DELETE FROM TolWerte WHERE TolCode = 1")))
        return false;
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(handle,
                       "INSERT INTO TolWerte (TolCode, ObenY, ObenX, UntenY, UntenX, LNr) VALUES (1, ?, ?, ?, ?, ?)", -1,
                       &insert, nullptr);
    for (const curvestore::TolerancePoint &t : curvestore::toleranceBand(points)) {
        sqlite3_bind_double(insert, 1, t.obenY);
        sqlite3_bind_double(insert, 2, t.obenX);
        sqlite3_bind_double(insert, 3, t.untenY);
        sqlite3_bind_double(insert, 4, t.untenX);
        sqlite3_bind_int(insert, 5, t.lnr);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_stmt *numbers = nullptr;
    sqlite3_prepare_v2(handle, "SELECT rowid, LNr FROM TolWerte WHERE TolCode = 1 ORDER BY rowid", -1, &numbers, nullptr);
    qint64 expected = 0;
    bool numbered = true;
    while (sqlite3_step(numbers) == SQLITE_ROW)
        numbered = sqlite3_column_int64(numbers, 1) == ++expected && numbered;
    sqlite3_finalize(numbers);
    return numbered && expected == qint64(points.size()) && transaction.commit();
}

// Deletes the copies the copy benchmark made (every sample above `keep`), untimed.
bool dropCopies(Database &db, qint64 keep)
{
    Transaction transaction = db.transaction();
    for (const char *table : {"werte", "MessArtStatMat", "StatMat", "MArtSkal", "skalen"})
        if (!db.execute(QStringLiteral("DELETE FROM \"%1\" WHERE MainID > ?").arg(QLatin1String(table)), {keep}))
            return false;
    return transaction.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/masterdata-XXXXXX") : QString());
    const QString path = scratch.filePath(QStringLiteral("bench.abs"));
    YesDialogs dialogs;
    UserDialogs::install(&dialogs);
    if (const auto error = databasefile::create(path)) {
        std::fprintf(stderr, "cannot create %s: %s\n", qPrintable(path), qPrintable(*error));
        return 1;
    }
    TDM dm;
    const ProgramWide<TDM>::Binding dmBound(DM, dm);
    if (!dm.a5.open(path) || !addSample(dm.a5, 1, 1, Points)
        || !execute(dm.a5, QStringLiteral("INSERT INTO TolList (TolCode, TolText) VALUES (1, 'Band')")) || !dm.OpenAll()) {
        std::fprintf(stderr, "cannot prepare %s: %s\n", qPrintable(path), qPrintable(dm.a5.lastError()));
        return 1;
    }
    dm.Table1->first();
    dm.TStatMat->first();
    dm.TabTolList->first();

    // 1. The curve from the measurement, each run replacing the 10001 points of the last.
    ToleranceCurves curves(dm.a5);
    bool ok = true;
    const MeasurementKey measurement = currentMeasurementKey(dm);
    const std::vector<Side> sides{
        {"raw SELECT, DELETE, INSERT, numbers read",
         [&] { ok = rawBand(dm.a5, measurement.mainId, measurement.lnr) && ok; }},
        {"buffer copy, delete, band, numbering",
         [&] {
             ok = curves.replacePoints(1, [&] {
                 Button1KopierenClick(dm);
                 return EinfugenGrenzKurven(dm);
             }) && ok;
         }},
    };
    const std::vector<std::vector<double>> times = alternate(2, Runs, sides);
    if (!ok || curves.pointCount(1) != Points) {
        std::fprintf(stderr, "the curve was not made: %s\n", qPrintable(dm.a5.lastError()));
        return 1;
    }
    std::printf("Curve of %d points from a measurement into a curve of %d points, %d runs\n", Points, Points, Runs);
    printComparison(sides, times, "(goal <= 1.5)");

    // 2. The complete copy, per measurement, for growing samples.
    std::printf("Complete copy of a sample, measurements of %d points, %d runs after a warm-up\n", CopyPoints,
                Runs / 4);
    qint64 next = 10;
    double first = 0;
    for (int measurements : {5, 10, 20, 40}) {
        const qint64 source = next++;
        const qint64 keep = source;
        if (!addSample(dm.a5, source, measurements, CopyPoints))
            return 1;
        SampleCopy copy(dm.a5);
        const std::vector<Side> copying{
            {"copy", [&] { ok = copy.copyComplete(source, QStringLiteral("copy"), {}) != 0 && ok; },
             [&] { ok = dropCopies(dm.a5, keep) && ok; }},
        };
        std::vector<double> perMeasurement = alternate(1, Runs / 4, copying).front();
        if (!ok || !dropCopies(dm.a5, keep)) {
            std::fprintf(stderr, "the copy failed: %s\n", qPrintable(dm.a5.lastError()));
            return 1;
        }
        for (double &ms : perMeasurement)
            ms /= measurements;
        const Spread ms = spreadOf(perMeasurement);
        if (first == 0)
            first = ms.median;
        std::printf("  %2d measurements: %6.3f / %6.3f / %6.3f ms per measurement (min / median / max), "
                    "median %.2fx of 5\n",
                    measurements, ms.min, ms.median, ms.max, ms.median / first);
        next = keep + 1;
    }
    UserDialogs::install(nullptr);
    return 0;
}
