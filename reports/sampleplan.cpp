#include "sampleplan.h"

#include "planoptions.h"
#include "table.h"
#include "tdm.h"

bool locateSamplePlan(TDM &dm, PlanOptions &options)
{
    Table &plans = *dm.TabMessArt;
    const Table &samples = *dm.Table1;
    if (!plans.isOpen() || !samples.isOpen()
        || !plans.locate(QStringLiteral("Code"), samples.value(QStringLiteral("MessArtCode"))))
        return false;
    options.load(plans.asText(QStringLiteral("KurveNach")));
    return true;
}
