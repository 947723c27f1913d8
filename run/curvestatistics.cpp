#include "curvestatistics.h"

#include <cmath>

namespace {

// Start values of the running extremes; the maxima start at -22220, not -22222.
constexpr double MaxStart = -22220.0;
constexpr double MinStart = 22222.0;

// Sums and extremes of one pass over the points.
struct Extremes {
    double sum = 0.0;
    double sum2 = 0.0;
    double max = MaxStart;
    double maxP = 0.0;
    double min = MinStart;
    double max2 = MaxStart;
    double min2 = MinStart;
};

// The two passes stay out of line: inlined into the record building, the compiler kept
// the running values in memory and the statistics took over twice as long.
[[gnu::noinline]] Extremes extremes(std::span<const CurvePoint> points)
{
    double sum = 0.0, sum2 = 0.0, maxP = 0.0;
    double max = MaxStart, min = MinStart, max2 = MaxStart, min2 = MinStart;
    // Selects instead of branches: the extremes of a rising curve change at every point.
    for (const CurvePoint &p : points) {
        sum += p.y;
        const bool newMax = p.y > max;
        max = newMax ? p.y : max;
        maxP = newMax ? p.x : maxP;  // a later equal maximum does not move it
        min = p.y < min ? p.y : min;
        sum2 += p.y2;
        max2 = p.y2 > max2 ? p.y2 : max2;
        min2 = p.y2 < min2 ? p.y2 : min2;
    }
    return {sum, sum2, max, maxP, min, max2, min2};
}

// SS: the sum of the squared deviations of the forward y from `mean`.
[[gnu::noinline]] double squaredDeviations(std::span<const CurvePoint> points, double mean)
{
    double ss = 0.0;
    for (const CurvePoint &p : points)
        ss += (mean - p.y) * (mean - p.y);
    return ss;
}

} // namespace

std::optional<double> CurveStatistics::value(const QString &name) const
{
    std::optional<double> result;
    for (const StatField &f : fields) {
        if (f.name == name)
            result = f.value;
    }
    return result;
}

double roundTo2Decimals(double v)
{
    // The default rounding mode rounds a half to the even neighbour.
    return std::nearbyint(v * 100.0) / 100.0;
}

std::vector<StatField> SetStatToZero()
{
    std::vector<StatField> fields;
    for (const char *name : {"Anzahl", "Max", "Min", "Mittelwert", "StAbweichung", "Varianz", "VarKoef", "CPK", "Range"})
        fields.push_back({QString::fromLatin1(name), 0.0});
    return fields;
}

CurveStatistics MakeStat(std::span<const CurvePoint> points, int reihen, double storedDeviation)
{
    CurveStatistics stats;
    if (points.size() < 2) {
        stats.fields = SetStatToZero();
        stats.messageSlots = {TextSlot::StatisticsReset};
        return stats;
    }
    const auto n = double(points.size());
    const Extremes e = extremes(points);
    const double mean = e.sum / n;
    const double mid2 = e.sum2 > 0.0 ? e.sum2 / n : 0.0;
    const double ss = squaredDeviations(points, mean);
    const double max = e.max, maxP = e.maxP, min = e.min, max2 = e.max2, min2 = e.min2;

    stats.fields = {{"Anzahl", n},      {"Max", max},   {"MaxP", maxP},          {"Min", min},
                    {"Max2", max2},     {"Min2", min2}, {"Range", max - min},    {"Mittelwert", mean},
                    {"Mid2", mid2}};
    double deviation = storedDeviation;
    if (reihen == 1 || reihen == 2) {
        // Two curves divide by twice the point count less one, yet SS holds the forward y only.
        const double variance = ss / (reihen == 1 ? n - 1.0 : 2.0 * n - 1.0);
        deviation = roundTo2Decimals(std::sqrt(variance));
        stats.fields.push_back({"StAbweichung", deviation});
        stats.fields.push_back({"Varianz", variance});
    }
    if (mean == 0.0) {
        // The coefficient of variation cannot be formed: warn, then reset.
        stats.outcome = CurveStatistics::Outcome::ZeroMean;
        for (const StatField &zero : SetStatToZero()) {
            std::erase_if(stats.fields, [&zero](const StatField &f) { return f.name == zero.name; });
            stats.fields.push_back(zero);
        }
        stats.messageSlots = {TextSlot::StatisticsFailed, TextSlot::StatisticsReset};
        return stats;
    }
    stats.outcome = CurveStatistics::Outcome::Computed;
    stats.fields.push_back({"VarKoef", deviation / mean * 100.0});
    return stats;
}

std::optional<double> GetEHT(std::span<const DepthValue> rows, double sollwert)
{
    if (sollwert == 0.0 || rows.size() < 3 || !(rows[0].haerte > sollwert))
        return std::nullopt;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].haerte < sollwert) {
            const DepthValue &r0 = rows[i - 1];
            const DepthValue &r1 = rows[i];
            return r1.tiefe + (r0.tiefe - r1.tiefe) * (r1.haerte - sollwert) / (r1.haerte - r0.haerte);
        }
    }
    return std::nullopt;
}
