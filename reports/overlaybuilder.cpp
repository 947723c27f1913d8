#include "overlaybuilder.h"

#include "globals.h"
#include "texthelpers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace overlay {

namespace {

// The colours of the first eleven curves, as the platform's blue-green-red values: magenta,
// aqua, red, green, blue, navy, purple, teal, maroon, lime, black.
constexpr std::array<quint32, PaletteSize> Palette{0xFF00FF, 0xFFFF00, 0x0000FF, 0x008000, 0xFF0000, 0x800000,
                                                   0x800080, 0x808000, 0x000080, 0x00FF00, 0x000000};
constexpr quint32 Navy = 0x800000;
constexpr quint32 Red = 0x0000FF;
// Series drawn with a wider line while the legend shows.
constexpr std::array<int, 5> WideSeries{14, 16, 18, 20, 22};
constexpr int TitleWidth = 3;

QColor colour(quint32 bgr)
{
    return globals::colorFromBgr(bgr);
}

// The number of measurements after the current one that the plan allows.
int allowedAfterCurrent(std::size_t rows, double num1)
{
    const double most = std::isfinite(num1) ? std::max(std::floor(num1), 1.0) : 1.0;
    return int(std::min<double>(double(rows) - 1.0, most - 1.0));
}

// The last series the curves of `offsets` take: forward curves at 7 + offset, return
// curves (when `withReturn`) one after another behind the highest forward one.
int lastSeries(const std::vector<std::size_t> &offsets, bool withReturn)
{
    const int highest = FirstCurveSeries + int(offsets.back());
    return withReturn ? highest + int(offsets.size()) : highest;
}

} // namespace

bool isMarked(const QString &reserve2)
{
    // Blanks only, as the filter's SQL trim() sees them; any other character marks.
    return std::any_of(reserve2.cbegin(), reserve2.cend(), [](QChar c) { return c != u' '; });
}

Layout build(std::span<const Row> rows, const Plan &plan)
{
    Layout layout;
    if (rows.empty())
        return layout;
    const int wanted = allowedAfterCurrent(rows.size(), plan.num1) + 1;
    const bool withReturn = plan.reihen == 2;

    std::vector<std::size_t> offsets;
    for (std::size_t k = 0; k < rows.size() && int(offsets.size()) < wanted; ++k) {
        if (isMarked(rows[k].reserve2))
            continue;
        offsets.push_back(k);
        if (lastSeries(offsets, withReturn) > LastCurveSeries) {
            offsets.pop_back();
            break;
        }
    }
    if (offsets.empty())
        return layout;

    const int drawn = int(offsets.size());
    layout.legendVisible = !withReturn && drawn <= LegendCurves;
    layout.fromNr = rows[offsets.front()].messungNr;
    layout.toNr = rows[offsets.back()].messungNr;
    const bool ownColours = !withReturn && drawn <= PaletteSize;
    for (int j = 0; j < drawn; ++j) {
        const std::size_t k = offsets[std::size_t(j)];
        Curve c;
        c.row = k;
        c.series = FirstCurveSeries + int(k);
        if (ownColours) {
            c.colour = colour(Palette[std::size_t(j)]);
            c.title = PadLeft(QString::number(rows[k].messungNr), TitleWidth);
            c.pointsShown = true;
        } else {
            c.colour = colour(Navy);
        }
        if (layout.legendVisible && std::ranges::find(WideSeries, c.series) != WideSeries.end())
            c.lineWidth = 2;
        layout.curves.push_back(c);
    }
    if (withReturn) {
        const int firstReturn = FirstCurveSeries + int(offsets.back()) + 1;
        for (int j = 0; j < drawn; ++j) {
            Curve c;
            c.row = offsets[std::size_t(j)];
            c.series = firstReturn + j;
            c.isReturn = true;
            c.colour = colour(Red);
            layout.curves.push_back(c);
        }
    }
    return layout;
}

Predicate filter(int fromNr, int toNr)
{
    return Predicate()
        .atLeast(QStringLiteral("MessungNr"), fromNr)
        .atMost(QStringLiteral("MessungNr"), toNr)
        .isBlank(QStringLiteral("Reserve2"));
}

} // namespace overlay
