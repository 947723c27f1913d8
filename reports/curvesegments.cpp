/*
 * Computes the figures of the single-curve analysis. clamp() keeps the cursors inside the points
 * and in order, split() chooses the segments from the clamped cursors, and figuresOf() scans one
 * inclusive range for its extremes and mean Y.
 */
#include "curvesegments.h"

#include <algorithm>

namespace curvesegments {

Cursors atEnds(int last)
{
    // With no points `last` is below 0; max turns it into 0, so the cursors are 0, 0 instead of a
    // negative right cursor.
    return {0, std::max(last, 0)};
}

Cursors clamp(Cursors cursors, int last)
{
    const int end = std::max(last, 0);
    // The right cursor is clamped first and then bounds the left one: cursors left 7, right 3 on
    // last 9 give 3, 3.
    const int right = std::clamp(cursors.right, 0, end);
    return {std::clamp(cursors.left, 0, right), right};
}

Figures figuresOf(std::span<const double> y, std::span<const double> x, int first, int last)
{
    const auto at = [](std::span<const double> values, int i) { return values[std::size_t(i)]; };
    Figures f{.maxY = at(y, first), .maxX = at(x, first), .minY = at(y, first), .minX = at(x, first)};
    double sum = 0.0;
    for (int i = first; i <= last; ++i) {
        const double value = at(y, i);
        sum += value;
        if (value > f.maxY) {
            f.maxY = value;
            f.maxX = at(x, i);
        }
        if (value < f.minY) {
            f.minY = value;
            f.minX = at(x, i);
        }
    }
    // The count is inclusive: points 2..5 give a sum over 4 values.
    f.meanY = sum / (last - first + 1);
    return f;
}

Segments split(std::span<const double> y, std::span<const double> x, Cursors cursors)
{
    const int last = int(std::min(y.size(), x.size())) - 1;
    if (last < 0)
        return {};
    const Cursors c = clamp(cursors, last);
    const int l = c.left;
    const int r = c.right;
    Segments s;
    // When R is the last point the right segment starts at L; when R < last the step below
    // replaces it with R..last. Example, last 9, L 3, R 9: left 0..3, right 3..9.
    if (l > 0) {
        s.left = figuresOf(y, x, 0, l);
        if (r == last)
            s.right = figuresOf(y, x, l, last);
    }
    // Equal cursors give no middle: last 9, L 4, R 4 give left 0..4 and right 4..9.
    if (l > 0 && r < last && l != r)
        s.middle = figuresOf(y, x, l, r);
    if (r < last)
        s.right = figuresOf(y, x, r, last);
    return s;
}

QString figureText(double value, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', 4);
}

} // namespace curvesegments
