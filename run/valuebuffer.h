// The measured-value buffer: the points of one curve in memory. The run collects its
// points here and pastes them into the measurement at its end; copy fills it from a stored
// measurement. Whoever fills it last wins; only the GUI thread uses it.
#pragma once

#include "curvepoint.h"

#include <QtGlobal>

#include <array>
#include <span>
#include <vector>

class MeasuredValueBuffer
{
public:
    std::array<double, MaxCurvePoints> BufY1{};  // forward Y (`Haerte`)
    std::array<double, MaxCurvePoints> BufX1{};  // forward X (`Tiefe`)
    std::array<double, MaxCurvePoints> BufY2{};  // return or second-channel Y (`Haerte2`)
    std::array<double, MaxCurvePoints> BufX2{};  // return X (`Tiefe2`)
    std::array<int, MaxCurvePoints> BufLaufendeNr{};
    quint16 BufCount = 0;                        // points held, 0..MaxCurvePoints

    // Sets every entry of the five arrays to 0; BufCount stays.
    void ClearForCopy();
    // Clears, then holds `points`; a curve longer than the buffer is cut at its capacity.
    // BufCount = points held.
    void fill(std::span<const CurvePoint> points);
    // Drops the last point (the one a stopped run took after the stop); never below 0.
    void dropLast();
    // The points held, in buffer order.
    std::vector<CurvePoint> points() const;
    CurvePoint at(std::size_t i) const { return {BufLaufendeNr[i], BufX1[i], BufY1[i], BufX2[i], BufY2[i]}; }
};

// The program's one buffer.
extern MeasuredValueBuffer ValueBuffer;
