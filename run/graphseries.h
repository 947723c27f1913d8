// The 35 series of the graph window, in their fixed order (commands address them by
// number): what each one draws, its colour and whether it is active when created.
#pragma once

#include <QColor>
#include <QList>
#include <QPen>
#include <QStringList>

#include <optional>
#include <span>

namespace graphseries {

constexpr int Count = 35;

// Numbers of the series the window fills itself.
enum Number {
    Forward = 1, LowerTolerance = 2, UpperTolerance = 3, LastCleared = 6,
    UpperToleranceCurve = 7, LowerToleranceCurve = 8, Return = 9, SwitchBars = 10,
    ThirdTrace = 11, FirstFrameEdge = 12, LastFrameEdge = 27, HistogramBars = 28,
    HistogramMean = 29, SingleValues = 30, LimitLevel = 31, LimitDepth = 32,
    LimitDepthMark = 33, Live1 = 34, Live2 = 35
};

enum class Kind {
    Curve,  // a line whose X may run backwards (drawn in point order)
    Bars,
};

struct Spec {
    int number;
    Kind kind;
    QColor colour;
    const char *title;   // the legend title; empty for most series
    bool active;         // drawn when created
    bool topAxis;        // drawn against the top axis instead of the bottom one
    bool marks;          // its points carry text labels
};

// All 35 series, Series1 first.
std::span<const Spec> specs();
const Spec &spec(int number);

// What another chart needs to draw a copy of one series: its points in order, its line,
// whether it is drawn, and the texts marking its points with their colour.
struct Content {
    QList<double> x;
    QList<double> y;
    QPen pen;
    bool active = false;
    QStringList marks;    // one text per point when the series carries marks, else empty
    QColor pointColour;   // the colour given to its first point; invalid when it has none
};

// What another chart takes over from one axis of the graph.
struct AxisLook {
    QString title;
    bool grid = false;
    bool reversed = false;
    int format = 0;                        // the axis format index (0 = the axis' own)
    std::optional<double> fixedMaximum;    // set by the plan's tolerance curve; none = automatic
    double lower = 0.0;                    // the range shown now
    double upper = 0.0;
};

} // namespace graphseries
