#include "overlaycurve.h"

namespace {

// QCPAxis::coordToPixel of a linear axis, without its call and its branches per point: the
// same operations in the same order, so the pixels are the same to the last bit.
struct AxisPixels {
    bool horizontal;
    bool reversed;
    double lower;
    double upper;
    double size;
    double length;   // the axis rect's width or height
    double start;    // its left or bottom
    explicit AxisPixels(const QCPAxis &axis)
        : horizontal(axis.orientation() == Qt::Horizontal)
        , reversed(axis.rangeReversed())
        , lower(axis.range().lower)
        , upper(axis.range().upper)
        , size(axis.range().size())
        , length(horizontal ? axis.axisRect()->width() : axis.axisRect()->height())
        , start(horizontal ? axis.axisRect()->left() : axis.axisRect()->bottom())
    {}
    double operator()(double coord) const
    {
        const double along = reversed ? (upper - coord) / size * length : (coord - lower) / size * length;
        return horizontal ? along + start : start - along;
    }
};

} // namespace

void OverlayCurve::draw(QCPPainter *painter)
{
    const std::optional<QVector<QPointF>> lines = plainLine();
    if (!lines) {
        QCPCurve::draw(painter);
        return;
    }
    // The painter's state as QCPCurve leaves it before its line: its hint for a fill moves
    // the painter and back, after which sharp lines round as they do in QCPCurve's picture.
    applyFillAntialiasingHint(painter);
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    // Every point: an antialiased line blends each of its segments into the pixels it
    // touches, so leaving out points, however close, changes the picture. Drawn as QCPCurve
    // draws its line, less its search for points without a number, which a line inside the
    // ranges has none of: nothing for an invisible pen, a pen one pixel wide cosmetic on a
    // raster device, one polyline.
    if (painter->pen().style() == Qt::NoPen || painter->pen().color().alpha() == 0)
        return;
    applyDefaultAntialiasingHint(painter);
    if (!painter->modes().testFlag(QCPPainter::pmVectorized) && qFuzzyCompare(painter->pen().widthF(), 1.0)) {
        QPen cosmetic = painter->pen();
        cosmetic.setWidth(0);
        painter->setPen(cosmetic);
    }
    painter->drawPolyline(lines->constData(), int(lines->size()));
}

std::optional<QVector<QPointF>> OverlayCurve::plainLine() const
{
    const QCPAxis *key = keyAxis();
    const QCPAxis *value = valueAxis();
    if (!key || !value || key->orientation() != Qt::Horizontal || value->orientation() != Qt::Vertical ||
        key->scaleType() != QCPAxis::stLinear ||
        value->scaleType() != QCPAxis::stLinear || !selection().isEmpty() || brush().style() != Qt::NoBrush ||
        lineStyle() != lsLine || !scatterStyle().isNone() || data()->isEmpty() ||
        parentPlot()->plottingHints().testFlag(QCP::phFastPolylines))
        return std::nullopt;
    const QCPRange keys = key->range();
    const QCPRange values = value->range();
    const AxisPixels x(*key);
    const AxisPixels y(*value);
    QVector<QPointF> lines;
    lines.reserve(data()->size());
    // Read through the const iterators: the non-const ones would copy points shared with
    // the caller.
    const QCPCurveDataContainer &points = *data();
    for (auto point = points.constBegin(); point != points.constEnd(); ++point) {
        // Also false for a point without a number.
        if (!keys.contains(point->key) || !values.contains(point->value))
            return std::nullopt;
        lines.append({x(point->key), y(point->value)});
    }
    return lines;
}
