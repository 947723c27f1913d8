// The curves the window benchmarks draw, 10001 points each over X = n / 100: a zigzag (a saw
// tooth of ten teeth, each edge a cliff the plot draws whole) and a smooth curve (a specimen's
// rise and fall). Drawing cost depends on the shape, so every window benchmark runs both.
#pragma once

#include <QVector>

#include <cmath>
#include <numbers>

namespace curveshapes {

constexpr int Points = 10001;

struct Shape {
    const char *name;
    double (*y)(int n);   // Y of point n = 1..Points
};

inline double x(int n)
{
    return n * 0.01;
}

inline const Shape Shapes[] = {
    {"zigzag", [](int n) { return 50.0 + (n % 977) * 0.5; }},
    {"smooth", [](int n) { return 50.0 + 400.0 * std::sin(std::numbers::pi * n / Points); }},
};

// X and Y of every point of `shape`, as a plot takes them.
inline void pointsOf(const Shape &shape, QVector<double> &xs, QVector<double> &ys)
{
    xs.clear();
    ys.clear();
    for (int n = 1; n <= Points; ++n) {
        xs.append(x(n));
        ys.append(shape.y(n));
    }
}

} // namespace curveshapes
