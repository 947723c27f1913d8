// Plan creation, copy and deletion over the plan table.
#include "planrecords.h"

#include "globals.h"
#include "rowcopy.h"
#include "table.h"
#include "textslots.h"
#include "userdialogs.h"

namespace {

const QString kName = QStringLiteral("Bezeichnung");

} // namespace

// Looks the column up once, then compares each row in view by exact QString equality. A failing
// post returns false before any row is read.
bool PlanRecords::nameTaken(Table &plans, const QString &name)
{
    if (!plans.post())
        return false;
    const int column = plans.fieldIndex(kName);
    for (const QVariantList &row : plans.rows()) {
        if (row.value(column).toString() == name)
            return true;
    }
    return false;
}

bool PlanRecords::appendPlan(Table &plans, const QString &name)
{
    // The short-circuit means the name is set only when append succeeded. Nothing here posts the
    // new row.
    return plans.append() && plans.setValue(kName, name);
}

bool PlanRecords::copyCurrentPlan(Table &plans, const QString &name)
{
    // The name is left out of the copied fields and then set from `name`, so the copy never
    // carries the old name even for a moment.
    return copyCurrentRow(plans, {kName}, {{kName, name}});
}

bool PlanRecords::deleteCurrentPlan(Table &plans)
{
    // With no current plan there is nothing to delete, so no question is asked.
    if (plans.isEmpty())
        return false;
    // The first question joins the question with the three warning texts. The second repeats the
    // question with the confirmation text. A no at either one returns before remove().
    const QString first = uiText(TextSlot::DeletePlanQuestion) + "\n\n" + uiText(TextSlot::DeletePlanWarning1) + uiText(TextSlot::DeletePlanWarning2)
                          + uiText(TextSlot::DeletePlanWarning3);
    if (!askYesNo(first))
        return false;
    if (!askYesNo(uiText(TextSlot::DeletePlanQuestion) + "\n" + uiText(TextSlot::DeletePlanConfirm)))
        return false;
    return plans.remove();
}
