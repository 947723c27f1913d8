// The number formats of the graph's axes, chosen from the window's format menu:
// index 1 "#,##0.0", 2 "#,##0.00", 3 "#,##0.000", 4 "#,##0.###"; 0 leaves an axis alone.
#pragma once

#include <QLocale>
#include <QString>

class QCPAxis;
class QCustomPlot;

namespace axisformat {

constexpr int Unchanged = 0;
constexpr int Count = 4;

// The pattern of format `index` (1..4); empty for any other index.
QString pattern(int index);
// `value` in format `index` with the locale's group and decimal separators: indexes 1..3
// give 1..3 fixed decimals, 4 up to 3 decimals without trailing zeros.
QString format(double value, int index, const QLocale &locale = QLocale());
// Gives `axis` the tick labels of format `index`; index 0 (or out of range) changes nothing.
void apply(QCPAxis &axis, int index);

// Shows the grid lines of the chart's bottom and left axis when the bottom one's are hidden,
// else hides both, and redraws.
void toggleGrid(QCustomPlot &chart);

} // namespace axisformat
