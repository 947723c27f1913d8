#include "storedcurves.h"

#include "curvepoint.h"
#include "database.h"

#include <sqlite3.h>

#include <optional>

namespace storedcurves {

namespace {

// The columns in the order of Column.
const QString PointsSql = QStringLiteral(R"(SELECT "Tiefe", "Haerte", "Haerte2", "Tiefe2" FROM "werte" )"
                                         R"(WHERE "MainID" = ? AND "LnrStatMat" = ? ORDER BY "LaufendeNr", "Nummer")");

// The value of column `column`, none when it is missing. Only a zero can be a missing value,
// so only a zero costs the second look.
std::optional<double> number(sqlite3_stmt *stmt, int column)
{
    const double value = sqlite3_column_double(stmt, column);
    if (value == 0.0 && sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return std::nullopt;
    return value;
}

} // namespace

std::vector<Points> read(Database &db, double mainId, qint64 lnr, std::span<const Pair> pairs,
                         std::vector<Points> memory)
{
    std::vector<Points> curves = std::move(memory);
    curves.resize(pairs.size());
    for (Points &curve : curves) {
        curve.clear();
        curve.reserve(qsizetype(MaxCurvePoints));
    }
    sqlite3_stmt *stmt = db.prepared(PointsSql);
    if (!stmt)
        return curves;
    sqlite3_bind_double(stmt, 1, mainId);
    sqlite3_bind_int64(stmt, 2, lnr);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const std::optional<double> x = number(stmt, int(pairs[i].x));
            const std::optional<double> y = number(stmt, int(pairs[i].y));
            if (!x || !y)
                continue;
            Points &curve = curves[i];
            curve.append(QCPCurveData(double(curve.size()), *x, *y));
        }
    }
    if (rc != SQLITE_DONE)
        db.setError();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return curves;
}

} // namespace storedcurves
