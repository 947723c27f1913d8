// The editor's re-evaluation in the program: the one evaluation of a measurement
// (evaluate() of measurementevaluation.h) on the points as stored now, against a plan
// snapshot, stored into the measurement record through storeEvaluation().
#pragma once

#include "measurementreevaluation.h"
#include "plansnapshot.h"
#include "textslots.h"

#include <QList>

#include <functional>

class StoredEvaluation final : public MeasurementReevaluation
{
public:
    // `plan` gives the plan to judge by at each call (the program passes the session's plan).
    explicit StoredEvaluation(std::function<PlanSnapshot()> plan);

    // The plan judged by now.
    PlanSnapshot plan() const { return m_plan(); }

    Result<void> reevaluate(Database &db, qint64 statMatLnr) override;
    Result<void> reevaluateWith(Database &db, qint64 statMatLnr, std::span<const CurvePoint> points) override;
    // The statistics messages of the last evaluation, to be shown once its transaction has
    // ended (showStatisticsMessages); cleared by the call.
    QList<TextSlot> takeMessageSlots();

private:
    std::function<PlanSnapshot()> m_plan;
    QList<TextSlot> m_messageSlots;
};
