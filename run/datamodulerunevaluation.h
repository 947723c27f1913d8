// The evaluation of a finished run measurement by the evaluation core: statistics and
// verdicts stored into the current measurement, then the automatic export line when it is on.
#pragma once

#include "runevaluation.h"

class Session;
class TDM;

// Against the plan of the session's current sample.
class DataModuleRunEvaluation : public RunEvaluation
{
public:
    // `dm` and `session` must outlive this.
    DataModuleRunEvaluation(TDM &dm, Session &session) : m_dm(dm), m_session(session) {}

    RunStore::Finished evaluateCurrent() override;
    void exportCurrent() override;
    bool firstFrameOk(const RunPoints &points) override;

private:
    TDM &m_dm;
    Session &m_session;
};
