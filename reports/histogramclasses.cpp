#include "histogramclasses.h"

#include <algorithm>
#include <cmath>

HistogramClasses histogramClasses(std::span<const double> values)
{
    HistogramClasses result;
    if (values.empty())
        return result;
    // Class numbers stay doubles: they are whole numbers, and no cast can overflow.
    std::vector<double> keys;
    keys.reserve(values.size());
    for (double x : values)
        keys.push_back(std::nearbyint(x * HistogramClasses::ClassesPerUnit));
    std::sort(keys.begin(), keys.end());
    // A span that is not a finite number of classes (an infinite value) is too wide as well.
    if (!(keys.back() - keys.front() <= HistogramClasses::MaxClassSpan)) {
        result.tooWide = true;
        return result;
    }
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t j = i;
        while (j < keys.size() && keys[j] == keys[i])
            ++j;
        result.classes.push_back({.count = int(j - i), .value = keys[i] / HistogramClasses::ClassesPerUnit});
        i = j;
    }
    return result;
}
