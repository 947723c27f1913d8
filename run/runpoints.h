// The points of one curve set as the run collects them: forward curve in X1/Y1, return curve
// (or channel 2) in X2/Y2, beside the forward point of the same position. Fixed capacity.
// The slots written since the store last took them are marked, so the store writes only
// what changed while the run records.
#pragma once

#include "curvepoint.h"

#include <algorithm>
#include <array>
#include <vector>

struct RunPoints
{
    static constexpr int Capacity = int(MaxCurvePoints);

    std::array<double, Capacity> x1{};
    std::array<double, Capacity> y1{};
    std::array<double, Capacity> x2{};
    std::array<double, Capacity> y2{};
    std::array<int, Capacity> number{};
    int count = 0;               // slots 0..count-1 make the curve set
    int changedFrom = Capacity;  // slots changedFrom..changedTo-1 hold values not yet stored
    int changedTo = 0;

    static bool inRange(long long slot) { return slot >= 0 && slot < Capacity; }
    // Slot `slot` (in range) got new values.
    void touch(long long slot)
    {
        changedFrom = std::min(changedFrom, int(slot));
        changedTo = std::max(changedTo, int(slot) + 1);
    }
    bool hasChanges() const { return changedFrom < changedTo; }
    void clearChanges()
    {
        changedFrom = Capacity;
        changedTo = 0;
    }
};

// Slots 0..count-1 as stored curve points.
inline std::vector<CurvePoint> curvePoints(const RunPoints &p)
{
    std::vector<CurvePoint> out;
    out.reserve(std::size_t(p.count));
    for (int i = 0; i < p.count && i < RunPoints::Capacity; ++i)
        out.push_back({.laufendeNr = p.number[i], .x = p.x1[i], .y = p.y1[i], .x2 = p.x2[i], .y2 = p.y2[i]});
    return out;
}
