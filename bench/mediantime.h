// The timing the benchmarks share: the median wall time of repeated calls, so one slow
// call (a page-cache miss, another process) does not move the figure.
#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

// Median wall time of `runs` calls of `work`, in milliseconds; `prepare` runs untimed
// before each call.
inline double medianMs(int runs, const std::function<void()> &work, const std::function<void()> &prepare = {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Median wall times of `runs` rounds, each round calling every piece of `work` once in
// turn, so that a busy machine slows all of them alike; in milliseconds, in `work`'s order.
inline std::vector<double> medianMsInTurn(int runs, const std::vector<std::function<void()>> &work)
{
    std::vector<std::vector<double>> times(work.size());
    for (int round = 0; round < runs; ++round) {
        for (std::size_t i = 0; i < work.size(); ++i) {
            QElapsedTimer timer;
            timer.start();
            work[i]();
            times[i].push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::vector<double> medians;
    for (std::vector<double> &series : times) {
        std::sort(series.begin(), series.end());
        medians.push_back(series[series.size() / 2]);
    }
    return medians;
}
