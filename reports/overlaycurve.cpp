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

void OverlayCurve::drawCurveLine(QCPPainter *painter, const QVector<QPointF> &lines) const
{
    const QPen &pen = painter->pen();
    const QTransform toDevice = painter->deviceTransform();
    const bool thinRasterLine = !painter->modes().testFlag(QCPPainter::pmVectorized) &&
                                pen.style() == Qt::SolidLine && pen.widthF() <= 1.0 &&
                                toDevice.type() <= QTransform::TxScale;
    QCPCurve::drawCurveLine(painter, thinRasterLine ? overlay::onDevicePixels(lines, toDevice) : lines);
}
