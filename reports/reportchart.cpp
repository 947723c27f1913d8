/*
 * Copies a chart into a new white chart for printing. copyOf starts from blank(), copies the four
 * standard axes and the legend's visibility and font, and then copies each series. A series is
 * asked for by its 1-based number and copied only if it is a curve, graph or bars; any text marks
 * for that number are copied after it, and each mark is placed on the copy's matching axes. finish
 * then turns every point-sized font into a pixel size for the 96 dpi layout and, when a title is
 * given, puts it on a new top row of the plot layout.
 */
#include "reportchart.h"

#include "plotting.h"

#include <array>

namespace {

// The resolution the copy is laid out for (see the report painter).
constexpr double LogicalDpi = 96.0;
constexpr double PointsPerInch = 72.0;

// A font that already has a pixel size is kept as it is. A point size becomes pixels at 96 dpi, so
// 9 pt gives 12 px and 8 pt gives 10.67, which rounds to 11 px; the result is never less than 1
// px.
QFont pixelFont(QFont font)
{
    if (font.pixelSize() <= 0)
        font.setPixelSize(std::max(1, qRound(font.pointSizeF() * LogicalDpi / PointsPerInch)));
    return font;
}

// setTicker takes the source's shared ticker pointer, so both axes use the same ticker object
// rather than two copies.
void copyAxis(const QCPAxis &from, QCPAxis &to)
{
    to.setVisible(from.visible());
    to.setRange(from.range());
    to.setRangeReversed(from.rangeReversed());
    to.setScaleType(from.scaleType());
    to.setTicker(from.ticker());
    to.setTicks(from.ticks());
    to.setTickLabels(from.tickLabels());
    to.setTickLabelRotation(from.tickLabelRotation());
    to.setNumberFormat(from.numberFormat());
    to.setNumberPrecision(from.numberPrecision());
    to.setTickLengthIn(from.tickLengthIn());
    to.setTickLengthOut(from.tickLengthOut());
    to.setSubTicks(from.subTicks());
    to.setLabel(from.label());
    to.setLabelFont(from.labelFont());
    to.setTickLabelFont(from.tickLabelFont());
    to.setBasePen(from.basePen());
    to.setTickPen(from.tickPen());
    to.setSubTickPen(from.subTickPen());
    to.grid()->setVisible(from.grid()->visible());
    to.grid()->setSubGridVisible(from.grid()->subGridVisible());
    to.grid()->setPen(from.grid()->pen());
}

// The copy's axis that stands where `axis` stands in the source.
QCPAxis *counterpart(const QCustomPlot &source, QCustomPlot &copy, const QCPAxis *axis)
{
    const std::array<std::pair<const QCPAxis *, QCPAxis *>, 4> pairs{{{source.xAxis, copy.xAxis},
                                                                      {source.yAxis, copy.yAxis},
                                                                      {source.xAxis2, copy.xAxis2},
                                                                      {source.yAxis2, copy.yAxis2}}};
    for (const auto &[from, to] : pairs)
        if (from == axis)
            return to;
    return copy.xAxis;
}

// Only curves, graphs and bars are copied. Any other kind returns nullptr and creates nothing, and
// copyOf then also skips that series' marks.
QCPAbstractPlottable *copySeries(const QCustomPlot &source, QCustomPlot &copy, const QCPAbstractPlottable &from)
{
    QCPAxis *key = counterpart(source, copy, from.keyAxis());
    QCPAxis *value = counterpart(source, copy, from.valueAxis());
    QCPAbstractPlottable *to = nullptr;
    if (const auto *curve = qobject_cast<const QCPCurve *>(&from)) {
        auto *c = new QCPCurve(key, value);
        c->data()->set(*curve->data());
        c->setLineStyle(curve->lineStyle());
        c->setScatterStyle(curve->scatterStyle());
        to = c;
    } else if (const auto *graph = qobject_cast<const QCPGraph *>(&from)) {
        auto *g = new QCPGraph(key, value);
        g->data()->set(*graph->data());
        g->setLineStyle(graph->lineStyle());
        g->setScatterStyle(graph->scatterStyle());
        g->setAdaptiveSampling(graph->adaptiveSampling());
        to = g;
    } else if (const auto *bars = qobject_cast<const QCPBars *>(&from)) {
        auto *b = new QCPBars(key, value);
        b->data()->set(*bars->data());
        b->setWidth(bars->width());
        b->setWidthType(bars->widthType());
        b->setBaseValue(bars->baseValue());
        to = b;
    } else {
        return nullptr;
    }
    to->setName(from.name());
    to->setPen(from.pen());
    to->setBrush(from.brush());
    to->setAntialiasedFill(from.antialiasedFill());
    to->setVisible(from.visible());
    // The legend lists what the source's legend lists, not every copied series.
    if (!source.legend->hasItemWithPlottable(&from))
        to->removeFromLegend();
    return to;
}

// The mark's position type and axes are taken from the source so that its coordinates mean the
// same thing on the copy.
void copyMark(const QCustomPlot &source, QCustomPlot &copy, const QCPItemText &from)
{
    auto *to = new QCPItemText(&copy);
    to->position->setType(from.position->typeX());
    to->position->setAxes(counterpart(source, copy, from.position->keyAxis()),
                          counterpart(source, copy, from.position->valueAxis()));
    to->position->setCoords(from.position->coords());
    to->setText(from.text());
    to->setColor(from.color());
    to->setFont(from.font());
    to->setPositionAlignment(from.positionAlignment());
    to->setTextAlignment(from.textAlignment());
    to->setPadding(from.padding());
    to->setVisible(from.visible());
}

} // namespace

namespace reportchart {

std::shared_ptr<QCustomPlot> blank()
{
    auto chart = std::make_shared<QCustomPlot>();
    chart->setBackground(Qt::white);
    return chart;
}

// Fonts are converted before the title row is inserted, and the title font is built in pixels
// directly.
void finish(QCustomPlot &chart, const QString &title)
{
    for (QCPAxis *axis : chart.axisRect()->axes()) {
        axis->setLabelFont(pixelFont(axis->labelFont()));
        axis->setTickLabelFont(pixelFont(axis->tickLabelFont()));
    }
    chart.legend->setFont(pixelFont(chart.legend->font()));
    for (int i = 0; i < chart.itemCount(); ++i)
        if (auto *text = qobject_cast<QCPItemText *>(chart.item(i)))
            text->setFont(pixelFont(text->font()));
    if (title.isEmpty())
        return;
    // The title goes into a new row 0, which pushes the axis rect down; chartTitle in the
    // multi-curve reports reads element 0 for exactly this kind of text element.
    chart.plotLayout()->insertRow(0);
    QFont font = pixelFont(QFont(QStringLiteral("Arial"), 9));
    font.setBold(true);
    chart.plotLayout()->addElement(0, 0, new QCPTextElement(&chart, title, font));
}

std::shared_ptr<QCustomPlot> copyOf(const ChartSource &source)
{
    std::shared_ptr<QCustomPlot> copy = blank();
    const QCustomPlot &from = source.plot;
    copyAxis(*from.xAxis, *copy->xAxis);
    copyAxis(*from.yAxis, *copy->yAxis);
    copyAxis(*from.xAxis2, *copy->xAxis2);
    copyAxis(*from.yAxis2, *copy->yAxis2);
    copy->legend->setVisible(from.legend->visible());
    copy->legend->setFont(from.legend->font());
    // Series numbers run from 1 to seriesCount. A missing series, or one of a kind that cannot be
    // copied, is skipped together with its marks.
    for (int number = 1; number <= source.seriesCount; ++number) {
        const QCPAbstractPlottable *series = source.series(number);
        if (!series || !copySeries(from, *copy, *series))
            continue;
        if (source.marks)
            for (const QCPItemText *mark : source.marks(number))
                copyMark(from, *copy, *mark);
    }
    finish(*copy, source.title);
    return copy;
}

} // namespace reportchart
