// Each edit is one set-based change of the measurement's points (the point store's
// statements carry both keys of the measurement, so no edit reaches another measurement's
// points) plus, where the edit asks for it, a renumbering and one field of the measurement
// record, followed by the re-evaluation; all inside one transaction.
// The points are known once after the change (an update collects them as it writes them,
// else they are read): the renumbering check and the re-evaluation both work on them.
#include "measuredvalueseditor.h"

#include "curvestore.h"
#include "database.h"
#include "measurementreevaluation.h"
#include "messages.h"
#include "transaction.h"

#include <QDate>
#include <QTime>

#include <algorithm>

namespace {

using curvestore::PointColumn;

// Changes the points and gives them as it left them.
struct PointChange {
    std::function<curvestore::StoredCurve(Database &, const MeasurementKey &)> apply;
    std::vector<PointColumn> columns;   // the value columns it writes; none: it deletes points
};

} // namespace

struct MeasuredValuesEditor::Change {
    PointChange points;       // none (no apply): the points stay as they are
    bool renumber = false;
    QString stateField;       // field of the measurement record to set; empty = none
    QVariant stateValue;
    bool stamp = false;       // date, time and tester of the measurement become now and the active tester
};

namespace {

// Adds `by` to `column`, and to `second` when `both`.
PointChange shift(PointColumn column, PointColumn second, bool both, double by)
{
    std::vector<PointColumn> columns{column};
    if (both)
        columns.push_back(second);
    return {.apply = [=](Database &db, const MeasurementKey &key) { return curvestore::shiftPoints(db, key, columns, by); },
            .columns = columns};
}

// The correction by `factor` in `direction` (-1 corrects, +1 takes it back), of the return
// curve too when `both`.
PointChange correction(bool both, double direction, double factor)
{
    std::vector<PointColumn> columns{PointColumn::Tiefe};
    if (both)
        columns.push_back(PointColumn::Tiefe2);
    return {.apply = [=](Database &db, const MeasurementKey &key) {
                return curvestore::correctPoints(db, key, both, direction, factor);
            },
            .columns = columns};
}

// `remove` deletes points; the points as it left them.
PointChange deleting(std::function<bool(Database &, const MeasurementKey &)> remove)
{
    return {.apply = [remove = std::move(remove)](Database &db, const MeasurementKey &key) {
                return remove(db, key) ? curvestore::readCurve(db, key) : curvestore::StoredCurve{};
            },
            .columns = {}};
}

// The measurement is stamped with the active tester of the settings record; without one
// it keeps its tester.
constexpr auto StampSql =
    "UPDATE \"StatMat\" SET \"Datum\" = ?1, \"Zeit\" = ?2, \"PrueferCode\" = coalesce("
    "(SELECT \"ActiveUserCode\" FROM \"SetUpSt\" ORDER BY rowid LIMIT 1), \"PrueferCode\") WHERE \"Lnr\" = ?3";

} // namespace

MeasuredValuesEditor::MeasuredValuesEditor(Database &db, MeasurementReevaluation &reevaluation)
    : m_db(db), m_reevaluation(reevaluation)
{
}

std::optional<MeasuredValuesEditor::State> MeasuredValuesEditor::state(qint64 statMatLnr)
{
    const QueryResult row = m_db.query(
        QStringLiteral("SELECT \"MainID\", \"Horizontal\", \"Vertikal\", \"Reserve\", \"Min\", \"Anzahl\" "
                       "FROM \"StatMat\" WHERE \"Lnr\" = ?"),
        {statMatLnr});
    if (!row.ok || row.isEmpty())
        return std::nullopt;
    return State{.mainId = row.value(0, QStringLiteral("MainID")).toLongLong(),
                 .horizontal = row.value(0, QStringLiteral("Horizontal")).toDouble(),
                 .vertikal = row.value(0, QStringLiteral("Vertikal")).toDouble(),
                 .reserve = row.value(0, QStringLiteral("Reserve")).toDouble(),
                 .min = row.value(0, QStringLiteral("Min")).toDouble(),
                 .anzahl = row.value(0, QStringLiteral("Anzahl")).toInt()};
}

bool MeasuredValuesEditor::zeroY(qint64 statMatLnr, int reihen)
{
    return run(statMatLnr, [reihen](const State &state) {
        return Change{.points = shift(PointColumn::Haerte, PointColumn::Haerte2, reihen != 1, -state.min),
                      .renumber = true,
                      .stateField = QStringLiteral("Horizontal"),
                      .stateValue = state.min};
    });
}

bool MeasuredValuesEditor::undoZeroY(qint64 statMatLnr, int reihen)
{
    return run(statMatLnr, [reihen](const State &state) {
        return Change{.points = shift(PointColumn::Haerte, PointColumn::Haerte2, reihen != 1, state.horizontal),
                      .stateField = QStringLiteral("Horizontal"),
                      .stateValue = 0.0};
    });
}

bool MeasuredValuesEditor::zeroX(qint64 statMatLnr, int reihen)
{
    return run(statMatLnr, [this, statMatLnr, reihen](const State &state) {
        const auto offset = xZeroOffset(state, statMatLnr, reihen);
        if (!offset)
            return Change{};
        return Change{.points = shift(PointColumn::Tiefe, PointColumn::Tiefe2, reihen > 1, -*offset),
                      .renumber = true,
                      .stateField = QStringLiteral("Vertikal"),
                      .stateValue = *offset};
    });
}

bool MeasuredValuesEditor::undoZeroX(qint64 statMatLnr, int reihen)
{
    return run(statMatLnr, [reihen](const State &state) {
        return Change{.points = shift(PointColumn::Tiefe, PointColumn::Tiefe2, reihen > 1, state.vertikal),
                      .stateField = QStringLiteral("Vertikal"),
                      .stateValue = 0.0};
    });
}

bool MeasuredValuesEditor::Korrigieren(qint64 statMatLnr, int reihen, double factor)
{
    return run(statMatLnr, [reihen, factor](const State &) {
        return Change{.points = correction(reihen > 1, -1.0, factor),
                      .stateField = QStringLiteral("Reserve"),
                      .stateValue = 1.0};
    });
}

bool MeasuredValuesEditor::undoKorrigieren(qint64 statMatLnr, int reihen, double factor)
{
    return run(statMatLnr, [reihen, factor](const State &) {
        return Change{.points = correction(reihen > 1, 1.0, factor),
                      .stateField = QStringLiteral("Reserve"),
                      .stateValue = 0.0};
    });
}

bool MeasuredValuesEditor::deletePoint(qint64 statMatLnr, qint64 pointKey)
{
    return run(statMatLnr, [pointKey](const State &) {
        return Change{.points = deleting([pointKey](Database &db, const MeasurementKey &key) {
                          return curvestore::deleteRows(db, key, {&pointKey, 1});
                      }),
                      .stamp = true};
    });
}

bool MeasuredValuesEditor::deleteRange(qint64 statMatLnr, const PointRange &range)
{
    if (!range.isDeletable())
        return true;
    return run(statMatLnr, [range](const State &) {
        return Change{.points = deleting([range](Database &db, const MeasurementKey &key) {
                          return curvestore::deleteNumbered(db, key, range.from, range.to);
                      }),
                      .stamp = true};
    });
}

std::optional<double> MeasuredValuesEditor::xZeroOffset(const State &state, qint64 statMatLnr, int reihen)
{
    const std::optional<curvestore::CurveEnds> ends = curvestore::curveEnds(m_db, {double(state.mainId), statMatLnr});
    if (!ends)
        return std::nullopt;
    // A missing value is no candidate for the offset.
    std::vector<std::optional<double>> candidates{ends->firstX, ends->lastX};
    if (reihen > 1)
        candidates.push_back(ends->firstX2);
    std::optional<double> offset;
    for (const std::optional<double> &candidate : candidates) {
        if (candidate)
            offset = offset ? std::min(*offset, *candidate) : *candidate;
    }
    return offset;
}

bool MeasuredValuesEditor::run(qint64 statMatLnr, const std::function<Change(const State &)> &build)
{
    m_error.clear();
    m_points.clear();
    m_changedColumns.clear();
    Transaction transaction = m_db.transaction();
    if (!transaction.isActive())
        return fail(msgText(Msg::DatabaseBusyWithChange));
    const auto current = state(statMatLnr);
    if (!current)
        return fail(msgText(Msg::MeasurementMissing).arg(statMatLnr));
    const Change change = build(*current);
    const MeasurementKey key{double(current->mainId), statMatLnr};
    curvestore::StoredCurve curve = change.points.apply ? change.points.apply(m_db, key) : curvestore::readCurve(m_db, key);
    std::vector<PointColumn> changedColumns = change.points.columns;
    if (!curve.ok)
        return fail(m_db.lastError());
    if (change.renumber && !curve.numbered) {
        if (!curvestore::renumber(m_db, key))
            return fail(m_db.lastError());
        changedColumns.insert(changedColumns.begin(), PointColumn::LaufendeNr);
        // The renumbering keeps the point order.
        for (std::size_t i = 0; i < curve.points.size(); ++i)
            curve.points[i].laufendeNr = int(i) + 1;
    }
    if (!change.stateField.isEmpty()
        && !m_db.execute(QStringLiteral("UPDATE \"StatMat\" SET \"%1\" = ? WHERE \"Lnr\" = ?").arg(change.stateField),
                         {change.stateValue, statMatLnr}))
        return fail(m_db.lastError());
    if (change.stamp && !m_db.execute(QLatin1String(StampSql), {QDate::currentDate(), QTime::currentTime(), statMatLnr}))
        return fail(m_db.lastError());
    if (const Result<void> judged = m_reevaluation.reevaluateWith(m_db, statMatLnr, curve.points); !judged)
        return fail(judged.error());
    if (!transaction.commit())
        return fail(m_db.lastError());
    // Points numbered otherwise than 1..n (a null or a repeated number) are passed on as only
    // a read of them shows them.
    if (curve.numbered || change.renumber) {
        m_points = std::move(curve.points);
        m_changedColumns = std::move(changedColumns);
    }
    return true;
}

bool MeasuredValuesEditor::fail(const QString &message)
{
    m_error = message;
    return false;
}
