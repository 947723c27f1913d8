// A sample's own copy of its test plan's limits (table MArtSkal, one row per sample):
// taking the limits over from a plan and filling a missing start time from the plan.
#pragma once

#include <QStringList>

class Table;

class SampleLimits
{
public:
    // The plan fields a sample keeps a copy of, in copying order.
    static const QStringList &copiedFields();
    // Copies the limits of `plan`'s current row into `limits`' current row (a new row
    // when the sample has none yet) and posts it.
    static bool copyFromPlan(Table &limits, const Table &plan);
    // When the plan's start time, rounded, is above 0 and the row's rounded start time is
    // 0, the row takes the plan's rounded start time; the row is posted either way (a
    // sample without a row gets one). Does nothing while the limits table is closed.
    static bool takePlanStartTime(Table &limits, const Table &plan);
};
