// The classes of a histogram of values: width 0.01, class k holds the values x with
// nint(100 x) = k (nint: the nearest integer, halves to the even one). Only non-empty classes
// are listed, in ascending order. Values spread over more than 1,000,000 classes give none.
#pragma once

#include <span>
#include <vector>

struct HistogramClass {
    int count = 0;
    double value = 0.0;  // the class value k / 100

    friend bool operator==(const HistogramClass &, const HistogramClass &) = default;
};

struct HistogramClasses {
    std::vector<HistogramClass> classes;  // ascending, none empty
    bool tooWide = false;                 // the span exceeded MaxClassSpan: no classes

    static constexpr double ClassesPerUnit = 100.0;
    static constexpr double MaxClassSpan = 1'000'000.0;
};

// The classes of `values`. The cost depends on the number of values, not on their span.
HistogramClasses histogramClasses(std::span<const double> values);
