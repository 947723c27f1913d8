// Each edit is one set-based statement over the measurement's points plus, where the edit
// asks for it, a renumbering and one field of the measurement record, followed by the
// re-evaluation; all inside one transaction. The point statements end with the two bound
// key parameters MainID and LnrStatMat, so no edit reaches another measurement's points.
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

struct MeasuredValuesEditor::Change {
    std::vector<curvestore::PointAssignment> update;  // sets these in every point; empty = none
    QString pointsSql;        // else a statement over the points; the key condition is appended
    QVariantList params;      // parameters before the two keys
    QString condition;        // narrows the points further, after the key condition
    QVariantList conditionParams;
    bool renumber = false;
    QString stateField;       // field of the measurement record to set; empty = none
    QVariant stateValue;
    bool stamp = false;       // date, time and tester of the measurement become now and the active tester
};

namespace {

constexpr auto Scope = " WHERE \"MainID\" = ? AND \"LnrStatMat\" = ?";

// Adds ?1 to `value`, and to `second` when `both`.
std::vector<curvestore::PointAssignment> shift(const QString &value, const QString &second, bool both)
{
    std::vector<curvestore::PointAssignment> update{{value, QStringLiteral("\"%1\" + ?1").arg(value)}};
    if (both)
        update.push_back({second, QStringLiteral("\"%1\" + ?1").arg(second)});
    return update;
}

// One correction move of X `x` by |?2 * y|: a positive X moves by ?1 * |K y|, then, tested
// again, a negative X moves by -?1 * |K y|.
QString correctedSql(const QString &x, const QString &y)
{
    const QString amount = QStringLiteral("abs(?2 * coalesce(\"%1\", 0))").arg(y);
    const QString first = QStringLiteral("(CASE WHEN \"%1\" > 0 THEN \"%1\" + ?1 * %2 ELSE \"%1\" END)").arg(x, amount);
    return QStringLiteral("CASE WHEN %1 < 0 THEN %1 - ?1 * %2 ELSE %1 END").arg(first, amount);
}

// The correction of the forward curve, and of the return curve when `both`.
std::vector<curvestore::PointAssignment> correction(bool both)
{
    std::vector<curvestore::PointAssignment> update{
        {QStringLiteral("Tiefe"), correctedSql(QStringLiteral("Tiefe"), QStringLiteral("Haerte"))}};
    if (both)
        update.push_back({QStringLiteral("Tiefe2"), correctedSql(QStringLiteral("Tiefe2"), QStringLiteral("Haerte2"))});
    return update;
}

// Only points whose number changes are written.
constexpr auto RenumberSql =
    "UPDATE \"werte\" SET \"LaufendeNr\" = r.n FROM "
    "(SELECT \"Nummer\", row_number() OVER (ORDER BY \"LaufendeNr\", \"Nummer\") AS n "
    "FROM \"werte\" WHERE \"MainID\" = ?1 AND \"LnrStatMat\" = ?2) AS r "
    "WHERE \"werte\".\"Nummer\" = r.\"Nummer\" AND \"werte\".\"LaufendeNr\" IS NOT r.n";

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
        return Change{.update = shift(QStringLiteral("Haerte"), QStringLiteral("Haerte2"), reihen != 1),
                      .params = {-state.min},
                      .renumber = true,
                      .stateField = QStringLiteral("Horizontal"),
                      .stateValue = state.min};
    });
}

bool MeasuredValuesEditor::undoZeroY(qint64 statMatLnr, int reihen)
{
    return run(statMatLnr, [reihen](const State &state) {
        return Change{.update = shift(QStringLiteral("Haerte"), QStringLiteral("Haerte2"), reihen != 1),
                      .params = {state.horizontal},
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
        return Change{.update = shift(QStringLiteral("Tiefe"), QStringLiteral("Tiefe2"), reihen > 1),
                      .params = {-*offset},
                      .renumber = true,
                      .stateField = QStringLiteral("Vertikal"),
                      .stateValue = *offset};
    });
}

bool MeasuredValuesEditor::undoZeroX(qint64 statMatLnr, int reihen)
{
    return run(statMatLnr, [reihen](const State &state) {
        return Change{.update = shift(QStringLiteral("Tiefe"), QStringLiteral("Tiefe2"), reihen > 1),
                      .params = {state.vertikal},
                      .stateField = QStringLiteral("Vertikal"),
                      .stateValue = 0.0};
    });
}

bool MeasuredValuesEditor::Korrigieren(qint64 statMatLnr, int reihen, double factor)
{
    return run(statMatLnr, [reihen, factor](const State &) {
        return Change{.update = correction(reihen > 1),
                      .params = {-1.0, factor},
                      .stateField = QStringLiteral("Reserve"),
                      .stateValue = 1.0};
    });
}

bool MeasuredValuesEditor::undoKorrigieren(qint64 statMatLnr, int reihen, double factor)
{
    return run(statMatLnr, [reihen, factor](const State &) {
        return Change{.update = correction(reihen > 1),
                      .params = {1.0, factor},
                      .stateField = QStringLiteral("Reserve"),
                      .stateValue = 0.0};
    });
}

bool MeasuredValuesEditor::deletePoint(qint64 statMatLnr, qint64 pointKey)
{
    return run(statMatLnr, [pointKey](const State &) {
        return Change{.pointsSql = QStringLiteral("DELETE FROM \"werte\""),
                      .condition = QStringLiteral(" AND \"Nummer\" = ?"),
                      .conditionParams = {pointKey},
                      .stamp = true};
    });
}

bool MeasuredValuesEditor::deleteRange(qint64 statMatLnr, const PointRange &range)
{
    if (!range.isDeletable())
        return true;
    return run(statMatLnr, [range](const State &) {
        return Change{.pointsSql = QStringLiteral("DELETE FROM \"werte\""),
                      .condition = QStringLiteral(" AND \"LaufendeNr\" BETWEEN ? AND ?"),
                      .conditionParams = {range.from, range.to},
                      .stamp = true};
    });
}

std::optional<double> MeasuredValuesEditor::xZeroOffset(const State &state, qint64 statMatLnr, int reihen)
{
    const QString end = QStringLiteral("SELECT \"Tiefe\", \"Tiefe2\" FROM \"werte\"") + QLatin1String(Scope)
                        + QStringLiteral(" ORDER BY \"LaufendeNr\" %1, \"Nummer\" %1 LIMIT 1");
    const QueryResult first = m_db.query(end.arg(QStringLiteral("ASC")), {state.mainId, statMatLnr});
    const QueryResult last = m_db.query(end.arg(QStringLiteral("DESC")), {state.mainId, statMatLnr});
    if (!first.ok || !last.ok || first.isEmpty())
        return std::nullopt;
    // A missing value is no candidate for the offset.
    std::vector<QVariant> candidates{first.value(0, QStringLiteral("Tiefe")), last.value(0, QStringLiteral("Tiefe"))};
    if (reihen > 1)
        candidates.push_back(first.value(0, QStringLiteral("Tiefe2")));
    std::optional<double> offset;
    for (const QVariant &candidate : candidates) {
        if (!candidate.isNull())
            offset = offset ? std::min(*offset, candidate.toDouble()) : candidate.toDouble();
    }
    return offset;
}

bool MeasuredValuesEditor::run(qint64 statMatLnr, const std::function<Change(const State &)> &build)
{
    m_error.clear();
    Transaction transaction = m_db.transaction();
    if (!transaction.isActive())
        return fail(msgText(Msg::DatabaseBusyWithChange));
    const auto current = state(statMatLnr);
    if (!current)
        return fail(msgText(Msg::MeasurementMissing).arg(statMatLnr));
    const Change change = build(*current);
    const QVariantList keys{current->mainId, statMatLnr};
    if (!change.pointsSql.isEmpty()
        && !m_db.execute(change.pointsSql + QLatin1String(Scope) + change.condition,
                         change.params + keys + change.conditionParams))
        return fail(m_db.lastError());
    const MeasurementKey key{double(current->mainId), statMatLnr};
    curvestore::StoredCurve curve = change.update.empty() ? curvestore::readCurve(m_db, key)
                                                          : curvestore::updatePoints(m_db, key, change.update, change.params);
    if (!curve.ok)
        return fail(m_db.lastError());
    if (change.renumber && !curve.numbered) {
        if (!m_db.execute(QLatin1String(RenumberSql), keys))
            return fail(m_db.lastError());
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
    return true;
}

bool MeasuredValuesEditor::fail(const QString &message)
{
    m_error = message;
    return false;
}
