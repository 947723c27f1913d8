// A table of its own over the one measurement record reads the record as the editor's
// transaction left it, and writes only the figures and verdict fields the evaluation set.
// Without points from the caller, they are read in the same transaction first.
#include "storedevaluation.h"

#include "curvestore.h"
#include "database.h"
#include "measurementevaluation.h"
#include "predicate.h"
#include "schema.h"
#include "table.h"

StoredEvaluation::StoredEvaluation(std::function<PlanSnapshot()> plan) : m_plan(std::move(plan))
{
}

Result<void> StoredEvaluation::reevaluate(Database &db, qint64 statMatLnr)
{
    const double mainId =
        db.queryValue(QStringLiteral("SELECT \"MainID\" FROM \"StatMat\" WHERE \"Lnr\" = ?"), {statMatLnr}).toDouble();
    return reevaluateWith(db, statMatLnr, curvestore::readPoints(db, {mainId, statMatLnr}));
}

Result<void> StoredEvaluation::reevaluateWith(Database &db, qint64 statMatLnr, std::span<const CurvePoint> points)
{
    Table statMat(db, *schema::table(QStringLiteral("StatMat")));
    statMat.open();
    if (!statMat.setFilter(Predicate().equal(QStringLiteral("Lnr"), statMatLnr)) || statMat.isEmpty())
        return Failure{db.lastError()};
    const MeasurementEvaluation evaluation = evaluate(points, m_plan(), storedFiguresOf(statMat));
    if (!storeEvaluation(statMat, evaluation))
        return Failure{db.lastError()};
    m_messageSlots = evaluation.statistics.messageSlots;
    return {};
}

QList<TextSlot> StoredEvaluation::takeMessageSlots()
{
    return std::exchange(m_messageSlots, {});
}
