// The evaluation of a finished run measurement by the evaluation core: statistics and
// verdicts stored into the current measurement, then the automatic export line when it is on.
#pragma once

#include "runevaluation.h"

class TDM;

class DataModuleRunEvaluation : public RunEvaluation
{
public:
    explicit DataModuleRunEvaluation(TDM &dm) : m_dm(dm) {}

    RunStore::Finished evaluateCurrent() override;
    void exportCurrent() override;
    bool firstFrameOk(const RunPoints &points) override;

private:
    TDM &m_dm;
};
