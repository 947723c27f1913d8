// Creating, copying and deleting test plans in a view of the plan table: the exact
// name test, a new plan with the default values, a copy of the current plan and the
// deletion after two questions.
#pragma once

#include <QString>

class Table;

class PlanRecords
{
public:
    // True when a plan in view already has exactly (case-sensitively) this name. Posts a
    // pending edit first, like every search; the current plan stays current.
    static bool nameTaken(Table &plans, const QString &name);
    // Appends a plan with the new-plan defaults and the name; the row stays pending.
    static bool appendPlan(Table &plans, const QString &name);
    // Appends a copy of the current plan under a new name and posts it: every stored
    // field but the key and the name is copied as its typed value. The copy becomes current.
    static bool copyCurrentPlan(Table &plans, const QString &name);
    // Asks the two questions (UI text slots 450..454); deletes the current plan only
    // after two yes answers. True when it was deleted.
    static bool deleteCurrentPlan(Table &plans);
};
