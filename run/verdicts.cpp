/*
 * Computes a measurement's verdict. Each tolerance window is tested against its figure, and the
 * results fall into three groups. The frame test over the forward curve then joins them into the
 * overall code.
 */
#include "verdicts.h"

namespace {

int code(bool passed)
{
    return passed ? VerdictPassed : VerdictFailed;
}

} // namespace

bool windowPasses(const WindowLimits &window, double value)
{
    if (!window.on || !window.lower || !window.upper)
        return true;
    return *window.lower <= value && value <= *window.upper;
}

bool GetFirstTolFrameOK(std::span<const CurvePoint> points, const Frame &frame)
{
    std::size_t i = 0;
    // Skips the points before frame.x1; e.g. with x1 = 2 and x values 0, 1, 2.5, the search starts
    // at 2.5.
    while (i < points.size() && !(points[i].x >= frame.x1))
        ++i;
    for (; i < points.size(); ++i) {
        const CurvePoint &p = points[i];
        if (frame.y1 <= p.y && p.y <= frame.y2)
            return true;
        // This is checked after the y test, so the first point past x2 still passes when its y
        // lies inside the frame.
        if (p.x > frame.x2)
            return false;
    }
    return false;
}

Verdict GetTolFrameOK(const WindowFigures &figures, const PlanSnapshot &plan, std::span<const CurvePoint> points)
{
    bool group = true, mean = true, minimum = true;
    // Group1 needs every one of its windows to pass, while Mean and Minimum keep the result of the
    // last window listed in their group.
    for (const ToleranceWindowDef &def : toleranceWindows()) {
        const bool passed = windowPasses(plan.window(def.window), figures[std::size_t(def.window)]);
        switch (def.group) {
        case VerdictGroup::Group1: group = group && passed; break;
        case VerdictGroup::Mean: mean = passed; break;
        case VerdictGroup::Minimum: minimum = passed; break;
        }
    }
    Verdict v;
    v.UrteilCode1 = code(group);
    v.Bruchwahrscheinlichkeit = group ? 1.0 : 0.0;
    v.UrteilCode2 = code(mean);
    v.UrteilCode3 = code(minimum);
    v.FrameCheckOK = !plan.useLimitFrame || GetFirstTolFrameOK(points, plan.frame1);
    v.UrteilCode = code(group && mean && minimum && v.FrameCheckOK);
    return v;
}
