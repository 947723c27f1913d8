// Graph window and measurement list, measured in one run and printed as ratios:
//  1. making a sample with 100 measurements of 10001 points current and showing its
//     measurement list and its last curve, in a database of 10 and of 1000 samples
//     (each other sample holds one curve of 10001 points);
//  2. a replot of the graph window with a 10001-point curve and its tolerance lines vs
//     QCustomPlot's own replot of the bare curve in a plot of the same size.
// Usage: bench_graphlists [folder for the temporary files]
#include "database.h"
#include "databasefile.h"
#include "fauflistmessungen.h"
#include "formmain.h"
#include "generateddatabase.h"
#include "globals.h"
#include "measurementgridmodel.h"
#include "mediantime.h"
#include "planoptions.h"
#include "table.h"
#include "tdm.h"
#include "transaction.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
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
          {PlanOptions::newPlanString()}},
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

// Median time to make sample 1 current and show its list and its last curve; between
// runs the last sample is made current, so each run reads everything anew.
double openSample(const QString &path)
{
    TDM dm;
    if (!dm.a5.open(path) || !dm.OpenAll())
        return -1;
    TFormMain graph;
    TFAuflistMessungen list;
    graph.resize(ChartSize);
    graph.show();
    list.show();
    const double ms = medianMs(
        9,
        [&] {
            dm.Table1->locate(QStringLiteral("MainID"), 1);
            dm.TStatMat->last();
            list.model()->rowCount();
            graph.ShowGraph();
            QApplication::processEvents();
        },
        [&] {
            dm.Table1->last();
            dm.TStatMat->last();
            list.model()->rowCount();
            QApplication::processEvents();
        });
    if (list.model()->rowCount() != TargetMeasurements)
        std::printf("  (list shows %d rows, expected %d)\n", list.model()->rowCount(), TargetMeasurements);
    return ms;
}

void sampleOpening(const QString &folder)
{
    std::vector<double> times;
    for (int samples : {10, 1000}) {
        const QString path = QDir(folder).filePath(QStringLiteral("samples%1.abs").arg(samples));
        QFile::remove(path);
        if (!generate(path, samples)) {
            std::printf("generating %d samples failed\n", samples);
            return;
        }
        times.push_back(openSample(path));
        std::printf("open sample, list 100 measurements, show last curve, %4d samples: %8.2f ms\n", samples,
                    times.back());
    }
    std::printf("ratio 1000 vs 10 samples: %.2f (target <= 1.2)\n", times[1] / times[0]);
}

void replot(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("replot.abs"));
    QFile::remove(path);
    if (!generate(path, 1))
        return;
    TDM dm;
    if (!dm.a5.open(path) || !dm.OpenAll())
        return;
    dm.TStatMat->last();
    TFormMain graph;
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

    const double own = medianMs(31, [&] { bare.replot(QCustomPlot::rpImmediateRefresh); });
    const double ours = medianMs(31, [&] { graph.DBChart1->replot(QCustomPlot::rpImmediateRefresh); });
    std::printf("replot of a 10001-point curve: bare QCustomPlot %.2f ms, graph window with tolerance lines %.2f ms\n",
                own, ours);
    std::printf("ratio graph window vs bare: %.2f (target <= 1.5)\n", ours / own);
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
