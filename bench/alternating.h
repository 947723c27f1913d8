// The timing the benchmarks share. The sides of a comparison run in turn, round after round,
// after untimed warm-up rounds and on the same rows, so the page cache, the CPU's caches and a
// busy machine treat every side alike; no side goes first with a cold cache. Every side is
// printed as min / median / max, and every ratio is taken round by round (side / first side)
// and printed the same way.
#pragma once

#include "goals.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct Spread {
    double min = 0.0;
    double median = 0.0;
    double max = 0.0;
};

inline Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

// Value at fraction `q` (0..1) of the sorted `values`.
inline double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = std::size_t(q * double(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

struct Side {
    std::string label;
    std::function<void()> work;
    std::function<void()> prepare = {};   // runs untimed before each call of this side
};

// Milliseconds of every side in every timed round: result[side][round]. `prepare` runs
// untimed before every call (an empty table, a fresh journal).
inline std::vector<std::vector<double>> alternate(int warmup, int rounds, const std::vector<Side> &sides,
                                                  const std::function<void()> &prepare = {})
{
    std::vector<std::vector<double>> times(sides.size());
    for (int round = -warmup; round < rounds; ++round) {
        for (std::size_t s = 0; s < sides.size(); ++s) {
            if (prepare)
                prepare();
            if (sides[s].prepare)
                sides[s].prepare();
            QElapsedTimer timer;
            timer.start();
            sides[s].work();
            if (round >= 0)
                times[s].push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    return times;
}

// Prints every side as min / median / max ms (divided by `perCall` calls of a side's work),
// and every side after the first as its ratio to the first, round by round; `goal` follows
// the ratio of the last side when given, and goes into the goal table with that ratio.
inline void printComparison(const std::vector<Side> &sides, const std::vector<std::vector<double>> &times,
                            const char *goal = nullptr, double perCall = 1.0)
{
    for (std::size_t s = 0; s < sides.size(); ++s) {
        std::vector<double> scaled;
        for (double t : times[s])
            scaled.push_back(t / perCall);
        const Spread ms = spreadOf(scaled);
        std::printf("  %-40s %9.3f / %9.3f / %9.3f ms (min / median / max)\n", sides[s].label.c_str(), ms.min,
                    ms.median, ms.max);
    }
    for (std::size_t s = 1; s < sides.size(); ++s) {
        std::vector<double> ratios;
        for (std::size_t r = 0; r < times[s].size(); ++r)
            ratios.push_back(times[0][r] > 0 ? times[s][r] / times[0][r] : 0.0);
        const Spread ratio = spreadOf(ratios);
        std::printf("  ratio %s / %s: %.2f / %.2f / %.2f%s%s\n", sides[s].label.c_str(), sides[0].label.c_str(),
                    ratio.min, ratio.median, ratio.max, goal && s + 1 == sides.size() ? "  " : "",
                    goal && s + 1 == sides.size() ? goal : "");
        if (goal && s + 1 == sides.size())
            printGoal(currentHeading() + ": " + sides[s].label + " / " + sides[0].label, ratio.min, ratio.median,
                      ratio.max, "min/median/max", goal);
    }
}
