#include "histogramchart.h"

#include "samplestatistics.h"

#include <qcustomplot.h>

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

constexpr double BarWidthShare = 0.7;    // of the room each class has on the axis
constexpr double WidestBar = 0.1;        // of the axis, for very few classes
constexpr int MostClassLabels = 20;      // more would overlap: every k-th class is labelled
constexpr double AxisMarginShare = 0.05; // of the span shown left and right of the drawing
constexpr double NarrowestSpan = 0.1;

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

// A vertical line from 0 to `top` at `x`, marked at its foot and its head.
void drawLine(QCustomPlot &plot, QCPCurve &line, double x, double top, const QString &foot, const QString &head,
              const QColor &headColour)
{
    line.setData({x, x}, {0.0, top});
    const auto mark = [&](double y, const QString &text, Qt::Alignment alignment, const QColor &colour) {
        auto *item = new QCPItemText(&plot);
        item->setObjectName(line.objectName());
        item->position->setAxes(plot.xAxis, plot.yAxis);
        item->position->setCoords(x, y);
        item->setText(text);
        item->setColor(colour);
        item->setPositionAlignment(alignment | Qt::AlignHCenter);
    };
    mark(0.0, foot, Qt::AlignBottom, line.pen().color());
    mark(top, head, Qt::AlignTop, headColour);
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

QColor HistogramChart::overlayColour(double value, double lower, double upper)
{
    return withinLimits(value, lower, upper) ? QColor(Qt::green) : QColor(Qt::red);
}

void HistogramChart::MakeGrafMem(QCustomPlot &plot, const StatisticsPass &pass)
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
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    const int labelEvery = std::max(1, int(std::ceil(double(classes.size()) / MostClassLabels)));
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const HistogramClass &c = classes[i];
        bars->addData(c.value, c.count);
        if (overlay)
            (withinLimits(c.value, lower, upper) ? good : bad)->addData(c.value, c.count);
        if (i % std::size_t(labelEvery) == 0)
            ticker->addTick(c.value, classLabel(c.value));
        highest = std::max(highest, c.count);
    }
    const double barWidth = std::min(WidestBar, BarWidthShare / double(std::max<std::size_t>(classes.size(), 1)));
    for (QCPBars *b : {bars, good, bad}) {
        b->setWidthType(QCPBars::wtAxisRectRatio);
        b->setWidth(barWidth);
    }
    const double top = highest + 1;
    plot.yAxis->setRange(0.0, top);

    QCPCurve *lowerLine = addLine(plot, "LineSeries1", Qt::blue);
    addLine(plot, "LineSeries2", Qt::blue);
    QCPCurve *upperLine = addLine(plot, "LineSeries3", Qt::blue);
    addLine(plot, "LineSeries4", Qt::blue);
    QCPCurve *meanLine = addLine(plot, "Series12", Qt::darkGreen);
    QCPCurve *minus3s = addLine(plot, "Series13", Qt::black);
    QCPCurve *plus3s = addLine(plot, "Series14", Qt::black);
    const QLocale locale;
    if (lower > 0.0)
        drawLine(plot, *lowerLine, lower, top, locale.toString(lower, 'f', 2), pass.lowerLabel, Qt::blue);
    if (upper > 0.0)
        drawLine(plot, *upperLine, upper, top, locale.toString(upper, 'f', 2), pass.upperLabel, Qt::blue);
    const double mean = pass.figures.Mittelwert;
    if (mean > 0.0)
        drawLine(plot, *meanLine, mean, top, QStringLiteral(" "), QStringLiteral("x"), Qt::black);
    const double s = pass.figures.StAbweichung;
    if (pass.show3s && s > 0.0) {
        drawLine(plot, *minus3s, mean - 3.0 * s, top, QStringLiteral(" "), QStringLiteral("-3s"), Qt::black);
        drawLine(plot, *plus3s, mean + 3.0 * s, top, QStringLiteral(" "), QStringLiteral("+3s"), Qt::black);
    }

    plot.xAxis->setTicker(ticker);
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
        const double margin = std::max(span.size(), NarrowestSpan) * AxisMarginShare + NarrowestSpan / 2;
        plot.xAxis->setRange(span.lower - margin, span.upper + margin);
    }
    plot.replot();
}
