/*
 * Builds the fixed table of the graph's 35 series once, on the first call of specs(). Series are
 * looked up by their 1-based number, which is their index plus one.
 */
#include "graphseries.h"

#include "globals.h"

#include <array>

namespace graphseries {

namespace {

QColor bgr(quint32 value) { return globals::colorFromBgr(value); }

std::array<Spec, Count> buildSpecs()
{
    const QColor red(Qt::red);
    const QColor green(0, 128, 0);
    const QColor lime(Qt::green);
    // Index n-1 holds series number n; the single assignments and the three loops below together
    // fill all 35 indices.
    std::array<Spec, Count> s{};
    s[0] = {Forward, Kind::Curve, bgr(10485760), "vor", true, false, false};
    s[1] = {LowerTolerance, Kind::Curve, red, "", true, false, true};
    s[2] = {UpperTolerance, Kind::Curve, red, "", true, false, true};
    // Series 4 to 6 fill indices 3 to 5 as active green curves.
    for (int n = 4; n <= 6; ++n)
        s[std::size_t(n - 1)] = {n, Kind::Curve, green, "", true, false, false};
    s[6] = {UpperToleranceCurve, Kind::Curve, lime, "", false, false, false};
    s[7] = {LowerToleranceCurve, Kind::Curve, lime, "", false, false, false};
    s[8] = {Return, Kind::Curve, red, "zur\u00fcck", true, false, false};
    s[9] = {SwitchBars, Kind::Bars, bgr(64), "", true, false, false};
    s[10] = {ThirdTrace, Kind::Curve, bgr(4210816), "y3", false, true, false};
    // The frame edges, series 12 to 27, fill indices 11 to 26 as inactive green curves with point
    // labels.
    for (int n = FirstFrameEdge; n <= LastFrameEdge; ++n)
        s[std::size_t(n - 1)] = {n, Kind::Curve, green, "", false, false, true};
    s[27] = {HistogramBars, Kind::Bars, red, "BarSeries1", false, false, false};
    s[28] = {HistogramMean, Kind::Curve, QColor(Qt::gray), "", false, false, false};
    s[29] = {SingleValues, Kind::Curve, QColor(Qt::blue), "", false, false, false};
    for (int n = LimitLevel; n <= LimitDepthMark; ++n)
        s[std::size_t(n - 1)] = {n, Kind::Curve, QColor(Qt::yellow), "", false, false, true};
    s[33] = {Live1, Kind::Curve, bgr(10485760), "", true, false, false};
    s[34] = {Live2, Kind::Curve, red, "", true, false, false};
    return s;
}

} // namespace

std::span<const Spec> specs()
{
    // The table is built on the first call only; every later call returns the same array.
    static const std::array<Spec, Count> all = buildSpecs();
    return all;
}

const Spec &spec(int number)
{
    // The number must lie in 1..Count; for example, spec(34) reads index 33, which is Live1.
    return specs()[std::size_t(number - 1)];
}

} // namespace graphseries
