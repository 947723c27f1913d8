// Per-sample plan limits over MArtSkal.
#include "samplelimits.h"

#include "table.h"

#include <cmath>

const QStringList &SampleLimits::copiedFields()
{
    // Built once on first call and shared by every caller; copyFromPlan walks it in this order.
    static const QStringList fields{
        "TextGraphX", "TextGraphY", "StopKraft", "StopZeit", "StopWeg", "StartKraft", "StartZeit",
        "StartWeg", "MaxWerte", "MinWerte", "Sollwert", "UTolA", "UTolB", "OTolA", "OTolB"};
    return fields;
}

bool SampleLimits::copyFromPlan(Table &limits, const Table &plan)
{
    if (!limits.isOpen())
        return false;
    limits.edit();
    // Each field takes the plan's current value as it stands, nulls included, after edit() has
    // opened the current row.
    for (const QString &field : copiedFields())
        limits.setValue(field, plan.value(field));
    return limits.post();
}

bool SampleLimits::takePlanStartTime(Table &limits, const Table &plan)
{
    if (!limits.isOpen())
        return false;
    limits.edit();
    // Both sides are rounded: a plan start of 0.4 counts as 0 and is never taken, and a plan start
    // of 2.6 is stored as 3, but only when the row's own rounds to 0.
    const double planStart = std::round(plan.asDouble("StartZeit"));
    if (planStart > 0 && std::round(limits.asDouble("StartZeit")) == 0)
        limits.setValue("StartZeit", planStart);
    return limits.post();
}
