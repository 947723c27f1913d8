// The figures of the single-curve analysis: two cursors on the points 0..last of one curve
// cut it into a left, a middle and a right segment; each segment shows its largest and
// smallest Y with their X and its mean Y. Pure functions; the window draws what they give.
//
// Which segments show (L = left cursor, R = right cursor):
//   L > 0          left   = points 0..L
//   L > 0, R = last  right = points L..last, no middle
//   L > 0, R < last  middle = points L..R (none when L = R), right = points R..last
//   L = 0, R < last  right  = points R..last
//   L = 0, R = last  nothing
#pragma once

#include <QLocale>
#include <QString>

#include <optional>
#include <span>

namespace curvesegments {

// The cursors as point indexes: 0 <= left <= right <= last.
struct Cursors {
    int left = 0;
    int right = 0;

    friend bool operator==(const Cursors &, const Cursors &) = default;
};

// Both cursors on the curve's ends: left on the first point, right on the last (`last` is
// the index of the last point; below 0 for a curve without points gives 0, 0).
Cursors atEnds(int last);
// `cursors` brought inside the curve: each within 0..last, and the left one never right of
// the right one (the right one wins where they cross). A cursor moved past its range stops
// at its end, however large the step.
Cursors clamp(Cursors cursors, int last);

struct Figures {
    double maxY = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double minX = 0.0;
    double meanY = 0.0;
};

struct Segments {
    std::optional<Figures> left;
    std::optional<Figures> middle;
    std::optional<Figures> right;
};

// Figures of the points first..last (inclusive, inside the curve). The extremes start from
// the first point and move only on a strictly larger or smaller Y, so ties keep the first.
Figures figuresOf(std::span<const double> y, std::span<const double> x, int first, int last);
// The segments of a curve (y and x of equal length) for `cursors`, clamped to the curve
// first; no figure is read outside the points.
Segments split(std::span<const double> y, std::span<const double> x, Cursors cursors);

// A figure as the window shows it and the written value is read back from: fixed with 4
// decimals in `locale`, without group separators.
QString figureText(double value, const QLocale &locale = QLocale());

} // namespace curvesegments
