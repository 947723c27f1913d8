// What finishing a measurement adds to storing it: statistics, plan copy, verdict and the
// automatic export line of the data module's current measurement.
#pragma once

struct RunPoints;

class RunEvaluation
{
public:
    virtual ~RunEvaluation() = default;

    virtual void evaluateCurrent() = 0;
    // Limit frame 1 over the curve just recorded (not yet stored); true without a frame.
    virtual bool firstFrameOk(const RunPoints &points) = 0;
};
