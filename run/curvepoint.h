// One point of a stored curve, as the points table `werte` holds it: the forward curve
// (x = `Tiefe`, y = `Haerte`) and the return curve or second channel (x2 = `Tiefe2`,
// y2 = `Haerte2`), with its running number `LaufendeNr`. A value the table holds as null
// reads 0.0, as the statistics count it, and is marked missing: a curve without a second
// channel leaves x2 and y2 null, which a view shows empty and a graph does not draw.
#pragma once

#include <cstddef>

struct CurvePoint {
    int laufendeNr = 0;
    double x = 0.0;
    double y = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    bool xMissing = false;
    bool yMissing = false;
    bool x2Missing = false;
    bool y2Missing = false;
};

// Capacity of one curve: the run, the buffer and the copy never hold more points.
inline constexpr std::size_t MaxCurvePoints = 10001;
