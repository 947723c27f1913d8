#include "capabilityfigures.h"

#include <algorithm>
#include <cmath>

namespace {

// Hundredths, the nearest one, a half going to the even neighbour.
double roundToHundredths(double value)
{
    return std::nearbyint(value * 100.0) / 100.0;
}

} // namespace

CapabilityFigures capabilityFigures(std::span<const double> values, double lower, double upper)
{
    CapabilityFigures f;
    const std::size_t n = values.size();
    if (n <= 2) {
        f.Anzahl = double(n);
        return f;
    }
    // The extremes start from the first value, so no value is beyond a start constant.
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    double sum = 0.0;
    for (double x : values)
        sum += x;
    const double count = double(n);
    const double mean = sum / count;
    double squares = 0.0;
    for (double x : values)
        squares += (mean - x) * (mean - x);
    // Equal values have no spread, whatever rounding the mean carries.
    if (*lowest == *highest || squares == 0.0)
        return f;

    const bool bothLimits = upper > 0.0 && lower > 0.0;
    std::size_t good = 0;
    if (bothLimits)
        good = std::size_t(std::count_if(values.begin(), values.end(),
                                         [&](double x) { return lower <= x && x <= upper; }));
    else if (upper <= 0.0 && lower <= 0.0)
        good = n;

    const double s = std::sqrt(squares / (count - 1.0));
    f.Anzahl = count;
    f.Max = *highest;
    f.Min = *lowest;
    f.Range = *highest - *lowest;
    f.Mittelwert = mean;
    f.StAbweichung = roundToHundredths(s);
    f.Gut = double(good) / (count / 100.0);
    f.Schlecht = double(n - good) / (count / 100.0);
    f.Varianz = squares / (count - 1.0);
    f.VarKoef = mean == 0.0 ? 0.0 : f.StAbweichung / mean * 100.0;
    f.CPK = bothLimits ? std::min(upper - mean, mean - lower) / (3.0 * s) : 0.0;
    f.CM = (upper - lower) / (6.0 * s);
    return f;
}
