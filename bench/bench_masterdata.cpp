// Master data against plain SQL, measured in one run and printed as ratios and rates:
//  1. a 10001-point measurement taken into a tolerance curve that holds 10001 points, on a
//     zigzag and on a smooth curve: the click on "aktuelle Messung als Grenzkurven übernehmen"
//     in the curve list, answered yes, through to the finished repaint of the point grid and
//     the curve's graph (offscreen), vs a floor of raw SQL with the same reads and writes (the
//     measurement read, the points deleted, the band inserted, its numbers read back) plus one
//     bare QCustomPlot replot of the band; the program's curve object alone (copy into the
//     measured-value buffer, then in one transaction delete the points, append the band and
//     number it) shows its share (goal: the window <= 1.5x the floor);
//  2. the complete copy of a sample with 5, 10, 20 and 40 measurements of 1000 points: time
//     per measurement, which stays flat when the copy grows linearly.
// Timed after a warm-up, the sides of 1 alternately, printed as min / median / max.
// Usage: bench_masterdata [folder for the temporary files]
#include "alternating.h"
#include "buffercommands.h"
#include "curveshapes.h"
#include "curvestore.h"
#include "database.h"
#include "databasefile.h"
#include "formtolgraph.h"
#include "formtollist.h"
#include "formtolwerte.h"
#include "globals.h"
#include "measurementbookmarks.h"
#include "plotting.h"
#include "samplecopy.h"
#include "table.h"
#include "tablegrid.h"
#include "tdm.h"
#include "tolerancecurves.h"
#include "transaction.h"
#include "windowclick.h"
#include "yesdialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int Points = int(MaxCurvePoints);
static_assert(Points == curveshapes::Points);
constexpr int Runs = 21;
constexpr int CopyPoints = 1000;

bool execute(Database &db, const QString &sql, const QVariantList &params = {})
{
    if (db.execute(sql, params))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(db.lastError()));
    return false;
}

// Sample `mainId` with `measurements` measurements of `points` points each, of `shape`.
bool addSample(Database &db, qint64 mainId, int measurements, int points,
               const curveshapes::Shape &shape = curveshapes::Shapes[0])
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
                         {mainId, lnr, n, curveshapes::x(n), shape.y(n)}))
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

// The curve from the measurement of sample `mainId`, its sides alternately; false when a side failed.
bool curveFromMeasurement(TDM &dm, TFormTolList &list, TFormTolGraph &graph, TFormTolWerte &points, qint64 mainId,
                          const curveshapes::Shape &shape)
{
    dm.Table1->locate(QStringLiteral("MainID"), mainId);
    dm.TStatMat->first();
    MeasurementBookmarks::StoreMyMessNrTStatMat(*dm.TStatMat);
    const MeasurementKey measurement = currentMeasurementKey(dm);
    ToleranceCurves curves(dm.a5);
    // The floor's plot: both polylines of the band this measurement makes, in the graph's size.
    QCustomPlot bare;
    QVector<double> ox, oy, ux, uy;
    for (const curvestore::TolerancePoint &t : curvestore::toleranceBand(curvestore::readPoints(dm.a5, measurement))) {
        ox.append(t.obenX);
        oy.append(t.obenY);
        ux.append(t.untenX);
        uy.append(t.untenY);
    }
    bare.addGraph()->setData(ox, oy);
    bare.addGraph()->setData(ux, uy);
    bare.resize(graph.DBChart1->size());
    bare.rescaleAxes();
    bare.show();
    runUntilIdle();

    bool ok = true;
    EventTally graphPaints{graph.DBChart1};
    EventTally gridPaints{points.DBGrid1->viewport()};
    const std::vector<Side> sides{
        {"floor: raw SELECT, DELETE, INSERT, numbers read + bare replot",
         [&] {
             ok = rawBand(dm.a5, measurement.mainId, measurement.lnr) && ok;
             throughToPaint([&] { bare.replot(QCustomPlot::rpImmediateRefresh); })();
         }},
        {"curve object alone: buffer copy, delete, band, numbering",
         [&] {
             ok = curves.replacePoints(1, [&] {
                 Button1KopierenClick(dm);
                 return EinfugenGrenzKurven(dm);
             }) && ok;
         }},
        {"window, click to paint", throughToPaint([&] { list.Panel5->click(); }),
         [&] {
             graphPaints.reset();
             gridPaints.reset();
         }},
    };
    const std::vector<std::vector<double>> times = alternate(2, Runs, sides);
    if (!ok || curves.pointCount(1) != Points) {
        std::fprintf(stderr, "the curve was not made: %s\n", qPrintable(dm.a5.lastError()));
        return false;
    }
    heading("Curve of %d points (%s) from a measurement into a curve of %d points:\n", Points, shape.name, Points);
    std::printf("  %d rounds after 2 of warm-up\n", Runs);
    printComparison(sides, times, "(goal <= 1.5)");
    std::printf("  the window's click of the last round painted the graph %d and the grid %d times\n",
                graphPaints.count(), gridPaints.count());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir scratch(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/masterdata-XXXXXX") : QString());
    globals::AppDir = scratch.path() + u'/';
    const QString path = scratch.filePath(QStringLiteral("bench.abs"));
    YesDialogs dialogs;
    UserDialogs::install(&dialogs);
    if (const auto error = databasefile::create(path)) {
        std::fprintf(stderr, "cannot create %s: %s\n", qPrintable(path), qPrintable(*error));
        return 1;
    }
    TDM dm;
    const ProgramWide<TDM>::Binding dmBound(DM, dm);
    if (!dm.a5.open(path) || !addSample(dm.a5, 1, 1, Points, curveshapes::Shapes[0])
        || !addSample(dm.a5, 2, 1, Points, curveshapes::Shapes[1])
        || !execute(dm.a5, QStringLiteral("INSERT INTO TolList (TolCode, TolText) VALUES (1, 'Band')")) || !dm.OpenAll()) {
        std::fprintf(stderr, "cannot prepare %s: %s\n", qPrintable(path), qPrintable(dm.a5.lastError()));
        return 1;
    }
    dm.TabTolList->first();

    // 1. The curve from the measurement, each run replacing the 10001 points of the last: the
    // list with its point editor and graph, as the program opens them.
    {
        TFormTolList list(dm);
        list.setHooks({.measurementIntoCurve = [&dm] { return measurementIntoToleranceCurve(dm); },
                       .redrawMainGraph = [] {}});
        TFormTolWerte points(list, dm);
        TFormTolGraph graph(list, points, dm);
        list.show();
        list.ButtBearbeitenClick();
        runUntilIdle();
        qint64 mainId = 0;
        for (const curveshapes::Shape &shape : curveshapes::Shapes)
            if (!curveFromMeasurement(dm, list, graph, points, ++mainId, shape))
                return 1;
        list.hide();
    }
    bool ok = true;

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
