// A curve of the multi-curve overlay that converts a plain line lying wholly inside the axes'
// ranges to pixels in one straight pass and paints it as one polyline, without QCPCurve's
// search for the parts to clip and for gaps; it paints every point, pixel for pixel as
// QCPCurve does. Any other curve is drawn by QCPCurve itself.
#pragma once

#include "plotting.h"

#include <QVector>

#include <optional>

class OverlayCurve : public QCPCurve
{
public:
    using QCPCurve::QCPCurve;

protected:
    // A plain line (nothing selected, no fill, no point marks, linear axes, no fast-polyline
    // hint) whose points all lie in the axes' ranges is converted to pixels straight, as
    // QCPCurve converts it when there is nothing to clip. Any other curve, or one reaching
    // out of the ranges, is drawn as QCPCurve does.
    void draw(QCPPainter *painter) override;

private:
    // The pixels of the points of a plain line inside the axes' ranges; none otherwise.
    std::optional<QVector<QPointF>> plainLine() const;
};
