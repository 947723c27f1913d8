/*
 * Implements the program's one measured-value buffer as five parallel arrays plus a count. fill()
 * clears the arrays and copies in up to capacity, dropLast() only shrinks the count, and points()
 * rebuilds CurvePoint values from the first BufCount entries through at().
 */
#include "valuebuffer.h"

#include <algorithm>

MeasuredValueBuffer ValueBuffer;

void MeasuredValueBuffer::ClearForCopy()
{
    BufY1.fill(0.0);
    BufX1.fill(0.0);
    BufY2.fill(0.0);
    BufX2.fill(0.0);
    BufLaufendeNr.fill(0);
}

void MeasuredValueBuffer::fill(std::span<const CurvePoint> points)
{
    ClearForCopy();
    // A curve longer than MaxCurvePoints is cut here, so the index loop below never runs past the
    // arrays.
    const std::size_t count = std::min(points.size(), MaxCurvePoints);
    for (std::size_t i = 0; i < count; ++i) {
        const CurvePoint &p = points[i];
        BufY1[i] = p.y;
        BufX1[i] = p.x;
        BufY2[i] = p.y2;
        BufX2[i] = p.x2;
        BufLaufendeNr[i] = p.laufendeNr;
    }
    BufCount = quint16(count);
}

void MeasuredValueBuffer::dropLast()
{
    if (BufCount > 0)
        --BufCount;
}

std::vector<CurvePoint> MeasuredValueBuffer::points() const
{
    // BufCount is a public field and can be set directly, so it is clamped again before indexing.
    const std::size_t count = std::min<std::size_t>(BufCount, MaxCurvePoints);
    std::vector<CurvePoint> result;
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        result.push_back(at(i));
    return result;
}
