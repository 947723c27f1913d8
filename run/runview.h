// What a live chart sees of a run. The engine calls these as points come (possibly thousands a
// second); a view keeps them cheaply and redraws on its own timer, about 25 times a second.
#pragma once

#include "textslots.h"

enum class RunColour { Neutral, Red, Yellow, Lime };

class RunView
{
public:
    virtual ~RunView() = default;

    virtual void runStarted() = 0;                            // clear the live curves
    virtual void pointAdded(int curve, double x, double y) = 0;   // curve 1 forward, 2 return
    // A forward point above the plan's upper limit and higher than every one before it.
    virtual void peakAboveLimit(double y) = 0;
    virtual void statusChanged(TextSlot text, RunColour colour) = 0;
    virtual void runFinished() = 0;                           // reload the stored curve
};
