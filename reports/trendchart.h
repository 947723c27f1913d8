// The batch view's trend chart: the result values of the current sample's measurements over
// their measurement number, one line series per value, the tolerance lines of the test plan,
// value marks, point markers, grid and the X labels (measurement number or date). Its 13
// series keep a fixed order that the tolerance-lines toggle and the batch list report rely
// on: Series1 .. Series10, Series15, Series16, Series17 (object names as listed). The text
// marks of a series (QCPItemText) carry its object name.
// What the tester has set up (the Look) is kept apart from the plot, so that the batch list
// paints the chart the window shows from the same measurements onto its own plot.
#pragma once

#include "plotting.h"
#include "queryresult.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <span>
#include <utility>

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
    // The chart's texts: the series titles by number, the axis titles and the title line
    // above the chart (which the chart's owner lays out).
    struct Texts {
        QHash<int, QString> names;
        QString keyAxis;
        QString valueAxis;
        QString title;
    };
    // Everything but the data: the shown series, the switches of the tool bars, the value
    // format, the texts, the tolerance lines once drawn and the ranges on show.
    struct Look {
        QSet<int> active;
        Labels labels = Labels::MessungNr;
        bool valueMarks = false;
        bool pointMarkers = true;
        int valueFormat = 0;
        bool grid = true;
        bool legend = true;
        Texts texts;
        std::optional<Tolerances> tolerances;
        std::optional<std::pair<QCPRange, QCPRange>> ranges;  // keys, values
    };

    // Creates the first `seriesCount` series of order() on `plot`, shown as `look` says and
    // empty; keeps its set-up in `look`. Both must outlive this object.
    TrendChart(QCustomPlot &plot, Look &look, int seriesCount = int(order().size()));

    // The series numbers in the chart's order.
    static std::span<const int> order();
    // Series `number`; nullptr when the chart does not draw it.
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
    // Draws the chart as the look has it from `rows` (columns as loadFields()): the set-up,
    // the data fitted, the tolerance lines when they were drawn, the ranges on show.
    void paint(const QueryResult &rows);

    Labels labels() const { return m_look.labels; }
    void setLabels(Labels labels);
    // Value marks (the Y values) at the points of series 1..3.
    bool valueMarks() const { return m_look.valueMarks; }
    void setValueMarks(bool on);
    // Point markers of series 1..3.
    bool pointMarkers() const { return m_look.pointMarkers; }
    void setPointMarkers(bool on);
    // The left axis' number format (axisformat.h index; 0 leaves the axis alone), also
    // used by the value marks (two decimals for 0).
    void setValueFormat(int index);
    // Grid lines of both axes.
    void setGrid(bool on);
    bool grid() const { return m_look.grid; }
    bool legend() const { return m_look.legend; }
    void setLegend(bool on);
    // Series titles and axis titles.
    void setTexts(const Texts &texts);
    // The ranges on show, kept for the next painting (the window's zoom).
    void keepRanges();

private:
    void addMark(int number, double x, double y, const QString &text, Qt::Alignment side);
    void drawLine(int number, double y, const QString &label);
    void rebuildValueMarks();
    void applyLabels();

    QCustomPlot &m_plot;
    Look &m_look;
    QHash<int, QCPGraph *> m_series;
    QHash<int, QList<QCPItemText *>> m_marks;
    QList<double> m_numbers;    // MessungNr of the loaded rows
    QStringList m_dates;        // Datum of the loaded rows, as shown
};
