#include "overlaycurve.h"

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
    // touches, so leaving out points, however close, changes the picture.
    drawCurveLine(painter, *lines);
}

std::optional<QVector<QPointF>> OverlayCurve::plainLine() const
{
    const QCPAxis *key = keyAxis();
    const QCPAxis *value = valueAxis();
    if (!key || !value || key->orientation() != Qt::Horizontal || value->orientation() != Qt::Vertical ||
        key->scaleType() != QCPAxis::stLinear ||
        value->scaleType() != QCPAxis::stLinear || !selection().isEmpty() || brush().style() != Qt::NoBrush ||
        lineStyle() != lsLine || !scatterStyle().isNone() || data()->isEmpty())
        return std::nullopt;
    const QCPRange keys = key->range();
    const QCPRange values = value->range();
    QVector<QPointF> lines;
    lines.reserve(data()->size());
    // Read through the const iterators: the non-const ones would copy points shared with
    // the caller.
    const QCPCurveDataContainer &points = *data();
    for (auto point = points.constBegin(); point != points.constEnd(); ++point) {
        // Also false for a point without a number.
        if (!keys.contains(point->key) || !values.contains(point->value))
            return std::nullopt;
        // The axes' own conversion, to the last bit the one QCPCurve's lines take.
        lines.append({key->coordToPixel(point->key), value->coordToPixel(point->value)});
    }
    return lines;
}
