#include "curvestore.h"

#include "database.h"
#include "transaction.h"
#include "valuebuffer.h"

#include <sqlite3.h>

#include <cmath>

namespace curvestore {

namespace {

const QString PointsSql = QStringLiteral(
    "SELECT \"LaufendeNr\", \"Tiefe\", \"Haerte\", \"Tiefe2\", \"Haerte2\" FROM \"werte\""
    " WHERE \"MainID\" = ? AND \"LnrStatMat\" = ? ORDER BY \"LaufendeNr\", \"Nummer\"");
const QString InsertSql = QStringLiteral(
    "INSERT INTO \"werte\" (\"MainID\", \"LnrStatMat\", \"LaufendeNr\", \"Tiefe\", \"Haerte\", \"Tiefe2\", \"Haerte2\")"
    " VALUES (?, ?, ?, ?, ?, ?, ?)");

// Inserts the first `count` buffered points with one prepared statement.
bool insertPoints(Database &db, const MeasurementKey &key, const MeasuredValueBuffer &buffer, int count, bool withReturn)
{
    sqlite3_stmt *stmt = db.prepared(InsertSql);
    if (!stmt) {
        db.setError(InsertSql);
        return false;
    }
    sqlite3_bind_double(stmt, 1, key.mainId);
    sqlite3_bind_int64(stmt, 2, key.lnr);
    for (int i = 0; i < count; ++i) {
        const auto n = std::size_t(i);
        sqlite3_bind_int(stmt, 3, buffer.BufLaufendeNr[n]);
        sqlite3_bind_double(stmt, 4, buffer.BufX1[n]);
        sqlite3_bind_double(stmt, 5, buffer.BufY1[n]);
        if (withReturn) {
            sqlite3_bind_double(stmt, 6, buffer.BufX2[n]);
            sqlite3_bind_double(stmt, 7, buffer.BufY2[n]);
        } else {
            sqlite3_bind_null(stmt, 6);
            sqlite3_bind_null(stmt, 7);
        }
        const bool done = sqlite3_step(stmt) == SQLITE_DONE;
        if (!done)
            db.setError(InsertSql);
        sqlite3_reset(stmt);
        if (!done)
            return false;
    }
    sqlite3_clear_bindings(stmt);
    return true;
}

// Inside the caller's transaction: a savepoint that undoes only this paste on failure.
bool pasteInSavepoint(Database &db, const MeasurementKey &key, const MeasuredValueBuffer &buffer, int count, bool withReturn)
{
    if (!db.execute(QStringLiteral("SAVEPOINT \"paste\"")))
        return false;
    if (insertPoints(db, key, buffer, count, withReturn))
        return db.execute(QStringLiteral("RELEASE \"paste\""));
    const QString error = db.lastError();
    db.execute(QStringLiteral("ROLLBACK TO \"paste\""));
    db.execute(QStringLiteral("RELEASE \"paste\""));
    db.setError(error);
    return false;
}

// Own transaction, committed with a full sync so the curve is on disk when this returns.
bool pasteInTransaction(Database &db, const MeasurementKey &key, const MeasuredValueBuffer &buffer, int count, bool withReturn)
{
    if (!db.execute(QStringLiteral("PRAGMA synchronous=FULL")))
        return false;
    bool ok = false;
    {
        Transaction transaction = db.transaction();
        ok = transaction.isActive() && insertPoints(db, key, buffer, count, withReturn) && transaction.commit();
    }
    const QString error = db.lastError();
    db.execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
    if (!ok)
        db.setError(error);
    return ok;
}

} // namespace

std::vector<CurvePoint> readPoints(Database &db, const MeasurementKey &key)
{
    return readCurve(db, key).points;
}

StoredCurve readCurve(Database &db, const MeasurementKey &key)
{
    StoredCurve curve;
    sqlite3_stmt *stmt = db.prepared(PointsSql);
    if (!stmt)
        return curve;
    sqlite3_bind_double(stmt, 1, key.mainId);
    sqlite3_bind_int64(stmt, 2, key.lnr);
    bool numbered = true;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const CurvePoint point{sqlite3_column_int(stmt, 0), sqlite3_column_double(stmt, 1),
                               sqlite3_column_double(stmt, 2), sqlite3_column_double(stmt, 3),
                               sqlite3_column_double(stmt, 4)};
        // A null or fractional number reads as an integer here, yet is none.
        numbered = numbered && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER
                   && sqlite3_column_int64(stmt, 0) == qint64(curve.points.size()) + 1;
        curve.points.push_back(point);
    }
    if (rc != SQLITE_DONE)
        db.setError(PointsSql);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    curve.ok = rc == SQLITE_DONE;
    curve.numbered = curve.ok && numbered;
    return curve;
}

bool paste(Database &db, const MeasurementKey &key, MeasuredValueBuffer &buffer, int reihen, bool runAborted)
{
    if (runAborted)
        buffer.dropLast();
    const int count = std::min<int>(buffer.BufCount, int(MaxCurvePoints));
    const bool withReturn = reihen > 1;
    return db.inTransaction() ? pasteInSavepoint(db, key, buffer, count, withReturn)
                              : pasteInTransaction(db, key, buffer, count, withReturn);
}

double cutTo4Decimals(double v)
{
    return std::trunc(v * 10000.0) / 10000.0;
}

std::vector<TolerancePoint> toleranceBand(std::span<const CurvePoint> points)
{
    std::vector<TolerancePoint> band;
    band.reserve(points.size());
    for (const CurvePoint &p : points) {
        const double y = cutTo4Decimals(p.y);
        const double x = cutTo4Decimals(p.x);
        band.push_back({y + 1.0, x, y - 1.0, x, p.laufendeNr});
    }
    return band;
}

} // namespace curvestore
