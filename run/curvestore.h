// Every statement on the points table `werte` (the points of one `StatMat` row each): the
// reads in the columns and order their callers need, counting and deleting points, the run's
// writes while it records and the edits of the measured-values editor; and turning a buffered
// curve into a tolerance band. Statements on points of one measurement carry both of its keys,
// so none reaches another measurement's points. Bulk work is one prepared statement.
#pragma once

#include "curvepoint.h"
#include "queryresult.h"
#include "result.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>
#include <span>
#include <vector>

class Database;
struct RunPoints;
struct sqlite3_stmt;

// The measurement a curve belongs to: `StatMat.MainID` and `StatMat.Lnr`.
struct MeasurementKey {
    double mainId = 0.0;
    qint64 lnr = 0;
};

namespace curvestore {

// --- Reading ---------------------------------------------------------------------------

// Every point of the measurement, in point order (`LaufendeNr`, then stored order). Not
// clamped: the statistics see every stored row.
std::vector<CurvePoint> readPoints(Database &db, const MeasurementKey &key);

// The points as readPoints() gives them, and what a change of them needs to know besides.
struct StoredCurve {
    bool ok = false;        // false: the read failed (Database::lastError())
    bool numbered = false;  // the running numbers are the integers 1..n without gaps or repeats
    std::vector<CurvePoint> points;
};
StoredCurve readCurve(Database &db, const MeasurementKey &key);

// The value columns of a point.
enum class PointColumn { LaufendeNr, Tiefe, Haerte, Tiefe2, Haerte2 };
// The point table's field that holds `column`.
QString fieldName(PointColumn column);

// One point as readRows() gives it: the values of the columns read.
class PointRow
{
public:
    // The column's value; nullopt when it is missing (null) or was not read.
    std::optional<double> value(PointColumn column) const
    {
        const auto c = std::size_t(column);
        return m_present[c] ? std::optional<double>(m_values[c]) : std::nullopt;
    }
    // Sets the column's value; nullopt: missing.
    void set(PointColumn column, std::optional<double> value)
    {
        const auto c = std::size_t(column);
        m_present[c] = value.has_value();
        m_values[c] = value.value_or(0.0);
    }

private:
    std::array<double, 5> m_values{};
    std::array<bool, 5> m_present{};
};

// The points of a measurement as readRows() gives them.
struct PointRows {
    bool ok = false;   // false: the read failed (Database::lastError()); no rows then
    std::vector<PointRow> rows;
};
// Every point of the measurement in point order (`LaufendeNr`, then stored order), reading
// only `columns`: each column costs every point, so a reader names those it asks for.
PointRows readRows(Database &db, const MeasurementKey &key, std::span<const PointColumn> columns);

// The points `points` as readRows() would give them with every column read: for a caller
// that has them already (an edit collected them as it wrote them).
std::vector<PointRow> pointRows(std::span<const CurvePoint> points);

// The fields `fields` of every point row naming measurement `statMatLnr` (by that key alone),
// in point order; result.ok is false when the read failed.
QueryResult readFields(Database &db, qint64 statMatLnr, const QStringList &fields);

// The row keys (`Nummer`) of the points in point order; nullopt when the read failed.
std::optional<std::vector<qint64>> rowKeys(Database &db, const MeasurementKey &key);

// The number of stored points; a failed read is a failure (Database::lastError()), never
// "no points".
Result<int> countPoints(Database &db, const MeasurementKey &key);

// The X values (`Tiefe`, and `Tiefe2` of the first) of the first and the last point in point
// order; nullopt where a value is missing.
struct CurveEnds {
    std::optional<double> firstX;
    std::optional<double> firstX2;
    std::optional<double> lastX;
};
// nullopt when the measurement has no point or a read failed.
std::optional<CurveEnds> curveEnds(Database &db, const MeasurementKey &key);

// --- Writing ---------------------------------------------------------------------------
// Each returns false (or nullopt) at the first failure, Database::lastError() telling why; a
// caller that wants all or nothing runs it in its transaction.

// Deletes every point of the measurement.
[[nodiscard]] bool deletePoints(Database &db, const MeasurementKey &key);
// Deletes the rows `rows` (`Nummer`) of the measurement; a row of another measurement stays.
[[nodiscard]] bool deleteRows(Database &db, const MeasurementKey &key, std::span<const qint64> rows);
// Deletes the points numbered from..to (`LaufendeNr`, both included).
[[nodiscard]] bool deleteNumbered(Database &db, const MeasurementKey &key, int from, int to);
// Numbers the points 1..n in point order; only points whose number changes are written.
[[nodiscard]] bool renumber(Database &db, const MeasurementKey &key);

// The run's writes of slots of `points`; the second curve's columns are null unless
// `withReturn`.
// Inserts slots from..to-1 in slot order; the keys (`Nummer`) of the new rows.
[[nodiscard]] std::optional<std::vector<qint64>> insertSlots(Database &db, const MeasurementKey &key,
                                                             const RunPoints &points, int from, int to,
                                                             bool withReturn);
// Writes slots from..from+rows.size()-1 into their rows, `rows[i]` the key of slot from+i.
[[nodiscard]] bool updateSlots(Database &db, const MeasurementKey &key, const RunPoints &points, int from,
                               std::span<const qint64> rows, bool withReturn);

// The editor's changes of every point of the measurement, each one UPDATE; they give the
// points as the change left them (collected while it wrote them; read again only when it
// visited them out of point order).
// Adds `by` to each of `columns`.
[[nodiscard]] StoredCurve shiftPoints(Database &db, const MeasurementKey &key, std::span<const PointColumn> columns,
                                      double by);
// The compliance correction of X by |factor * Y| (of the second curve too when `withSecond`):
// with `direction` -1 a positive X moves down, then a negative X (tested again) moves up;
// with +1 the reverse. X = 0 stays.
[[nodiscard]] StoredCurve correctPoints(Database &db, const MeasurementKey &key, bool withSecond, double direction,
                                        double factor);

// --- Tolerance band --------------------------------------------------------------------

// One row of a tolerance band (`TolWerte`).
struct TolerancePoint {
    double obenY = 0.0;
    double obenX = 0.0;
    double untenY = 0.0;
    double untenX = 0.0;
    int lnr = 0;
};

// v cut to 4 decimals toward zero.
double cutTo4Decimals(double v);
// The band one Y unit above and below each point, with X and Y cut to 4 decimals.
std::vector<TolerancePoint> toleranceBand(std::span<const CurvePoint> points);

} // namespace curvestore
