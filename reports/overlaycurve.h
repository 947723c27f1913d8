// A curve of the multi-curve overlay that paints a thin solid line through only the points
// that change the picture: of every run of consecutive points that land in one column of
// device pixels it keeps the first, the lowest, the highest and the last. The path between
// them stays inside that column and covers the same pixels, so the picture is the one of all
// points while an overlay of many long curves paints a fraction of the segments. Its data
// keeps every point; printing, PDF and a curve reaching out of the axes draw every point.
#pragma once

#include <qcustomplot.h>

#include <QTransform>
#include <QVector>

#include <optional>

namespace overlay {

// The points of the polyline `points` (plot coordinates) that `toDevice` must keep to paint
// it with a one-pixel line on a raster device: per run of consecutive points in one device
// pixel column (device X rounded) the first, the lowest, the highest and the last, in their
// order. A point without a number ends a run and is kept, as it breaks the line.
QVector<QPointF> onDevicePixels(const QVector<QPointF> &points, const QTransform &toDevice);

} // namespace overlay

class OverlayCurve : public QCPCurve
{
public:
    using QCPCurve::QCPCurve;

protected:
    // A plain line (nothing selected, no fill, no point marks, linear axes) whose points all
    // lie in the axes' ranges is converted to pixels straight, as QCPCurve converts it when
    // there is nothing to clip; drawn at most one pixel wide and solid on a raster device
    // that is neither rotated nor sheared, it is painted through overlay::onDevicePixels.
    // Any other curve, or one reaching out of the ranges, is drawn as QCPCurve does.
    void draw(QCPPainter *painter) override;

private:
    // The pixels of the points of a plain line inside the axes' ranges; none otherwise.
    std::optional<QVector<QPointF>> plainLine() const;
};
