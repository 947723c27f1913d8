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

bool StoredEvaluation::reevaluate(Database &db, qint64 statMatLnr, QString &error)
{
    const double mainId =
        db.queryValue(QStringLiteral("SELECT \"MainID\" FROM \"StatMat\" WHERE \"Lnr\" = ?"), {statMatLnr}).toDouble();
    return reevaluateWith(db, statMatLnr, curvestore::readPoints(db, {mainId, statMatLnr}), error);
}

bool StoredEvaluation::reevaluateWith(Database &db, qint64 statMatLnr, std::span<const CurvePoint> points,
                                      QString &error)
{
    Table statMat(db, *schema::table(QStringLiteral("StatMat")));
    statMat.open();
    if (!statMat.setFilter(Predicate().equal(QStringLiteral("Lnr"), statMatLnr)) || statMat.isEmpty()) {
        error = db.lastError();
        return false;
    }
    const MeasurementEvaluation evaluation = evaluate(points, m_plan(), storedFiguresOf(statMat));
    if (!storeEvaluation(statMat, evaluation)) {
        error = db.lastError();
        return false;
    }
    FrameCheckOK = evaluation.verdict.FrameCheckOK;
    m_messageSlots = evaluation.statistics.messageSlots;
    return true;
}

QList<TextSlot> StoredEvaluation::takeMessageSlots()
{
    return std::exchange(m_messageSlots, {});
}
