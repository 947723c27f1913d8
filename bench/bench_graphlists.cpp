// Graph window and measurement list, measured in one run and printed as ratios, the sides of
// each comparison alternately after a warm-up:
//  1. making a sample with 100 measurements of 10001 points current and showing its
//     measurement list and its last curve, in a database of 10 and of 1000 samples
//     (each other sample holds one curve of 10001 points);
//  2. a replot of the graph window with a 10001-point curve and its tolerance lines vs
//     QCustomPlot's own replot of the bare curve in a plot of the same size.
// Usage: bench_graphlists [folder for the temporary files]
#include "alternating.h"
#include "database.h"
#include "databasefile.h"
#include "fauflistmessungen.h"
#include "formmain.h"
#include "generateddatabase.h"
#include "globals.h"
#include "measurementgridmodel.h"
#include "planoptions.h"
#include "plotting.h"
#include "table.h"
#include "tdm.h"
#include "transaction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int Points = 10001;
constexpr int TargetMeasurements = 100;
constexpr QSize ChartSize(630, 520);

// Sample 1 holds 100 measurements; samples 2..`samples` one each; every measurement has a
// curve of 10001 points. One plan with tolerance limits on Max.
bool generate(const QString &path, int samples)
{
    return generateDatabase(
        path,
        {{QStringLiteral("INSERT INTO MessArt (Code, Bezeichnung, Reihen, KurveNach, MaxL, MaxU) "
                         "VALUES (1, 'Plan', 1, ?, 400, 4800)"),
          {TDM::newPlanOptions()}},
         {QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ?) "
                         "INSERT INTO skalen (MainID, SkalaID, MessArtCode) SELECT n, 'P-' || n, 1 FROM s"),
          {samples}},
         {QStringLiteral("WITH RECURSIVE m(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM m WHERE n < ?) "
                         "INSERT INTO StatMat (Lnr, MainID, MessungNr, Max) "
                         "SELECT n, CASE WHEN n <= ? THEN 1 ELSE n - ? + 1 END, n, n FROM m"),
          {TargetMeasurements + samples - 1, TargetMeasurements, TargetMeasurements}},
         {QStringLiteral("WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < ?) "
                         "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Haerte, Tiefe) "
                         "SELECT s.MainID, s.Lnr, p.n, p.n * 0.5, p.n * 0.01 FROM StatMat s, p "
                         "ORDER BY s.Lnr, p.n"),
          {Points}}});
}

// One database with the graph window and the measurement list over it. The windows read
// the program's data module (DM) and each other through the program-wide pointers, which
// each side points at its own while it works.
struct Showing {
    // The program's data module and windows are this side's while it lives.
    struct Current {
        explicit Current(Showing &side)
            : dm(DM, side.dm), graph(FormMain, *side.graph), list(FAuflistMessungen, *side.list)
        {
        }
        const ProgramWide<TDM>::Binding dm;
        const ProgramWide<TFormMain>::Binding graph;
        const ProgramWide<TFAuflistMessungen>::Binding list;
    };

    explicit Showing(const QString &path)
    {
        const ProgramWide<TDM>::Binding current(DM, dm);
        ok = dm.a5.open(path) && dm.OpenAll();
        graph.emplace();
        list.emplace();
        graph->resize(ChartSize);
        graph->show();
        list->show();
    }
    // Makes sample 1 current and shows its list and its last curve.
    void show()
    {
        const Current current(*this);
        dm.Table1->locate(QStringLiteral("MainID"), 1);
        dm.TStatMat->last();
        list->model()->rowCount();
        graph->ShowGraph();
        QApplication::processEvents();
    }
    // Another sample current, so that the next show reads everything anew.
    void away()
    {
        const Current current(*this);
        dm.Table1->last();
        dm.TStatMat->last();
        list->model()->rowCount();
        QApplication::processEvents();
    }
    TDM dm;
    bool ok = false;
    std::optional<TFormMain> graph;
    std::optional<TFAuflistMessungen> list;
};

void sampleOpening(const QString &folder)
{
    std::vector<std::unique_ptr<Showing>> databases;
    for (int samples : {10, 1000}) {
        const QString path = QDir(folder).filePath(QStringLiteral("samples%1.abs").arg(samples));
        QFile::remove(path);
        if (!generate(path, samples)) {
            std::printf("generating %d samples failed\n", samples);
            return;
        }
        databases.push_back(std::make_unique<Showing>(path));
        if (!databases.back()->ok)
            return;
    }
    Showing &small = *databases[0];
    Showing &large = *databases[1];
    const std::vector<Side> sides{
        {"10 samples", [&] { small.show(); }, [&] { small.away(); }},
        {"1000 samples", [&] { large.show(); }, [&] { large.away(); }},
    };
    heading("open sample, list 100 measurements, show last curve:\n");
    printComparison(sides, alternate(2, 9, sides), "(target <= 1.2)");
    for (Showing *showing : {&small, &large}) {
        const Showing::Current current(*showing);
        if (showing->list->model()->rowCount() != TargetMeasurements)
            std::printf("  (list shows %d rows, expected %d)\n", showing->list->model()->rowCount(), TargetMeasurements);
    }
}

void replot(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("replot.abs"));
    QFile::remove(path);
    if (!generate(path, 1))
        return;
    TDM dm;
    const ProgramWide<TDM>::Binding dmBound(DM, dm);
    if (!dm.a5.open(path) || !dm.OpenAll())
        return;
    dm.TStatMat->last();
    TFormMain graph;
    const ProgramWide<TFormMain>::Binding graphBound(FormMain, graph);
    graph.resize(ChartSize);
    graph.show();
    graph.ShowGraph();
    const QSize plotSize = graph.DBChart1->size();

    QCustomPlot bare;
    bare.resize(plotSize);
    auto *curve = new QCPCurve(bare.xAxis, bare.yAxis);
    QVector<double> x, y;
    for (int i = 1; i <= Points; ++i) {
        x.append(i * 0.01);
        y.append(i * 0.5);
    }
    curve->setData(x, y);
    bare.rescaleAxes();
    bare.show();
    QApplication::processEvents();

    const std::vector<Side> sides{
        {"bare QCustomPlot", [&] { bare.replot(QCustomPlot::rpImmediateRefresh); }},
        {"graph window with tolerance lines", [&] { graph.DBChart1->replot(QCustomPlot::rpImmediateRefresh); }},
    };
    heading("replot of a 10001-point curve:\n");
    printComparison(sides, alternate(3, 31, sides), "(target <= 1.5)");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    globals::AppDir = folder + u'/';
    replot(folder);
    sampleOpening(folder);
    return 0;
}
