// One point of a stored curve, as the points table `werte` holds it: the forward curve
// (x = `Tiefe`, y = `Haerte`) and the return curve or second channel (x2 = `Tiefe2`,
// y2 = `Haerte2`), with its running number `LaufendeNr`.
#pragma once

#include <cstddef>

struct CurvePoint {
    int laufendeNr = 0;
    double x = 0.0;
    double y = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

// Capacity of one curve: the run, the buffer and the copy never hold more points.
inline constexpr std::size_t MaxCurvePoints = 10001;
