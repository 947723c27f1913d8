// Measured-values editor as the user waits for it, against a floor, measured in one run and
// printed as ratios, the sides alternately after a warm-up, on a zigzag and on a smooth
// curve of 10001 points each:
//  - floor: the raw UPDATE of the Y zeroing (the same rows by the same amount, one
//    transaction) and one bare QCustomPlot replot of the same points, then the same for the
//    undo;
//  - the editor object alone (each edit one transaction: points, renumbering, record field,
//    re-evaluation), to show its share;
//  - the window: a click on "Y zero" through to the finished repaint of the editor's grid and
//    of the graph window the click redraws (offscreen), then the same for the undo button.
// Goal: the window <= 1.5x the floor, median of each run. Every side makes the same change:
// the zeroing shifts by the record's minimum, the undo shifts back; the run checks that each
// side left the rows as it found them. The paints the timed clicks ended with are printed,
// to show that the window's side timed the click through to the picture.
// Usage: bench_valueseditor [folder for the temporary files]
#include "alternating.h"
#include "curveshapes.h"
#include "database.h"
#include "databasefile.h"
#include "fauflistmessungen.h"
#include "formmain.h"
#include "formmesswerte.h"
#include "globals.h"
#include "graphcommands.h"
#include "measuredvalueseditor.h"
#include "plotting.h"
#include "session.h"
#include "storedevaluation.h"
#include "table.h"
#include "tdm.h"
#include "transaction.h"
#include "windowclick.h"
#include "yesdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 21;
constexpr int WarmUp = 3;
constexpr QSize GraphSize(630, 520);

// One plan, one sample per curve shape with one measurement (Lnr = its number) of that
// shape's points; the correction offered as in the program's settings.
bool fill(Database &db)
{
    Transaction transaction = db.transaction();
    bool ok = db.execute(QStringLiteral("INSERT INTO SetUpSt (Reserve, Korrekturfaktor) VALUES ('000000000001', 0.001)"))
              && db.execute(QStringLiteral("INSERT INTO MessArt (Code, Bezeichnung, Reihen, X1kanalCode, KurveNach, "
                                           "MaxL, MaxU) VALUES (1, 'Plan', 1, 2, ?, 10, 1000)"),
                            {TDM::newPlanOptions()});
    qint64 lnr = 0;
    for (const curveshapes::Shape &shape : curveshapes::Shapes) {
        ++lnr;
        ok = ok
             && db.execute(QStringLiteral("INSERT INTO skalen (MainID, SkalaID, MessArtCode) VALUES (?, ?, 1)"),
                           {lnr, QString::fromLatin1(shape.name)})
             && db.execute(QStringLiteral("INSERT INTO StatMat (Lnr, MainID, MessungNr, LnrMessung, Horizontal, "
                                          "Vertikal, Reserve) VALUES (?, ?, 1, 1, 0, 0, 0)"),
                           {lnr, lnr});
        for (int n = 1; n <= curveshapes::Points && ok; ++n)
            ok = db.execute(QStringLiteral("INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) "
                                           "VALUES (?, ?, ?, ?, ?)"),
                            {lnr, lnr, n, curveshapes::x(n), shape.y(n)});
    }
    return ok && transaction.commit();
}

bool rawShift(Database &db, qint64 lnr, double by)
{
    Transaction transaction = db.transaction();
    return db.execute(QStringLiteral("UPDATE \"werte\" SET \"Haerte\" = \"Haerte\" + ? "
                                     "WHERE \"MainID\" = ? AND \"LnrStatMat\" = ?"),
                      {by, lnr, lnr})
        && transaction.commit();
}

// Count, numbers and Y of the measurement's points: every side undoes what it did, up to the
// rounding of a shift there and back.
struct Fingerprint {
    int count = 0;
    qint64 numbers = 0;
    double ySum = 0.0;

    bool sameAs(const Fingerprint &other) const
    {
        return count == other.count && numbers == other.numbers
               && std::abs(ySum - other.ySum) <= 1e-9 * std::max(1.0, std::abs(other.ySum));
    }
};

Fingerprint fingerprint(Database &db, qint64 lnr)
{
    const QueryResult row = db.query(
        QStringLiteral("SELECT count(*), sum(\"LaufendeNr\"), sum(\"Haerte\") FROM \"werte\" WHERE \"LnrStatMat\" = ?"),
        {lnr});
    if (!row.ok || row.isEmpty())
        return {};
    return {row.rows[0].value(0).toInt(), row.rows[0].value(1).toLongLong(), row.rows[0].value(2).toDouble()};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir scratch(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/editor-XXXXXX") : QString());
    globals::AppDir = scratch.path() + u'/';
    const QString path = scratch.filePath(QStringLiteral("bench.abs"));
    YesDialogs dialogs;
    UserDialogs::install(&dialogs);
    TDM dm;
    const ProgramWide<TDM>::Binding dmBound(DM, dm);
    Session session(dm);
    StoredEvaluation evaluation([&session] { return session.plan(); });
    if (databasefile::create(path) || !dm.a5.open(path) || !fill(dm.a5) || !dm.OpenAll()) {
        std::fprintf(stderr, "cannot prepare %s: %s\n", qPrintable(path), qPrintable(dm.a5.lastError()));
        return 1;
    }
    // The graph window, the measurement list and the editor, wired as the program wires them.
    TFormMain graph;
    const ProgramWide<TFormMain>::Binding graphBound(FormMain, graph);
    TFAuflistMessungen list;
    const ProgramWide<TFAuflistMessungen>::Binding listBound(FAuflistMessungen, list);
    TFormMesswerte editor(dm, session, evaluation);
    GraphCommands::followEditor(dm, graph, editor, list);
    graph.resize(GraphSize);
    graph.show();
    list.show();
    QCustomPlot bare;
    auto *bareCurve = new QCPCurve(bare.xAxis, bare.yAxis);
    bare.show();

    MeasuredValuesEditor object(dm.a5, evaluation);
    auto *zeroY = editor.findChild<QAbstractButton *>(QStringLiteral("ToolButton1"));
    auto *undoZeroY = editor.findChild<QAbstractButton *>(QStringLiteral("ToolButton2"));
    QWidget *grid = editor.findChild<QTableView *>(QStringLiteral("DBGrid1"))->viewport();
    qint64 lnr = 0;
    for (const curveshapes::Shape &shape : curveshapes::Shapes) {
        ++lnr;
        dm.Table1->locate(QStringLiteral("MainID"), lnr);
        if (const Result<void> judged = evaluation.reevaluate(dm.a5, lnr); !judged || !editor.openOn(lnr)) {
            std::fprintf(stderr, "cannot open measurement %lld\n", lnr);
            return 1;
        }
        editor.show();
        graph.ShowGraph();
        runUntilIdle();
        const double lowest = dm.a5.queryValue(QStringLiteral("SELECT \"Min\" FROM \"StatMat\" WHERE \"Lnr\" = ?"), {lnr})
                                  .toDouble();
        QVector<double> xs, ys;
        curveshapes::pointsOf(shape, xs, ys);
        bareCurve->setData(xs, ys);
        bare.resize(graph.DBChart1->size());
        bare.rescaleAxes();
        runUntilIdle();
        const Fingerprint before = fingerprint(dm.a5, lnr);

        bool ok = true;
        const auto bareReplot = [&bare] { bare.replot(QCustomPlot::rpImmediateRefresh); };
        EventTally chartPaints{graph.DBChart1};
        EventTally gridPaints{grid};
        const std::vector<Side> sides{
            {"floor: raw UPDATE + bare replot, twice",
             [&] {
                 ok = rawShift(dm.a5, lnr, -lowest) && ok;
                 throughToPaint(bareReplot)();
                 ok = rawShift(dm.a5, lnr, lowest) && ok;
                 throughToPaint(bareReplot)();
             }},
            {"editor object alone", [&] { ok = object.zeroY(lnr, 1) && object.undoZeroY(lnr, 1) && ok; }},
            {"window, click to paint, twice",
             [&] {
                 throughToPaint([&] { zeroY->click(); })();
                 throughToPaint([&] { undoZeroY->click(); })();
             },
             [&] {
                 chartPaints.reset();
                 gridPaints.reset();
             }},
        };
        const std::vector<std::vector<double>> times = alternate(WarmUp, Runs, sides);
        if (!ok || !fingerprint(dm.a5, lnr).sameAs(before)) {
            std::fprintf(stderr, "an edit failed or the sides did not make the same change: %s\n",
                         qPrintable(dm.a5.lastError()));
            return 1;
        }
        heading("Y zero + undo of %d points (%s):\n", curveshapes::Points, shape.name);
        std::printf("  %d rounds after %d of warm-up\n", Runs, WarmUp);
        printComparison(sides, times, "(goal <= 1.5)");
        std::printf("  the window's two clicks of the last round painted the graph %d and the grid %d times\n",
                    chartPaints.count(), gridPaints.count());
    }
    UserDialogs::install(nullptr);
    return 0;
}
