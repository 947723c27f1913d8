/*
 * Turns the evaluation of the current measurement under the session's plan into the run store's
 * notes and stored flag, appends auto-export values unless that flag is off, and checks the
 * buffered points against the first tolerance frame only when the plan uses a limit frame.
 */
#include "datamodulerunevaluation.h"

#include "globals.h"
#include "measurementevaluation.h"
#include "plansnapshot.h"
#include "resultexport.h"
#include "runpoints.h"
#include "session.h"
#include "verdicts.h"

RunStore::Finished DataModuleRunEvaluation::evaluateCurrent()
{
    const CurrentEvaluation evaluated = evaluateCurrentMeasurement(m_dm, m_session.plan());
    RunStore::Finished done;
    for (TextSlot slot : evaluated.messages)
        done.notes << uiText(slot);
    done.stored = evaluated.stored;
    return done;
}

void DataModuleRunEvaluation::exportCurrent()
{
    if (globals::AutoExportOn != globals::FlagFalse)
        resultexport::appendAutoValues(m_dm, m_session.plan());
}

bool DataModuleRunEvaluation::firstFrameOk(const RunPoints &points)
{
    const PlanSnapshot &plan = m_session.plan();
    // Without a limit frame in the plan, every first frame passes.
    if (!plan.useLimitFrame)
        return true;
    const std::vector<CurvePoint> curve = curvePoints(points);
    return GetFirstTolFrameOK(curve, plan.frame1);
}
