// The histogram chart of a statistics pass (MakeGrafMem), painted onto any QCustomPlot: the
// batch view's chart and the histogram report's chart are the same drawing. Its plottables,
// in this order and by these object names:
//   BarSeries1        one light blue bar per class, as high as its count
//   BarSeries1Good    with both limits above 0: the same bars again, lime within the limits
//                     (a class on a limit is within)
//   BarSeries1Bad     ... and red outside them, drawn over BarSeries1
//   LineSeries1..4    the lower limit (1) and the upper limit (3) as vertical blue lines;
//                     2 and 4 stay empty
//   Series12          the mean as a vertical green line marked "x"
//   Series13, 14      mean -3s and +3s (black), when the plan asks for them
// Each line carries text marks (QCPItemText) at its bottom and top ends; the limits carry
// theirs above the plot, where the window makes room for them and a printout, keeping the
// chart's margins, leaves them out.
#pragma once

#include <QColor>
#include <QString>

class QCustomPlot;
struct StatisticsPass;

class HistogramChart
{
public:
    static inline const QColor BarColour{187, 187, 255};
    // Whether the limits' names and values stand above the plot or are left out.
    enum class LimitNames { AbovePlot, LeftOut };

    // Clears `plot` and draws the histogram of `pass`: the classes, the limit lines of the
    // sample's limits, the mean line when the mean is above 0 and the +-3s lines (rounded
    // deviation) when the plan option is on and the deviation is above 0. The left axis
    // reaches one above the highest bar. Replots.
    static void MakeGrafMem(QCustomPlot &plot, const StatisticsPass &pass,
                            LimitNames names = LimitNames::AbovePlot);
    // What the chart shows whatever the pass: the count caption on the left axis and, when
    // `grid`, the grid of both axes.
    static void setFrame(QCustomPlot &plot, bool grid);
};
