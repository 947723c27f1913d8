#include "curvestore.h"

#include "database.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace curvestore {

namespace {

const QString PointsSql = QStringLiteral(
    "SELECT \"LaufendeNr\", \"Tiefe\", \"Haerte\", \"Tiefe2\", \"Haerte2\" FROM \"werte\""
    " WHERE \"MainID\" = ? AND \"LnrStatMat\" = ? ORDER BY \"LaufendeNr\", \"Nummer\"");

// The SQL function an update of points hands each written row to: (LaufendeNr, Tiefe,
// Haerte, Tiefe2, Haerte2, which) returns the value argument `which` (0 = LaufendeNr .. 4 =
// Haerte2) unchanged, so it can stand for that column's new value.
constexpr auto CollectFunction = "vg_collect_point";
const std::array<QString, 5> PointColumns{QStringLiteral("LaufendeNr"), QStringLiteral("Tiefe"),
                                          QStringLiteral("Haerte"), QStringLiteral("Tiefe2"),
                                          QStringLiteral("Haerte2")};

// The points as the update visited them. While their running numbers are integers that
// rise strictly, the visit order is the point order and no tie needs the row keys.
struct Collector {
    std::vector<CurvePoint> points;
    bool inOrder = true;
};

// The collector of the update this thread is stepping. The rows reach it through this slot
// rather than through a bound pointer argument: a row then costs SQLite one argument and a
// type check less.
thread_local Collector *activeCollector = nullptr;

// Makes `collector` the one the rows reach while it lives.
class CollectingScope
{
public:
    explicit CollectingScope(Collector &collector) : m_previous(std::exchange(activeCollector, &collector)) {}
    ~CollectingScope() { activeCollector = m_previous; }
    CollectingScope(const CollectingScope &) = delete;
    CollectingScope &operator=(const CollectingScope &) = delete;

private:
    Collector *m_previous;
};

void collectPoint(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (Collector *collector = activeCollector) {
        const sqlite3_int64 nr = sqlite3_value_int64(argv[0]);
        collector->inOrder = collector->inOrder && sqlite3_value_type(argv[0]) == SQLITE_INTEGER && nr == int(nr)
                             && (collector->points.empty() || collector->points.back().laufendeNr < nr);
        collector->points.push_back({int(nr), sqlite3_value_double(argv[1]), sqlite3_value_double(argv[2]),
                                     sqlite3_value_double(argv[3]), sqlite3_value_double(argv[4])});
    }
    const int which = sqlite3_value_int(argv[5]);
    sqlite3_result_value(context, argv[std::clamp(which, 0, 4)]);
}

// The update's text: the last assignment's value goes through the collector, which sees
// every column's new value.
QString updateSql(const std::vector<PointAssignment> &assignments, int paramCount)
{
    std::array<QString, 5> values;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = QLatin1Char('"') + PointColumns[i] + QLatin1Char('"');
    QStringList sets;
    for (const PointAssignment &a : assignments) {
        const auto column = std::find(PointColumns.begin(), PointColumns.end(), a.column);
        Q_ASSERT(column != PointColumns.end());
        values[std::size_t(column - PointColumns.begin())] = a.value;
        sets << QStringLiteral("\"%1\" = %2").arg(a.column, a.value);
    }
    const auto last = std::find(PointColumns.begin(), PointColumns.end(), assignments.back().column);
    QStringList arguments;
    for (const QString &value : values)
        arguments << value;
    arguments << QString::number(last - PointColumns.begin());
    sets.last() = QStringLiteral("\"%1\" = %2(%3)")
                      .arg(assignments.back().column, QLatin1String(CollectFunction), arguments.join(QStringLiteral(", ")));
    return QStringLiteral("UPDATE \"werte\" SET %1 WHERE \"MainID\" = ?%2 AND \"LnrStatMat\" = ?%3")
        .arg(sets.join(QStringLiteral(", ")))
        .arg(paramCount + 1)
        .arg(paramCount + 2);
}

// The update prepared; the collector function is made known to the connection the first
// time a statement needs it.
sqlite3_stmt *preparedUpdate(Database &db, const QString &sql)
{
    if (sqlite3_stmt *stmt = db.prepared(sql))
        return stmt;
    if (!db.handle()
        || sqlite3_create_function_v2(db.handle(), CollectFunction, 6, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                      collectPoint, nullptr, nullptr, nullptr)
               != SQLITE_OK)
        return nullptr;
    return db.prepared(sql);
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
        db.setError();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    curve.ok = rc == SQLITE_DONE;
    curve.numbered = curve.ok && numbered;
    return curve;
}

StoredCurve updatePoints(Database &db, const MeasurementKey &key, const std::vector<PointAssignment> &assignments,
                         const QVariantList &params)
{
    StoredCurve curve;
    const QString sql = updateSql(assignments, int(params.size()));
    sqlite3_stmt *stmt = preparedUpdate(db, sql);
    if (!stmt)
        return curve;
    Collector collector;
    collector.points.reserve(MaxCurvePoints);
    const int n = int(params.size());
    if (!Database::bindAll(stmt, params) || sqlite3_bind_double(stmt, n + 1, key.mainId) != SQLITE_OK
        || sqlite3_bind_int64(stmt, n + 2, key.lnr) != SQLITE_OK) {
        db.setError();
        sqlite3_clear_bindings(stmt);
        return curve;
    }
    const int rc = [&] {
        const CollectingScope collecting(collector);
        return sqlite3_step(stmt);
    }();
    if (rc != SQLITE_DONE)
        db.setError();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE)
        return curve;
    // The update visits the rows in an order SQL leaves open, and a null or fractional
    // running number sorts differently in SQL: read the points then.
    if (!collector.inOrder)
        return readCurve(db, key);
    curve.points = std::move(collector.points);
    curve.numbered = true;
    for (std::size_t i = 0; i < curve.points.size() && curve.numbered; ++i)
        curve.numbered = curve.points[i].laufendeNr == int(i) + 1;
    curve.ok = true;
    return curve;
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
