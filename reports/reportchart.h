// The chart of a report: a hidden QCustomPlot laid out like the on-screen chart it documents,
// series for series in the same order, holding a copy of that chart's state at the moment
// the report is filled: the four axes whole (range, direction, title, tick labels, grid),
// each copied series' points, style, active flag, axis and title, the texts marking its
// points, the title line, the legend's visibility and the series it lists. Later changes of
// the on-screen chart do not reach the copy. Fonts become pixel sizes so the copy draws
// alike on every device.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QCPAbstractPlottable;
class QCPItemText;
class QCustomPlot;

struct ChartSource {
    const QCustomPlot &plot;
    // Series 1..seriesCount are copied.
    int seriesCount = 0;
    // The source's series `number` (1-based).
    std::function<QCPAbstractPlottable *(int number)> series;
    // The texts marking the points of series `number`.
    std::function<QList<QCPItemText *>(int number)> marks;
    // The first line of the chart's title; empty: no title.
    QString title;
};

namespace reportchart {

std::shared_ptr<QCustomPlot> copyOf(const ChartSource &source);

} // namespace reportchart
