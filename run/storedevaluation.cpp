#include "storedevaluation.h"

#include "globals.h"
#include "measurementevaluation.h"
#include "plansnapshot.h"
#include "resultexport.h"
#include "runpoints.h"
#include "verdicts.h"

void StoredEvaluation::evaluateCurrent()
{
    evaluateCurrentMeasurement(m_dm);
}

void StoredEvaluation::exportCurrent()
{
    if (globals::AutoExportOn != globals::FlagFalse)
        resultexport::appendAutoValues(m_dm);
}

bool StoredEvaluation::firstFrameOk(const RunPoints &points)
{
    const PlanSnapshot plan = currentPlanSnapshot();
    if (!plan.useLimitFrame)
        return true;
    const std::vector<CurvePoint> curve = curvePoints(points);
    return GetFirstTolFrameOK(curve, plan.frame1);
}
