// The points table's statement texts, then the reads, the deletes, the run's writes and the
// editor's updates over them. An update of every point hands each written row to a collector,
// so that the change and the points it left take one pass.
#include "curvestore.h"

#include "database.h"
#include "runpoints.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace curvestore {

namespace {

const std::array<QString, 5> PointColumns{QStringLiteral("LaufendeNr"), QStringLiteral("Tiefe"),
                                          QStringLiteral("Haerte"), QStringLiteral("Tiefe2"),
                                          QStringLiteral("Haerte2")};
constexpr std::array<PointColumn, 5> EveryColumn{PointColumn::LaufendeNr, PointColumn::Tiefe, PointColumn::Haerte,
                                                 PointColumn::Tiefe2, PointColumn::Haerte2};

QString quoted(PointColumn column)
{
    return QLatin1Char('"') + fieldName(column) + QLatin1Char('"');
}

// The points in point order, each giving the result columns `selected`.
QString orderedPointsSql(const QString &selected)
{
    return QStringLiteral("SELECT %1 FROM \"werte\" WHERE \"MainID\" = ? AND \"LnrStatMat\" = ?"
                          " ORDER BY \"LaufendeNr\", \"Nummer\"")
        .arg(selected);
}
QString quotedList(std::span<const PointColumn> columns)
{
    QStringList names;
    for (const PointColumn column : columns)
        names << quoted(column);
    return names.join(QLatin1String(", "));
}
// The points in point order, reading `columns` in that order.
QString pointsSql(std::span<const PointColumn> columns)
{
    return orderedPointsSql(quotedList(columns));
}
// Every column in the order of PointColumn.
const QString PointsSql = pointsSql(EveryColumn);
// The SQL function a read of points hands each row to: (the columns read ...), returning
// null. Taken as arguments, a row's values spare the reader SQLite's calls per column and
// row, some 15 % of a read.
constexpr auto ReadFunction = "vg_read_point";
// The points in point order, each handed to the read function with `columns`.
QString readingSql(std::span<const PointColumn> columns)
{
    return orderedPointsSql(QStringLiteral("%1(%2)").arg(QLatin1String(ReadFunction), quotedList(columns)));
}
const QString RowKeysSql = orderedPointsSql(QStringLiteral("\"Nummer\""));
const QString CountSql = QStringLiteral("SELECT COUNT(*) FROM \"werte\" WHERE \"MainID\" = ? AND \"LnrStatMat\" = ?");
// %1: ASC for the first point, DESC for the last.
const QString EndSql = QStringLiteral("SELECT \"Tiefe\", \"Tiefe2\" FROM \"werte\" WHERE \"MainID\" = ? AND \"LnrStatMat\" = ?"
                                      " ORDER BY \"LaufendeNr\" %1, \"Nummer\" %1 LIMIT 1");
const QString DeletePointsSql = QStringLiteral("DELETE FROM \"werte\" WHERE \"MainID\" = ? AND \"LnrStatMat\" = ?");
const QString DeleteNumberedSql = QStringLiteral(
    "DELETE FROM \"werte\" WHERE \"MainID\" = ? AND \"LnrStatMat\" = ? AND \"LaufendeNr\" BETWEEN ? AND ?");
const QString InsertSql = QStringLiteral(
    "INSERT INTO \"werte\" (\"MainID\", \"LnrStatMat\", \"LaufendeNr\", \"Tiefe\", \"Haerte\", \"Tiefe2\", \"Haerte2\")"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
const QString UpdateSql = QStringLiteral(
    "UPDATE \"werte\" SET \"LaufendeNr\" = ?3, \"Tiefe\" = ?4, \"Haerte\" = ?5, \"Tiefe2\" = ?6, \"Haerte2\" = ?7"
    " WHERE \"MainID\" = ?1 AND \"LnrStatMat\" = ?2 AND \"Nummer\" = ?8");
const QString DeleteRowSql = QStringLiteral(
    "DELETE FROM \"werte\" WHERE \"MainID\" = ?1 AND \"LnrStatMat\" = ?2 AND \"Nummer\" = ?3");
const QString RenumberSql = QStringLiteral(
    "UPDATE \"werte\" SET \"LaufendeNr\" = r.n FROM "
    "(SELECT \"Nummer\", row_number() OVER (ORDER BY \"LaufendeNr\", \"Nummer\") AS n "
    "FROM \"werte\" WHERE \"MainID\" = ?1 AND \"LnrStatMat\" = ?2) AS r "
    "WHERE \"werte\".\"Nummer\" = r.\"Nummer\" AND \"werte\".\"LaufendeNr\" IS NOT r.n");

QVariantList keyValues(const MeasurementKey &key)
{
    return {key.mainId, key.lnr};
}

// A prepared writing statement; a failure to prepare it is recorded as the database's error.
sqlite3_stmt *preparedWrite(Database &db, const QString &sql)
{
    sqlite3_stmt *stmt = db.prepared(sql);
    if (!stmt)
        db.setError();
    return stmt;
}

// Binds the key and the values of slot `i`; the return columns stay null without a return curve.
void bindSlot(sqlite3_stmt *stmt, const MeasurementKey &key, const RunPoints &p, int i, bool withReturn)
{
    sqlite3_bind_double(stmt, 1, key.mainId);
    sqlite3_bind_int64(stmt, 2, key.lnr);
    sqlite3_bind_int(stmt, 3, p.number[std::size_t(i)]);
    sqlite3_bind_double(stmt, 4, p.x1[std::size_t(i)]);
    sqlite3_bind_double(stmt, 5, p.y1[std::size_t(i)]);
    if (withReturn) {
        sqlite3_bind_double(stmt, 6, p.x2[std::size_t(i)]);
        sqlite3_bind_double(stmt, 7, p.y2[std::size_t(i)]);
    } else {
        sqlite3_bind_null(stmt, 6);
        sqlite3_bind_null(stmt, 7);
    }
}

// Steps a bound statement once; false (recorded as the database's error) when it fails.
bool stepDone(Database &db, sqlite3_stmt *stmt)
{
    const bool done = sqlite3_step(stmt) == SQLITE_DONE;
    if (!done)
        db.setError();
    sqlite3_reset(stmt);
    return done;
}

// One column an update of points sets, to the SQL expression `value` over the old row.
struct PointAssignment {
    PointColumn column;
    QString value;
};

// The SQL function an update or a read of whole points hands each row to: (LaufendeNr,
// Tiefe, Haerte, Tiefe2, Haerte2, which) returns the value argument `which` (0 = LaufendeNr
// .. 4 = Haerte2, as PointColumn) unchanged, so it can stand for that column's new value.
constexpr auto CollectFunction = "vg_collect_point";
// Every point in point order, handed whole to the collector function.
const QString CollectingReadSql = orderedPointsSql(
    QStringLiteral("%1(%2, 0)").arg(QLatin1String(CollectFunction), quotedList(EveryColumn)));

// A row's values as a SQL function of ours receives them.
struct FunctionArguments {
    sqlite3_value **values;
    int type(std::size_t i) const { return sqlite3_value_type(values[i]); }
    sqlite3_int64 integer(std::size_t i) const { return sqlite3_value_int64(values[i]); }
    double real(std::size_t i) const { return sqlite3_value_double(values[i]); }
};
// A row's values as a stepped statement gives them.
struct ResultColumns {
    sqlite3_stmt *stmt;
    int type(std::size_t i) const { return sqlite3_column_type(stmt, int(i)); }
    sqlite3_int64 integer(std::size_t i) const { return sqlite3_column_int64(stmt, int(i)); }
    double real(std::size_t i) const { return sqlite3_column_double(stmt, int(i)); }
};

// The points as an update or a read visited them. While their running numbers are integers
// that rise strictly, the visit order is the point order and no tie needs the row keys.
struct Collector {
    std::vector<CurvePoint> points;
    bool inOrder = true;

    // Takes the point whose values (LaufendeNr, Tiefe, Haerte, Tiefe2, Haerte2) `row` holds.
    template <class Row>
    void add(const Row &row)
    {
        const sqlite3_int64 nr = row.integer(0);
        // A null or fractional number reads as an integer, yet is none.
        inOrder = inOrder && row.type(0) == SQLITE_INTEGER && nr == int(nr)
                  && (points.empty() || points.back().laufendeNr < nr);
        points.push_back({int(nr), row.real(1), row.real(2), row.real(3), row.real(4), row.type(1) == SQLITE_NULL,
                          row.type(2) == SQLITE_NULL, row.type(3) == SQLITE_NULL, row.type(4) == SQLITE_NULL});
    }
};

// Makes `receiver` the one the rows of the statement this thread steps reach while it
// lives. The rows reach it through this slot rather than through a bound pointer argument:
// a row then costs SQLite one argument and a type check less.
template <class Receiver>
class ActiveReceiver
{
public:
    explicit ActiveReceiver(Receiver &receiver) : m_previous(std::exchange(current, &receiver)) {}
    ~ActiveReceiver() { current = m_previous; }
    ActiveReceiver(const ActiveReceiver &) = delete;
    ActiveReceiver &operator=(const ActiveReceiver &) = delete;

    static inline thread_local Receiver *current = nullptr;

private:
    Receiver *m_previous;
};

void collectPoint(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (Collector *collector = ActiveReceiver<Collector>::current)
        collector->add(FunctionArguments{argv});
    const int which = sqlite3_value_int(argv[5]);
    sqlite3_result_value(context, argv[std::clamp(which, 0, 4)]);
}

// The point whose values of `columns` `values` holds, in that order.
template <class Row>
PointRow pointRow(std::span<const PointColumn> columns, const Row &values)
{
    PointRow row;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Only a zero can be a missing value, so only a zero costs the second look.
        const double value = values.real(i);
        const bool missing = value == 0.0 && values.type(i) == SQLITE_NULL;
        row.set(columns[i], missing ? std::nullopt : std::optional<double>(value));
    }
    return row;
}

// The rows a read collects, in the order its statement visits them.
struct RowReceiver {
    std::span<const PointColumn> columns;
    std::vector<PointRow> rows;
};

void readPoint(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (RowReceiver *receiver = ActiveReceiver<RowReceiver>::current)
        receiver->rows.push_back(pointRow(receiver->columns, FunctionArguments{argv}));
    sqlite3_result_null(context);
}

// The update's text: the last assignment's value goes through the collector, which sees
// every column's new value.
QString updateSql(const std::vector<PointAssignment> &assignments, int paramCount)
{
    Q_ASSERT(!assignments.empty());
    std::array<QString, 5> values;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = quoted(PointColumn(i));
    QStringList sets;
    for (const PointAssignment &a : assignments) {
        values[std::size_t(a.column)] = a.value;
        sets << QStringLiteral("%1 = %2").arg(quoted(a.column), a.value);
    }
    QStringList arguments;
    for (const QString &value : values)
        arguments << value;
    arguments << QString::number(int(assignments.back().column));
    sets.last() = QStringLiteral("%1 = %2(%3)")
                      .arg(quoted(assignments.back().column), QLatin1String(CollectFunction),
                           arguments.join(QStringLiteral(", ")));
    return QStringLiteral("UPDATE \"werte\" SET %1 WHERE \"MainID\" = ?%2 AND \"LnrStatMat\" = ?%3")
        .arg(sets.join(QStringLiteral(", ")))
        .arg(paramCount + 1)
        .arg(paramCount + 2);
}

// The statement prepared; our SQL functions are made known to the connection the first time
// a statement needs them.
sqlite3_stmt *preparedWithFunctions(Database &db, const QString &sql)
{
    if (sqlite3_stmt *stmt = db.prepared(sql))
        return stmt;
    constexpr int Flags = SQLITE_UTF8 | SQLITE_DIRECTONLY;
    if (!db.handle()
        || sqlite3_create_function_v2(db.handle(), CollectFunction, 6, Flags, nullptr, collectPoint, nullptr, nullptr,
                                      nullptr)
               != SQLITE_OK
        || sqlite3_create_function_v2(db.handle(), ReadFunction, -1, Flags, nullptr, readPoint, nullptr, nullptr,
                                      nullptr)
               != SQLITE_OK)
        return nullptr;
    return db.prepared(sql);
}

// Steps the points statement `sql` for `key`, handing each row to `row`; false when the read
// failed.
template <typename Row>
bool stepPoints(Database &db, const QString &sql, const MeasurementKey &key, Row &&row)
{
    sqlite3_stmt *stmt = preparedWithFunctions(db, sql);
    if (!stmt)
        return false;
    sqlite3_bind_double(stmt, 1, key.mainId);
    sqlite3_bind_int64(stmt, 2, key.lnr);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        row(stmt);
    if (rc != SQLITE_DONE)
        db.setError();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

// One correction move of X `x` by |?2 * y|: a positive X moves by ?1 * |K y|, then, tested
// again, a negative X moves by -?1 * |K y|.
QString correctedSql(PointColumn x, PointColumn y)
{
    const QString amount = QStringLiteral("abs(?2 * coalesce(%1, 0))").arg(quoted(y));
    const QString first = QStringLiteral("(CASE WHEN %1 > 0 THEN %1 + ?1 * %2 ELSE %1 END)").arg(quoted(x), amount);
    return QStringLiteral("CASE WHEN %1 < 0 THEN %1 - ?1 * %2 ELSE %1 END").arg(first, amount);
}

// The points `collector` received in point order.
StoredCurve collectedCurve(Collector collector)
{
    StoredCurve curve;
    curve.points = std::move(collector.points);
    curve.numbered = collector.inOrder;
    for (std::size_t i = 0; i < curve.points.size() && curve.numbered; ++i)
        curve.numbered = curve.points[i].laufendeNr == int(i) + 1;
    curve.ok = true;
    return curve;
}

// How a read through one of our SQL functions went.
enum class Collected { Failed, InPointOrder, Sorted };

// Runs the reading statement `sql` for `key`, whose function hands the rows to `receiver` as
// SQLite reads them. Read in the order of the points' index, they need no sorting and come
// in point order; a statement that had to sort them (the index gone) handed them over in
// another.
template <class Receiver>
Collected collect(Database &db, const QString &sql, const MeasurementKey &key, Receiver &receiver)
{
    sqlite3_stmt *stepped = nullptr;
    const bool ok = [&] {
        const ActiveReceiver<Receiver> receiving(receiver);
        return stepPoints(db, sql, key, [&](sqlite3_stmt *stmt) { stepped = stmt; });
    }();
    if (!ok)
        return Collected::Failed;
    return stepped && sqlite3_stmt_status(stepped, SQLITE_STMTSTATUS_SORT, 1) > 0 ? Collected::Sorted
                                                                                   : Collected::InPointOrder;
}

// The points read row by row from SQLite's sorted rows.
StoredCurve steppedCurve(Database &db, const MeasurementKey &key)
{
    Collector collector;
    const bool ok = stepPoints(db, PointsSql, key, [&](sqlite3_stmt *stmt) {
        collector.add(ResultColumns{stmt});
    });
    if (!ok)
        return {};
    return collectedCurve(std::move(collector));
}

// Sets `assignments` in every point of the measurement (one UPDATE; `params` are its
// parameters ?1.., the expressions' own) and gives the points as the update left them,
// collected while it wrote them; read again only when it visited them out of point order.
StoredCurve updatePoints(Database &db, const MeasurementKey &key, const std::vector<PointAssignment> &assignments,
                         const QVariantList &params)
{
    StoredCurve curve;
    const QString sql = updateSql(assignments, int(params.size()));
    sqlite3_stmt *stmt = preparedWithFunctions(db, sql);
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
        const ActiveReceiver<Collector> collecting(collector);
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
    return collectedCurve(std::move(collector));
}

} // namespace

QString fieldName(PointColumn column)
{
    return PointColumns[std::size_t(column)];
}

std::vector<CurvePoint> readPoints(Database &db, const MeasurementKey &key)
{
    return readCurve(db, key).points;
}

StoredCurve readCurve(Database &db, const MeasurementKey &key)
{
    Collector collector;
    collector.points.reserve(MaxCurvePoints);
    switch (collect(db, CollectingReadSql, key, collector)) {
    case Collected::Failed:
        return {};
    case Collected::Sorted:
        return steppedCurve(db, key);
    case Collected::InPointOrder:
        break;
    }
    return collectedCurve(std::move(collector));
}

PointRows readRows(Database &db, const MeasurementKey &key, std::span<const PointColumn> columns)
{
    // Each column read once, in the order of PointColumn: one statement per set of columns.
    std::vector<PointColumn> read;
    for (const PointColumn column : EveryColumn)
        if (std::find(columns.begin(), columns.end(), column) != columns.end())
            read.push_back(column);
    RowReceiver receiver{.columns = read, .rows = {}};
    receiver.rows.reserve(MaxCurvePoints);
    const Collected collected = collect(db, readingSql(read), key, receiver);
    bool ok = collected != Collected::Failed;
    if (collected == Collected::Sorted) {
        receiver.rows.clear();
        ok = stepPoints(db, pointsSql(read), key, [&](sqlite3_stmt *stmt) {
            receiver.rows.push_back(pointRow(read, ResultColumns{stmt}));
        });
    }
    if (!ok)
        receiver.rows.clear();
    return {ok, std::move(receiver.rows)};
}

std::vector<PointRow> pointRows(std::span<const CurvePoint> points)
{
    const auto present = [](double value, bool missing) { return missing ? std::nullopt : std::optional<double>(value); };
    std::vector<PointRow> rows(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CurvePoint &p = points[i];
        PointRow &row = rows[i];
        row.set(PointColumn::LaufendeNr, p.laufendeNr);
        row.set(PointColumn::Tiefe, present(p.x, p.xMissing));
        row.set(PointColumn::Haerte, present(p.y, p.yMissing));
        row.set(PointColumn::Tiefe2, present(p.x2, p.x2Missing));
        row.set(PointColumn::Haerte2, present(p.y2, p.y2Missing));
    }
    return rows;
}

QueryResult readFields(Database &db, qint64 statMatLnr, const QStringList &fields)
{
    QStringList quotedFields;
    for (const QString &field : fields)
        quotedFields.append(QLatin1Char('"') + field + QLatin1Char('"'));
    return db.query(
        QStringLiteral("SELECT %1 FROM \"werte\" WHERE \"LnrStatMat\" = ? ORDER BY \"LaufendeNr\", \"Nummer\"")
            .arg(quotedFields.join(QLatin1Char(','))),
        {statMatLnr});
}

std::optional<std::vector<qint64>> rowKeys(Database &db, const MeasurementKey &key)
{
    const QueryResult rows = db.query(RowKeysSql, keyValues(key));
    if (!rows.ok)
        return std::nullopt;
    std::vector<qint64> keys;
    keys.reserve(rows.rows.size());
    for (const QVariantList &row : rows.rows)
        keys.push_back(row.value(0).toLongLong());
    return keys;
}

Result<int> countPoints(Database &db, const MeasurementKey &key)
{
    const QueryResult counted = db.query(CountSql, keyValues(key));
    if (!counted.ok || counted.isEmpty())
        return Failure{db.lastError()};
    return counted.rows.front().value(0).toInt();
}

std::optional<CurveEnds> curveEnds(Database &db, const MeasurementKey &key)
{
    const QueryResult first = db.query(EndSql.arg(QStringLiteral("ASC")), keyValues(key));
    const QueryResult last = db.query(EndSql.arg(QStringLiteral("DESC")), keyValues(key));
    if (!first.ok || !last.ok || first.isEmpty())
        return std::nullopt;
    const auto number = [](const QVariant &v) { return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()); };
    return CurveEnds{.firstX = number(first.value(0, QStringLiteral("Tiefe"))),
                     .firstX2 = number(first.value(0, QStringLiteral("Tiefe2"))),
                     .lastX = number(last.value(0, QStringLiteral("Tiefe")))};
}

bool deletePoints(Database &db, const MeasurementKey &key)
{
    return db.execute(DeletePointsSql, keyValues(key));
}

bool deleteRows(Database &db, const MeasurementKey &key, std::span<const qint64> rows)
{
    if (rows.empty())
        return true;
    sqlite3_stmt *remove = preparedWrite(db, DeleteRowSql);
    if (!remove)
        return false;
    for (const qint64 row : rows) {
        sqlite3_bind_double(remove, 1, key.mainId);
        sqlite3_bind_int64(remove, 2, key.lnr);
        sqlite3_bind_int64(remove, 3, row);
        if (!stepDone(db, remove))
            return false;
    }
    return true;
}

bool deleteNumbered(Database &db, const MeasurementKey &key, int from, int to)
{
    return db.execute(DeleteNumberedSql, keyValues(key) + QVariantList{from, to});
}

bool renumber(Database &db, const MeasurementKey &key)
{
    return db.execute(RenumberSql, keyValues(key));
}

std::optional<std::vector<qint64>> insertSlots(Database &db, const MeasurementKey &key, const RunPoints &points,
                                               int from, int to, bool withReturn)
{
    std::vector<qint64> rows;
    if (from >= to)
        return rows;
    sqlite3_stmt *insert = preparedWrite(db, InsertSql);
    if (!insert)
        return std::nullopt;
    rows.reserve(std::size_t(to - from));
    for (int i = from; i < to; ++i) {
        bindSlot(insert, key, points, i, withReturn);
        if (!stepDone(db, insert))
            return std::nullopt;
        rows.push_back(db.lastInsertId());
    }
    return rows;
}

bool updateSlots(Database &db, const MeasurementKey &key, const RunPoints &points, int from,
                 std::span<const qint64> rows, bool withReturn)
{
    if (rows.empty())
        return true;
    sqlite3_stmt *update = preparedWrite(db, UpdateSql);
    if (!update)
        return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        bindSlot(update, key, points, from + int(i), withReturn);
        sqlite3_bind_int64(update, 8, rows[i]);
        if (!stepDone(db, update))
            return false;
    }
    return true;
}

StoredCurve shiftPoints(Database &db, const MeasurementKey &key, std::span<const PointColumn> columns, double by)
{
    std::vector<PointAssignment> update;
    for (const PointColumn column : columns)
        update.push_back({column, quoted(column) + QStringLiteral(" + ?1")});
    return updatePoints(db, key, update, {by});
}

StoredCurve correctPoints(Database &db, const MeasurementKey &key, bool withSecond, double direction, double factor)
{
    std::vector<PointAssignment> update{{PointColumn::Tiefe, correctedSql(PointColumn::Tiefe, PointColumn::Haerte)}};
    if (withSecond)
        update.push_back({PointColumn::Tiefe2, correctedSql(PointColumn::Tiefe2, PointColumn::Haerte2)});
    return updatePoints(db, key, update, {direction, factor});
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
