#include "histogramchart.h"

#include "plotting.h"
#include "samplestatistics.h"
#include "textslots.h"

#include <QFontMetrics>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

constexpr double BarWidthShare = 0.7;    // of the room each class has on the axis
constexpr double WidestBar = 0.1;        // of the axis, for very few classes
constexpr int MostClassLabels = 8;       // labelled classes stand at least 1/8 of the axis apart
constexpr double SpanMarginShare = 0.05; // of the span shown left and right of the drawing
constexpr double NarrowestSpan = 0.1;
constexpr int LabelRoom = 4;             // pixels around the names above the plot

// Where the text at a line's end stands: centred on it, or on the side of the drawing's
// middle, so that a line near the plot's edge keeps its text inside.
enum class Side { Centre, Inward, Outward };

QCPBars *addBars(QCustomPlot &plot, const char *name, const QColor &colour)
{
    auto *bars = new QCPBars(plot.xAxis, plot.yAxis);
    bars->setObjectName(QString::fromLatin1(name));
    bars->setName(QString::fromLatin1(name));
    bars->setBrush(colour);
    bars->setPen(QPen(colour.darker(150)));
    return bars;
}

QCPCurve *addLine(QCustomPlot &plot, const char *name, const QColor &colour)
{
    auto *line = new QCPCurve(plot.xAxis, plot.yAxis);
    line->setObjectName(QString::fromLatin1(name));
    line->setName(QString::fromLatin1(name));
    line->setPen(QPen(colour, 1.5));
    return line;
}

// A vertical line from 0 to `top` at `x`, marked at its foot and its head. A line `above`
// (a limit) carries both texts over the plot, its name over its value, clear of the bars;
// other lines carry their foot at the axis and their head just below the plot's top edge.
// `middle` is the key the inward texts lean towards. A line not `marked` carries no texts.
struct LineEnds {
    QString foot;
    QString head;
    QColor headColour;
    Side side = Side::Centre;
    bool above = false;
    bool marked = true;
};

void drawLine(QCustomPlot &plot, QCPCurve &line, double x, double top, double middle, const LineEnds &ends)
{
    line.setData({x, x}, {0.0, top});
    if (!ends.marked)
        return;
    // Text aligned left stands right of the line; inward texts lean towards the middle,
    // outward ones away from it (so that two close limits keep their names apart).
    const bool leftOfMiddle = x <= middle;
    const Qt::Alignment horizontal = ends.side == Side::Centre                 ? Qt::AlignHCenter
                                     : (ends.side == Side::Inward) == leftOfMiddle ? Qt::AlignLeft
                                                                                   : Qt::AlignRight;
    const auto mark = [&](double y, const QString &text, Qt::Alignment vertical, const QColor &colour, bool clipped,
                          int raisedBy) {
        auto *item = new QCPItemText(&plot);
        item->setObjectName(line.objectName());
        item->position->setAxes(plot.xAxis, plot.yAxis);
        item->position->setCoords(x, y);
        item->setText(text);
        item->setColor(colour);
        item->setClipToAxisRect(clipped);
        item->setPositionAlignment(vertical | horizontal);
        item->setPadding(QMargins(0, 0, 0, raisedBy));
    };
    if (ends.above) {
        const int lineHeight = QFontMetrics(plot.font()).height();
        mark(top, ends.foot, Qt::AlignBottom, line.pen().color(), false, 0);
        mark(top, ends.head, Qt::AlignBottom, ends.headColour, false, lineHeight);
        return;
    }
    mark(0.0, ends.foot, Qt::AlignBottom, line.pen().color(), true, 0);
    mark(top, ends.head, Qt::AlignTop, ends.headColour, true, 0);
}

bool withinLimits(double value, double lower, double upper)
{
    return lower <= value && value <= upper;
}

QString classLabel(double value)
{
    return QLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

void HistogramChart::setFrame(QCustomPlot &plot, bool grid)
{
    plot.yAxis->setLabel(uiText(TextSlot::HistogramCountAxis));
    plot.xAxis->grid()->setVisible(grid);
    plot.yAxis->grid()->setVisible(grid);
}

void HistogramChart::MakeGrafMem(QCustomPlot &plot, const StatisticsPass &pass, LimitNames names)
{
    plot.clearPlottables();
    plot.clearItems();
    const std::vector<HistogramClass> &classes = pass.histogram.classes;
    const double lower = pass.lower;
    const double upper = pass.upper;
    const bool overlay = lower > 0.0 && upper > 0.0;

    QCPBars *bars = addBars(plot, "BarSeries1", BarColour);
    QCPBars *good = addBars(plot, "BarSeries1Good", QColor(Qt::green));
    QCPBars *bad = addBars(plot, "BarSeries1Bad", QColor(Qt::red));
    int highest = 0;
    for (const HistogramClass &c : classes) {
        bars->addData(c.value, c.count);
        if (overlay)
            (withinLimits(c.value, lower, upper) ? good : bad)->addData(c.value, c.count);
        highest = std::max(highest, c.count);
    }
    const double barWidth = std::min(WidestBar, BarWidthShare / double(std::max<std::size_t>(classes.size(), 1)));
    for (QCPBars *b : {bars, good, bad}) {
        b->setWidthType(QCPBars::wtAxisRectRatio);
        b->setWidth(barWidth);
    }
    const double top = highest + 1;
    plot.yAxis->setRange(0.0, top);
    // Counts are whole.
    auto counts = QSharedPointer<QCPAxisTickerFixed>::create();
    counts->setTickStep(1.0);
    counts->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    plot.yAxis->setTicker(counts);
    const bool limitNames = names == LimitNames::AbovePlot;
    if (limitNames) {
        // Room above the plot for the limits' names and values.
        plot.axisRect()->setAutoMargins(QCP::msLeft | QCP::msRight | QCP::msBottom);
        plot.axisRect()->setMargins(QMargins(0, 2 * QFontMetrics(plot.font()).height() + 2 * LabelRoom, 0, 0));
    }

    QCPCurve *lowerLine = addLine(plot, "LineSeries1", Qt::blue);
    addLine(plot, "LineSeries2", Qt::blue);
    QCPCurve *upperLine = addLine(plot, "LineSeries3", Qt::blue);
    addLine(plot, "LineSeries4", Qt::blue);
    QCPCurve *meanLine = addLine(plot, "Series12", Qt::darkGreen);
    QCPCurve *minus3s = addLine(plot, "Series13", Qt::black);
    QCPCurve *plus3s = addLine(plot, "Series14", Qt::black);
    const QLocale locale;
    const double mean = pass.figures.Mittelwert;
    const double middle = classes.empty() ? mean : (classes.front().value + classes.back().value) / 2;
    const auto limitEnds = [&](double limit, const QString &name) {
        return LineEnds{.foot = locale.toString(limit, 'f', 2), .head = name, .headColour = Qt::blue,
                        .side = Side::Outward, .above = true, .marked = limitNames};
    };
    if (lower > 0.0)
        drawLine(plot, *lowerLine, lower, top, middle, limitEnds(lower, pass.lowerLabel));
    if (upper > 0.0)
        drawLine(plot, *upperLine, upper, top, middle, limitEnds(upper, pass.upperLabel));
    if (mean > 0.0)
        drawLine(plot, *meanLine, mean, top, middle,
                 {.foot = QStringLiteral(" "), .head = QStringLiteral("x"), .headColour = Qt::black});
    const double s = pass.figures.StAbweichung;
    if (pass.show3s && s > 0.0) {
        const auto sigmaEnds = [](const char *head) {
            return LineEnds{.foot = QStringLiteral(" "), .head = QString::fromLatin1(head), .headColour = Qt::black,
                            .side = Side::Inward};
        };
        drawLine(plot, *minus3s, mean - 3.0 * s, top, mean, sigmaEnds("-3s"));
        drawLine(plot, *plus3s, mean + 3.0 * s, top, mean, sigmaEnds("+3s"));
    }

    bool found = false;
    QCPRange span;
    for (int i = 0; i < plot.plottableCount(); ++i) {
        bool has = false;
        const QCPRange keys = plot.plottable(i)->getKeyRange(has);
        if (!has)
            continue;
        span = found ? QCPRange(std::min(span.lower, keys.lower), std::max(span.upper, keys.upper)) : keys;
        found = true;
    }
    if (found) {
        const double margin = std::max(span.size(), NarrowestSpan) * SpanMarginShare + NarrowestSpan / 2;
        plot.xAxis->setRange(span.lower - margin, span.upper + margin);
    }
    // Each bar is labelled with its class; labels closer than their share of the axis would
    // overlap, so such classes stay unnamed.
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    double labelledUpTo = -HUGE_VAL;
    for (const HistogramClass &c : classes) {
        if (c.value < labelledUpTo)
            continue;
        ticker->addTick(c.value, classLabel(c.value));
        labelledUpTo = c.value + plot.xAxis->range().size() / MostClassLabels;
    }
    plot.xAxis->setTicker(ticker);
    plot.replot();
}
