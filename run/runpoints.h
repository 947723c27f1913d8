// The points of one curve set as the run collects them: forward curve in X1/Y1, return curve
// (or channel 2) in X2/Y2, beside the forward point of the same position. Fixed capacity.
#pragma once

#include <array>

struct RunPoints
{
    static constexpr int Capacity = 10001;

    std::array<double, Capacity> x1{};
    std::array<double, Capacity> y1{};
    std::array<double, Capacity> x2{};
    std::array<double, Capacity> y2{};
    std::array<int, Capacity> number{};
    int count = 0;               // slots 0..count-1 make the curve set

    static bool inRange(long long slot) { return slot >= 0 && slot < Capacity; }
};
