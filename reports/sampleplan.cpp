/*
 * Compares the sample's MessArtCode with the plan row's Code; the plan's KurveNach options are
 * loaded only on a non-null match.
 */
#include "sampleplan.h"

#include "planoptions.h"
#include "table.h"
#include "tdm.h"

bool samplePlanShown(const TDM &dm, PlanOptions &options)
{
    const Table &plans = *dm.TabMessArt;
    const Table &samples = *dm.Table1;
    if (!plans.isOpen() || !samples.isOpen())
        return false;
    const QVariant code = samples.value(QStringLiteral("MessArtCode"));
    if (code.isNull() || plans.value(QStringLiteral("Code")) != code)
        return false;
    options.load(plans.asText(QStringLiteral("KurveNach")));
    return true;
}
