#include "storedcurves.h"

#include "curvepoint.h"
#include "database.h"

#include <sqlite3.h>

namespace storedcurves {

namespace {

// The columns in the order of Column.
const QString PointsSql = QStringLiteral(R"(SELECT "Tiefe", "Haerte", "Haerte2", "Tiefe2" FROM "werte" )"
                                         R"(WHERE "MainID" = ? AND "LnrStatMat" = ? ORDER BY "LaufendeNr", "Nummer")");

} // namespace

std::vector<Points> read(Database &db, double mainId, qint64 lnr, std::span<const Pair> pairs)
{
    std::vector<Points> curves(pairs.size());
    sqlite3_stmt *stmt = db.prepared(PointsSql);
    if (!stmt)
        return curves;
    for (Points &curve : curves)
        curve.reserve(qsizetype(MaxCurvePoints));
    sqlite3_bind_double(stmt, 1, mainId);
    sqlite3_bind_int64(stmt, 2, lnr);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const int x = int(pairs[i].x);
            const int y = int(pairs[i].y);
            if (sqlite3_column_type(stmt, x) == SQLITE_NULL || sqlite3_column_type(stmt, y) == SQLITE_NULL)
                continue;
            Points &curve = curves[i];
            curve.append(QCPCurveData(double(curve.size()), sqlite3_column_double(stmt, x), sqlite3_column_double(stmt, y)));
        }
    }
    if (rc != SQLITE_DONE)
        db.setError();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return curves;
}

} // namespace storedcurves
