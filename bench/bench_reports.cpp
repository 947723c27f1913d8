// Single-measurement protocols to PDF, measured in one run and printed as ratios:
//  1. series of 50 protocols of 50 measurements with 10001 points each, one after the other
//     as the print menu makes them (make the measurement current, the graph window draws it,
//     the protocol is filled and written as PDF): the first five pages of a series against
//     its last five, series after series after a warm-up series, so that neither side pays
//     for a cold start;
//  2. one protocol against its floor: one raw ordered SELECT of the measurement's points
//     plus drawing a chart of that curve alone into a PDF page, the two alternately after a
//     warm-up, as min / median / max.
// Usage: bench_reports [folder for the temporary files]
#include "alternating.h"
#include "database.h"
#include "formmain.h"
#include "generateddatabase.h"
#include "globals.h"
#include "hvprot.h"
#include "planoptions.h"
#include "plotting.h"
#include "reportoutput.h"
#include "table.h"
#include "tdm.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int Points = 10001;
constexpr int Measurements = 50;
const QSizeF ChartMm(171.3, 147.5);

// One sample with 50 measurements of 10001 points, each with its plan copy.
bool generate(const QString &path)
{
    return generateDatabase(
        path,
        {{QStringLiteral("INSERT INTO MessArt (Code, Bezeichnung, Reihen, KurveNach, MaxL, MaxU) "
                         "VALUES (1, 'Plan', 1, ?, 400, 4800)"),
          {TDM::newPlanOptions()}},
         {QStringLiteral("INSERT INTO skalen (MainID, SkalaID, MessArtCode) VALUES (1, 'P-1', 1)"), {}},
         {QStringLiteral("WITH RECURSIVE m(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM m WHERE n < ?) "
                         "INSERT INTO StatMat (Lnr, MainID, MessungNr, Anzahl, Max, Mittelwert, Min) "
                         "SELECT n, 1, n, ?, 5000, 2500, 0 FROM m"),
          {Measurements, Points}},
         {QStringLiteral(
              "INSERT INTO MessArtStatMat (MainID, LnrStatMat, MaxL, MaxU) SELECT 1, Lnr, 400, 4800 FROM StatMat"),
          {}},
         {QStringLiteral("WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < ?) "
                         "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Haerte, Tiefe) "
                         "SELECT 1, s.Lnr, p.n, p.n * 0.5 + s.Lnr, p.n * 0.01 FROM StatMat s, p ORDER BY s.Lnr, p.n"),
          {Points}}});
}

// The floor of one protocol: the points read in order and a bare chart of them in a PDF.
void floorPage(Database &db, int lnr)
{
    const QueryResult points =
        db.query(QStringLiteral(R"(SELECT "Tiefe", "Haerte" FROM "werte" WHERE "MainID" = 1 AND "LnrStatMat" = ? )"
                                R"(ORDER BY "LaufendeNr")"),
                 {lnr});
    QVector<double> x, y;
    x.reserve(int(points.rows.size()));
    y.reserve(int(points.rows.size()));
    for (const QVariantList &row : points.rows) {
        x.append(row[0].toDouble());
        y.append(row[1].toDouble());
    }
    QCustomPlot plot;
    auto *curve = new QCPCurve(plot.xAxis, plot.yAxis);
    curve->setData(x, y);
    plot.rescaleAxes();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    QCPPainter painter(&writer);
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    const double scale = writer.logicalDpiX() / 96.0;
    painter.scale(scale, scale);
    plot.toPainter(&painter, qRound(ChartMm.width() * 96 / 25.4), qRound(ChartMm.height() * 96 / 25.4));
}

// One protocol as the print menu makes it: the measurement made current, drawn by the graph
// window, the protocol filled and written as PDF; false when it made no page.
bool protocolPage(TDM &dm, TFormMain &graph, int lnr)
{
    dm.TStatMat->locate(QStringLiteral("Lnr"), lnr);
    graph.ShowGraph();
    THVProt protocol(dm, graph);
    return !reportoutput::pdf(protocol.QuickRep1BeforePrint()).isEmpty();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    globals::AppDir = folder + u'/';
    const QString path = QDir(folder).filePath(QStringLiteral("protocols.abs"));
    QFile::remove(path);
    if (!generate(path)) {
        std::printf("generating the database failed\n");
        return 1;
    }
    TDM dm;
    const ProgramWide<TDM>::Binding dmBound(DM, dm);
    if (!dm.a5.open(path) || !dm.OpenAll())
        return 1;
    dm.Table1->first();
    TFormMain graph;
    const ProgramWide<TFormMain>::Binding graphBound(FormMain, graph);
    graph.resize(630, 520);

    // One series per round: its first five pages timed, the next forty made untimed, its last
    // five timed.
    constexpr int Timed = 5;
    bool made = true;
    const auto protocols = [&](int from, int to) {
        for (int lnr = from; lnr <= to; ++lnr)
            made = protocolPage(dm, graph, lnr) && made;
    };
    const std::vector<Side> series{
        {"first five pages of a series", [&] { protocols(1, Timed); }},
        {"last five pages of the series", [&] { protocols(Measurements - Timed + 1, Measurements); },
         [&] { protocols(Timed + 1, Measurements - Timed); }},
    };
    const std::vector<std::vector<double>> seriesTimes = alternate(1, 5, series);
    if (!made) {
        std::printf("a protocol made no page\n");
        return 1;
    }
    heading("series of %d protocols of %d points to PDF, one after the other, per page:\n", Measurements, Points);
    printComparison(series, seriesTimes, "(target <= 1.2)", Timed);

    const std::vector<Side> sides{
        {"ordered SELECT and the bare chart in a PDF", [&] { floorPage(dm.a5, Measurements); }},
        {"protocol of the same measurement", [&] { protocolPage(dm, graph, Measurements); }},
    };
    heading("one protocol against its floor, %d points:\n", Points);
    printComparison(sides, alternate(2, 9, sides), "(target <= 2)");
    return 0;
}
