#include "overlaycurve.h"

#include <algorithm>
#include <cmath>

namespace overlay {

namespace {

bool isNumber(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

QVector<QPointF> onDevicePixels(const QVector<QPointF> &points, const QTransform &toDevice)
{
    // The device X of an affine transform, without QTransform::map's call per point. Column
    // n takes X from n - 0.5 up to n + 0.5, the X that sharp painting puts into pixel n.
    const double m11 = toDevice.m11();
    const double m21 = toDevice.m21();
    const double dx = toDevice.dx();
    const auto column = [=](const QPointF &p) { return std::floor(m11 * p.x() + m21 * p.y() + dx + 0.5); };
    QVector<QPointF> kept;
    kept.reserve(points.size());
    const qsizetype count = points.size();
    qsizetype first = 0;
    while (first < count) {
        if (!isNumber(points[first])) {
            kept.append(points[first++]);
            continue;
        }
        // The run of `first`: its lowest and highest point by Y, which a transform that
        // neither rotates nor shears keeps the lowest and highest on the device.
        const double runColumn = column(points[first]);
        qsizetype lowest = first;
        qsizetype highest = first;
        qsizetype end = first + 1;
        for (; end < count && isNumber(points[end]) && column(points[end]) == runColumn; ++end) {
            if (points[end].y() < points[lowest].y())
                lowest = end;
            if (points[end].y() > points[highest].y())
                highest = end;
        }
        // In point order, each once.
        qsizetype previous = -1;
        for (qsizetype index : {first, std::min(lowest, highest), std::max(lowest, highest), end - 1}) {
            if (index != previous)
                kept.append(points[index]);
            previous = index;
        }
        first = end;
    }
    return kept;
}

} // namespace overlay

namespace {

// The pixel of `coord` on the linear `axis`: a + b * coord, from the axis' own pixels of its
// range's ends.
struct LinearPixels {
    double a = 0.0;
    double b = 0.0;
    explicit LinearPixels(const QCPAxis &axis)
    {
        const QCPRange range = axis.range();
        const double lower = axis.coordToPixel(range.lower);
        b = (axis.coordToPixel(range.upper) - lower) / range.size();
        a = lower - b * range.lower;
    }
    double operator()(double coord) const { return a + b * coord; }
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
    const QTransform toDevice = painter->deviceTransform();
    const bool thinRasterLine = !painter->modes().testFlag(QCPPainter::pmVectorized) &&
                                pen().style() == Qt::SolidLine && pen().widthF() <= 1.0 &&
                                toDevice.type() <= QTransform::TxScale;
    drawCurveLine(painter, thinRasterLine ? overlay::onDevicePixels(*lines, toDevice) : *lines);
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
    const LinearPixels x(*key);
    const LinearPixels y(*value);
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
