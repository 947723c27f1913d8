// What finishing a measurement adds to storing it: statistics, verdicts and the automatic
// export line of the data module's current measurement.
#pragma once

#include "runstore.h"

struct RunPoints;

class RunEvaluation
{
public:
    virtual ~RunEvaluation() = default;

    // Statistics and verdicts, stored; the statistics messages come back as notes for the
    // caller to show once its exchange is over.
    virtual RunStore::Finished evaluateCurrent() = 0;
    virtual void exportCurrent() = 0;          // the automatic export line, when it is on
    // Limit frame 1 over the curve just recorded (not yet stored); true without a frame.
    virtual bool firstFrameOk(const RunPoints &points) = 0;
};
