// Measured-values editor against raw SQLite, measured in one run and printed as ratios, the
// sides alternately after a warm-up:
// Y zeroing and its undo of one 10001-point measurement through MeasuredValuesEditor (each
// edit one transaction: points, renumbering, record field, re-evaluation) vs the raw
// UPDATE of the same rows by the same amount, each step in one transaction. The editor is
// measured with the program's evaluation (curve statistics and verdicts stored in the
// record) and with an evaluation that does nothing, to show its own share.
// Every side makes the same change: the zeroing shifts by the record's minimum, which is the
// curve's lowest Y, and the evaluation stores that minimum again after the undo. A shift by
// another amount would store other values as integers and change the rows' sizes, which
// alone costs SQLite more than a tenth.
// Usage: bench_valueseditor [folder for the temporary files]
#include "alternating.h"
#include "database.h"
#include "databasefile.h"
#include "measuredvalueseditor.h"
#include "measurementreevaluation.h"
#include "storedevaluation.h"
#include "transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Points = 10001;
constexpr int Runs = 41;
constexpr int WarmUp = 3;
// The points' Y is 5 + n / 2 for n = 1..Points: the lowest is 5.5.
constexpr double LowestY = 5.5;

class NoReevaluation final : public MeasurementReevaluation
{
public:
    Result<void> reevaluate(Database &, qint64) override { return {}; }
};

bool fill(Database &db)
{
    Transaction transaction = db.transaction();
    if (!db.execute(QStringLiteral("INSERT INTO \"skalen\" (\"MainID\", \"SkalaID\") VALUES (1, 'B')"))
        || !db.execute(QStringLiteral("INSERT INTO \"StatMat\" (\"Lnr\", \"MainID\", \"Min\") VALUES (1, 1, ?)"), {LowestY}))
        return false;
    for (int n = 1; n <= Points; ++n) {
        if (!db.execute(QStringLiteral("INSERT INTO \"werte\" (\"MainID\", \"LnrStatMat\", \"LaufendeNr\", \"Tiefe\", "
                                       "\"Haerte\") VALUES (1, 1, ?, ?, ?)"),
                        {n, n * 0.01, 5.0 + n * 0.5}))
            return false;
    }
    return transaction.commit();
}

// The rows as the fixture made them, and the record's minimum as the fixture stored it.
bool unchanged(Database &db)
{
    const QueryResult points = db.query(QStringLiteral(
        "SELECT count(*), sum(\"Haerte\" = 5.0 + \"LaufendeNr\" * 0.5) FROM \"werte\" WHERE \"MainID\" = 1"));
    const QVariant lowest = db.queryValue(QStringLiteral("SELECT \"Min\" FROM \"StatMat\" WHERE \"Lnr\" = 1"));
    return points.ok && !points.isEmpty() && points.rows[0].value(0).toInt() == Points
           && points.rows[0].value(1).toInt() == Points && lowest.toDouble() == LowestY;
}

bool rawShift(Database &db, double by)
{
    Transaction transaction = db.transaction();
    return db.execute(QStringLiteral("UPDATE \"werte\" SET \"Haerte\" = \"Haerte\" + ? "
                                     "WHERE \"MainID\" = 1 AND \"LnrStatMat\" = 1"),
                      {by})
        && transaction.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/editor-XXXXXX")
                                   : QString());
    const QString path = scratch.filePath(QStringLiteral("bench.abs"));
    Database db;
    if (databasefile::create(path) || !db.open(path) || !fill(db)) {
        std::fprintf(stderr, "cannot prepare %s: %s\n", qPrintable(path), qPrintable(db.lastError()));
        return 1;
    }
    StoredEvaluation reading([] { return PlanSnapshot{}; });
    NoReevaluation none;
    MeasuredValuesEditor evaluated(db, reading);
    MeasuredValuesEditor bare(db, none);
    bool ok = true;
    const auto zeroAndUndo = [&ok](MeasuredValuesEditor &editor) {
        return [&ok, &editor] { ok = editor.zeroY(1, 1) && editor.undoZeroY(1, 1) && ok; };
    };
    const std::vector<Side> sides{
        {"raw UPDATE, one transaction per step", [&] { ok = rawShift(db, -LowestY) && rawShift(db, LowestY) && ok; }},
        {"editor, no re-evaluation", zeroAndUndo(bare)},
        {"editor with the evaluation", zeroAndUndo(evaluated)},
    };
    const std::vector<std::vector<double>> times = alternate(WarmUp, Runs, sides);
    if (!ok) {
        std::fprintf(stderr, "an edit failed: %s\n", qPrintable(db.lastError()));
        return 1;
    }
    if (!unchanged(db)) {
        std::fprintf(stderr, "the sides did not make the same change: the rows or the minimum moved\n");
        return 1;
    }
    std::printf("Y zero + undo of %d points, %d rounds after %d of warm-up:\n", Points, Runs, WarmUp);
    printComparison(sides, times, "(goal <= 1.5)");
    return 0;
}
