// The axes of a chart of curves set to the ranges of what they show, as QCustomPlot's
// rescaleAxes(true) sets them, with one pass over each curve's points instead of one per axis
// through QCustomPlot's calls per point: the overlay rescales some 800,000 points each time it
// is built.
#pragma once

class QCustomPlot;

namespace curveranges {

// Sets `chart`'s axes to the ranges of its visible plottables as rescaleAxes(true) does, to
// the last bit. A chart whose plottables are all curves on one linear key and one linear value
// axis takes one pass a curve; any other chart is rescaled by QCustomPlot itself.
void rescaleAxes(QCustomPlot &chart);

} // namespace curveranges
