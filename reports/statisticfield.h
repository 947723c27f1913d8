// The statistic numbers 1..10: which result value of a measurement the sample statistics
// take, and which two fields of the test plan are its lower and upper limit.
#pragma once

#include <span>

struct StatisticField {
    int number;
    const char *value;  // the field of StatMat
    const char *lower;  // the plan field of the lower limit; nullptr: the limit is 0
    const char *upper;

    static constexpr int First = 1;
    static constexpr int Last = 10;
    // The batch view's next-histogram button cycles through 1..CycleLimit.
    static constexpr int CycleLimit = 7;

    // The row of `number`; a number outside 1..10 (a plan with no main result chosen) is
    // taken as 1, so no undefined limit is ever read.
    static const StatisticField &of(int number);
    // The number of the plan's main result (ActiveField 0..6: Max, Mittelwert, Min, Ein,
    // Einx, Aus, Ausx); 1 for anything else.
    static int forMainResult(int activeField);
    // Max, Mittelwert and Min, in that order: the results the protocols list with their
    // limits.
    static std::span<const StatisticField> listedWithLimits();
    // The number after `number` in the cycle 1..CycleLimit.
    static int next(int number);
    // Whether the histogram caption names this number's value field (9 and 10 keep the
    // caption they find).
    bool namesCaption() const { return number <= 8; }
};
