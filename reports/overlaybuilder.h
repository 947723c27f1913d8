// The plan of a multi-curve overlay: which measurements are drawn, into which series of the
// overlay chart, in which colour and under which legend title, and the measurement filter
// that selects exactly the drawn ones. Pure; the window loads the points and draws.
//
// The chart's 106 series:
//     0..6    tolerance curve, limit lines and three spare series
//     7..88   curves: the forward curve of the measurement at row offset k goes to 7 + k
//             (a passed-over row keeps its offset free); return curves follow the highest
//             forward series, one after the other
//     89..104 the 16 evaluation-frame edges
//     105     spare
// A measurement whose curves would not fit into 7..88 ends the overlay before it.
#pragma once

#include "predicate.h"

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <span>
#include <vector>

namespace overlay {

constexpr int SeriesCount = 106;
constexpr int FirstCurveSeries = 7;
constexpr int LastCurveSeries = 88;
constexpr int FrameCount = 16;
constexpr int FirstFrameSeries = SeriesCount - 17;
// Most curves that still get their own palette colour and legend title.
constexpr int PaletteSize = 11;
// Most curves the legend is shown for.
constexpr int LegendCurves = 10;

// One measurement of the sample, from the current one on, in measurement-number order.
struct Row {
    qint64 lnr = 0;
    int messungNr = 0;
    QString reserve2;   // a mark of anything but blanks passes the measurement over
};

// What the overlay takes from the sample's test plan.
struct Plan {
    double num1 = 1.0;  // most curves drawn; below 1 reads as 1
    int reihen = 1;     // 2: each measurement adds its return curve
};

// One curve to draw.
struct Curve {
    std::size_t row = 0;     // index into the rows given
    int series = 0;          // chart series index
    bool isReturn = false;   // the return curve (`Tiefe2`/`Haerte2`) instead of the forward one
    QColor colour;
    QString title;           // legend title; empty: left out of the legend
    bool pointsShown = false;
    int lineWidth = 1;
};

struct Layout {
    std::vector<Curve> curves;   // forward curves in row order, then the return curves
    bool legendVisible = false;
    // MessungNr of the first and last measurement drawn; none when nothing is drawn.
    std::optional<int> fromNr;
    std::optional<int> toNr;
};

// True when `reserve2` marks the measurement (anything but empty or blanks).
bool isMarked(const QString &reserve2);
// The overlay of `rows` (the current measurement first) under `plan`.
Layout build(std::span<const Row> rows, const Plan &plan);
// The measurement filter of a drawn overlay: `MessungNr` from `fromNr` to `toNr` and
// `Reserve2` empty, null or blank, all values bound.
Predicate filter(int fromNr, int toNr);

} // namespace overlay
