// The chart of a report: a hidden QCustomPlot, either painted for the report from its data
// or a copy of an on-screen chart it documents, series for series in the same order, holding
// that chart's state at the moment the report is filled: the four axes whole (range,
// direction, title, tick labels, grid), each copied series' points, style, active flag, axis
// and title, the texts marking its points, the title line, the legend's visibility and the
// series it lists. Later changes of the on-screen chart do not reach the copy. Fonts become
// pixel sizes so the chart draws alike on every device.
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

// A blank chart for a report, on white; paint it, then finish it.
std::shared_ptr<QCustomPlot> blank();
// Readies a painted chart for the page: every font becomes a pixel size, and `title`, when
// not empty, stands as the title line above the chart.
void finish(QCustomPlot &chart, const QString &title = {});
std::shared_ptr<QCustomPlot> copyOf(const ChartSource &source);

} // namespace reportchart
