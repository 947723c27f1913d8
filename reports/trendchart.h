// The batch view's trend chart: the result values of the current sample's measurements over
// their measurement number, one line series per value, the tolerance lines of the test plan,
// value marks, point markers, grid and the X labels (measurement number or date). Its 13
// series keep a fixed order that the tolerance-lines toggle and the batch list report rely
// on: Series1 .. Series10, Series15, Series16, Series17 (object names as listed). The text
// marks of a series (QCPItemText) carry its object name.
#pragma once

#include "queryresult.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <span>

class QCPGraph;
class QCPItemText;
class QCustomPlot;

class TrendChart
{
public:
    // The series by their numbers; 4 and 5 stay empty and inactive.
    enum Number : int {
        MinSeries = 1, MeanSeries = 2, MaxSeries = 3, Nominal = 6, MaxLowerLine = 7, MaxUpperLine = 8,
        LowerBLine = 9, UpperBLine = 10, EinYSeries = 15, AusYSeries = 16, RangeSeries = 17
    };
    // Where the bottom axis takes its labels from.
    enum class Labels { MessungNr, Datum };
    // One horizontal tolerance line.
    struct Line {
        double value = 0.0;
        QString label;  // the mark at the line's left end
    };
    // The plan's tolerance lines: the nominal value when it is not 0, the Max limits when they
    // differ, the second tolerance pair when it differs.
    struct Tolerances {
        double sollwert = 0.0;
        QString sollwertLabel;
        Line maxLower, maxUpper;
        Line lowerB, upperB;
    };

    // Creates the 13 series on `plot` (all inactive, empty); `plot` must outlive this object.
    explicit TrendChart(QCustomPlot &plot);

    // The series numbers in the chart's order.
    static std::span<const int> order();
    QCPGraph *series(int number) const;
    bool isActive(int number) const;
    // Shows or hides series `number` with its marks; an active series has a legend entry.
    void setActive(int number, bool active);

    // The measurement fields load() reads, in this order.
    static QStringList loadFields();
    // Refills the value series (1, 2, 3, 15, 16, 17) from `rows` (columns as loadFields(),
    // one row per measurement); keeps active states, marks and labels as set.
    void load(const QueryResult &rows);
    // Empties every series and removes its marks.
    void clear();
    // Fits both axes to the active series.
    void undoZoom();
    // Draws the tolerance lines into series 6 .. 10 from one end of the bottom axis to the
    // other (call after load and undoZoom).
    void drawTolerances(const Tolerances &tolerances);

    Labels labels() const { return m_labels; }
    void setLabels(Labels labels);
    // Value marks (the Y values) at the points of series 1..3.
    bool valueMarks() const { return m_valueMarks; }
    void setValueMarks(bool on);
    // Point markers of series 1..3.
    bool pointMarkers() const { return m_pointMarkers; }
    void setPointMarkers(bool on);
    // The left axis' number format (axisformat.h index; 0 leaves the axis alone), also
    // used by the value marks (two decimals for 0).
    void setValueFormat(int index);
    // Grid lines of both axes.
    void setGrid(bool on);
    bool grid() const;

private:
    void addMark(int number, double x, double y, const QString &text, Qt::Alignment side);
    void drawLine(int number, double y, const QString &label);
    void rebuildValueMarks();
    void applyLabels();

    QCustomPlot &m_plot;
    QHash<int, QCPGraph *> m_series;
    QHash<int, QList<QCPItemText *>> m_marks;
    QList<double> m_numbers;    // MessungNr of the loaded rows
    QStringList m_dates;        // Datum of the loaded rows, as shown
    Labels m_labels = Labels::MessungNr;
    bool m_valueMarks = false;
    bool m_pointMarkers = true;
    int m_valueFormat = 0;
};
