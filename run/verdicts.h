// Verdicts of a measurement against its plan: the tolerance windows and evaluation frame 1.
// Pure functions; codes are the keys of `UrteilTxt` (1 passed, 2 failed).
#pragma once

#include "curvepoint.h"
#include "plansnapshot.h"

#include <array>
#include <span>

inline constexpr int VerdictPassed = 1;
inline constexpr int VerdictFailed = 2;

// The `StatMat` figures the windows test, indexed by ToleranceWindow.
using WindowFigures = std::array<double, ToleranceWindowCount>;

struct Verdict {
    int UrteilCode1 = VerdictPassed;          // entry Y, maximum, entry X, exit X, exit Y
    double Bruchwahrscheinlichkeit = 1.0;     // 1 when that group passed, else 0
    int UrteilCode2 = VerdictPassed;          // mean
    int UrteilCode3 = VerdictPassed;          // minimum
    bool FrameCheckOK = true;                 // frame 1 met, or the frame test is off
    int UrteilCode = VerdictPassed;           // all of them
};

// A window takes part only when its option is on and both limits are set; it then passes
// when lower <= value <= upper (inverted limits fail every value). Otherwise it passes.
bool windowPasses(const WindowLimits &window, double value);

// Frame 1 (`GetFirstTolFrameOK`): from the first point with x >= frame.x1, some point
// with y inside frame.y1..y2 up to and including the first point with x > frame.x2. Only
// the forward curve counts; no points fail.
bool GetFirstTolFrameOK(std::span<const CurvePoint> points, const Frame &frame);

// The complete verdict (`GetTolFrameOK`). The frame is tested only when the plan uses it.
Verdict GetTolFrameOK(const WindowFigures &figures, const PlanSnapshot &plan, std::span<const CurvePoint> points);
