// The multi-curve overlay at its fullest, measured in one run and printed as ratios and
// times: 40 measurements with forward and return curves of 10001 points each,
//  1. loaded and drawn by the overlay window vs one raw ordered SELECT per measurement
//     (target <= 1.5);
//  2. a redraw of the drawn overlay (target under 200 ms), which is also the share of the
//     chart's painting in 1.
// The three run alternately after a warm-up and print as min / median / max.
// Usage: bench_curveviews [folder for the temporary files]
#include "alternating.h"
#include "database.h"
#include "formmain.h"
#include "generateddatabase.h"
#include "multicurve.h"
#include "planoptions.h"
#include "plotting.h"
#include "table.h"
#include "tdm.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Points = 10001;
constexpr int Curves = 40;
constexpr QSize WindowSize(900, 650);
constexpr int Runs = 7;

// One sample with Curves + 1 measurements (the overlay draws Curves of them from the first),
// each with a forward curve rising and falling and a return curve running back.
bool generate(const QString &path)
{
    return generateDatabase(
        path,
        {{QStringLiteral("INSERT INTO MessArt (Code, Bezeichnung, Reihen, Num1, KurveNach) VALUES (1, 'Plan', 2, ?, ?)"),
          {Curves, TDM::newPlanOptions()}},
         {QStringLiteral("INSERT INTO skalen (MainID, SkalaID, MessArtCode) VALUES (1, 'BENCH', 1)"), {}},
         {QStringLiteral("WITH RECURSIVE m(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM m WHERE n < ?) "
                         "INSERT INTO StatMat (Lnr, MainID, MessungNr) SELECT n, 1, n FROM m"),
          {Curves + 1}},
         {QStringLiteral("WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < ?) "
                         "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte, Tiefe2, Haerte2) "
                         "SELECT 1, s.Lnr, p.n, p.n * 0.001, (p.n % 5000) * 0.2 + s.Lnr, "
                         "(? - p.n) * 0.001, (? - p.n) * 0.1 + s.Lnr FROM StatMat s, p ORDER BY s.Lnr, p.n"),
          {Points, Points, Points}}});
}

// One ordered SELECT per drawn measurement, every column of every point read.
double rawSelects(Database &db)
{
    double sum = 0.0;
    sqlite3_stmt *stmt = db.prepared(QStringLiteral(
        "SELECT Tiefe, Haerte, Haerte2, Tiefe2 FROM werte WHERE MainID = ? AND LnrStatMat = ? ORDER BY LaufendeNr, Nummer"));
    for (int lnr = 1; lnr <= Curves; ++lnr) {
        sqlite3_bind_double(stmt, 1, 1.0);
        sqlite3_bind_int64(stmt, 2, lnr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < 4; ++c)
                sum += sqlite3_column_double(stmt, c);
        sqlite3_reset(stmt);
    }
    return sum;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const QString path = QDir(folder).filePath(QStringLiteral("curveviews.abs"));
    QFile::remove(path);
    if (!generate(path)) {
        std::printf("generating the database failed\n");
        return 1;
    }
    TDM dm;
    const ProgramWide<TDM>::Binding dmBound(DM, dm);
    if (!dm.a5.open(path) || !dm.OpenAll()) {
        std::printf("opening the database failed\n");
        return 1;
    }
    TFormMain graph;
    const ProgramWide<TFormMain>::Binding graphBound(FormMain, graph);
    TMultiCurve overlay({.dm = dm, .graph = graph});
    const ProgramWide<TMultiCurve>::Binding overlayBound(MultiCurve, overlay);
    overlay.resize(WindowSize);
    dm.TStatMat->first();
    overlay.BeforePrint();
    overlay.show();
    QApplication::processEvents();
    const int drawn = int(overlay.layout().curves.size());

    double checksum = 0.0;
    const auto reset = [&] {
        overlay.AfterPrint();
        overlay.BeforePrint();
    };
    const std::vector<Side> sides{
        {"raw ordered SELECT per measurement", [&] { checksum += rawSelects(dm.a5); }},
        {"overlay loaded and drawn",
         [&] {
             overlay.ShowLineClick();
             QApplication::processEvents();  // the chart's painting
         },
         reset},
        {"redraw of the overlay", [&] { overlay.DBChart1->replot(); }},
    };
    const std::vector<std::vector<double>> times = alternate(1, Runs, sides);

    heading("overlay of %d curves (%d measurements with return curves, %d points each)\n", drawn, drawn / 2, Points);
    printComparison({sides[0], sides[1]}, {times[0], times[1]}, "(target <= 1.5)");
    const Spread redraw = spreadOf(times[2]);
    std::printf("  %-40s %9.3f / %9.3f / %9.3f ms (min / median / max; target < 200 ms)\n", sides[2].label.c_str(),
                redraw.min, redraw.median, redraw.max);
    std::vector<double> withoutPainting;
    for (std::size_t r = 0; r < times[0].size(); ++r)
        withoutPainting.push_back((times[1][r] - times[2][r]) / times[0][r]);
    const Spread ratio = spreadOf(withoutPainting);
    std::printf("  ratio without the chart's painting: %.2f / %.2f / %.2f\n", ratio.min, ratio.median, ratio.max);
    return checksum > 0.0 ? 0 : 1;
}
