#include "curveranges.h"

#include "plotting.h"

#include <cmath>

namespace curveranges {

namespace {

// The extent of a curve's points along its key and its value axis.
struct Extent {
    bool found = false;
    QCPRange keys;
    QCPRange values;
};

// Both ranges QCPCurve gives its axes, found in one pass. A point without a value counts for
// neither; a point without a key (and a value) counts only when it comes first, where it
// leaves the key range without a number, as it does in QCustomPlot's own scan.
Extent extentOf(const QCPCurve &curve)
{
    Extent extent;
    const QCPCurveDataContainer &points = *curve.data();
    for (auto point = points.constBegin(); point != points.constEnd(); ++point) {
        const double key = point->key;
        const double value = point->value;
        if (std::isnan(value))
            continue;
        if (!extent.found) {
            extent = {true, QCPRange(key, key), QCPRange(value, value)};
            continue;
        }
        if (key < extent.keys.lower)
            extent.keys.lower = key;
        if (key > extent.keys.upper)
            extent.keys.upper = key;
        if (value < extent.values.lower)
            extent.values.lower = value;
        if (value > extent.values.upper)
            extent.values.upper = value;
    }
    return extent;
}

// Sets `axis` to `range` as QCPAxis::rescale() does a linear axis: a range without size (or
// otherwise unusable) keeps the axis's size around its centre.
void setRescaled(QCPAxis &axis, QCPRange range)
{
    if (!QCPRange::validRange(range)) {
        const double centre = (range.lower + range.upper) * 0.5;
        range.lower = centre - axis.range().size() / 2.0;
        range.upper = centre + axis.range().size() / 2.0;
    }
    axis.setRange(range);
}

} // namespace

void rescaleAxes(QCustomPlot &chart)
{
    QCPAxis *keyAxis = chart.xAxis;
    QCPAxis *valueAxis = chart.yAxis;
    std::vector<const QCPCurve *> curves;
    for (int i = 0; i < chart.plottableCount(); ++i) {
        const auto *curve = qobject_cast<const QCPCurve *>(chart.plottable(i));
        if (!curve || curve->keyAxis() != keyAxis || curve->valueAxis() != valueAxis) {
            chart.rescaleAxes(true);
            return;
        }
        curves.push_back(curve);
    }
    if (keyAxis->scaleType() != QCPAxis::stLinear || valueAxis->scaleType() != QCPAxis::stLinear) {
        chart.rescaleAxes(true);
        return;
    }
    Extent all;
    for (const QCPCurve *curve : curves) {
        if (!curve->realVisibility())
            continue;
        const Extent extent = extentOf(*curve);
        if (!extent.found)
            continue;
        if (!all.found) {
            all = extent;
        } else {
            all.keys.expand(extent.keys);
            all.values.expand(extent.values);
        }
    }
    if (!all.found)
        return;
    setRescaled(*keyAxis, all.keys);
    setRescaled(*valueAxis, all.values);
}

} // namespace curveranges
