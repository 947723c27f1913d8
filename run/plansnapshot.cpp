/*
 * Copies from the current row of a test plan table what the evaluation and the windows need. Both
 * planSnapshotOf() and the one-argument activeLimitsOf() first parse the row's `KurveNach` option
 * string into a fresh PlanOptions and read every flag from that. planSnapshotOf() walks the fixed
 * toleranceWindows() table, turning each window's option name into a PlanOptions::Option and
 * reading its two limits and its caption from the fields the table names. activeLimitsOf() instead
 * picks one limit pair by the ActiveField option.
 */
#include "plansnapshot.h"

#include "planoptions.h"
#include "table.h"

#include <algorithm>


namespace {

std::optional<double> limit(const Table &plan, const char *field)
{
    const QVariant v = plan.value(QString::fromLatin1(field));
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

// Linear search of PlanOptions::positions() by name; every option name in toleranceWindows() must
// be among them, since a miss reaches Q_UNREACHABLE.
PlanOptions::Option optionNamed(const char *name)
{
    for (const PlanOptions::Position &p : PlanOptions::positions()) {
        if (qstrcmp(p.name, name) == 0)
            return p.option;
    }
    Q_UNREACHABLE();
}

} // namespace

const std::array<ToleranceWindowDef, ToleranceWindowCount> &toleranceWindows()
{
    using W = ToleranceWindow;
    using G = VerdictGroup;
    // Built once on the first call; the rows run in ToleranceWindow order, which is the column
    // order the result exports iterate in.
    static const std::array<ToleranceWindowDef, ToleranceWindowCount> defs = {{
        {W::Max, "CheckMAX", "MaxL", "MaxU", "LabMax", "Max", G::Group1, true},
        {W::Mid, "CheckMid", "MidL", "MidU", "LabMid", "Mittelwert", G::Mean, true},
        {W::Min, "CheckMin", "MinL", "MinU", "LabMin", "Min", G::Minimum, true},
        {W::EinY, "CheckEinY", "EinYL", "EinYU", "LabEinY", "Ein", G::Group1, false},
        {W::AusY, "CheckAusY", "AusYL", "AusYU", "LabAusY", "Aus", G::Group1, false},
        {W::EinX, "CheckEinX", "EinXL", "EinXU", "LabEinX", "Einx", G::Group1, false},
        {W::AusX, "CheckAusX", "AusXL", "AusXU", "LabAusX", "Ausx", G::Group1, false},
    }};
    return defs;
}

std::optional<ActiveLimits> activeLimitsOf(const Table &plan, const PlanOptions &options)
{
    using O = PlanOptions::Option;
    struct LimitFields {
        const char *lower;
        const char *upper;
    };
    // By the main result ActiveField 0..6.
    static constexpr std::array<LimitFields, 7> fields{{{"MaxL", "MaxU"}, {"MidL", "MidU"}, {"MinL", "MinU"},
                                                        {"EinYL", "EinYU"}, {"EinXL", "EinXU"}, {"AusYL", "AusYU"},
                                                        {"AusXL", "AusXU"}}};
    // When none of the Max, Mid and Min windows is checked there are no active limits, whatever
    // ActiveField says; the other four windows do not count here.
    if (!options.checked(O::CheckMAX) && !options.checked(O::CheckMid) && !options.checked(O::CheckMin))
        return std::nullopt;
    // The table runs in ActiveField order (EinY, EinX, AusY, AusX after Min), unlike
    // toleranceWindows(); out-of-range values are clamped, so -1 picks MaxL/MaxU and 9 picks
    // AusXL/AusXU.
    const LimitFields &active = fields[std::size_t(std::clamp(options.value(O::ActiveField), 0, int(fields.size()) - 1))];
    return ActiveLimits{plan.asDouble(QString::fromLatin1(active.lower)), plan.asDouble(QString::fromLatin1(active.upper))};
}

std::optional<ActiveLimits> activeLimitsOf(const Table &plan)
{
    PlanOptions options;
    options.load(plan.asText(QStringLiteral("KurveNach")));
    return activeLimitsOf(plan, options);
}

PlanSnapshot planSnapshotOf(const Table &plan)
{
    PlanOptions options;
    options.load(plan.asText(QStringLiteral("KurveNach")));
    PlanSnapshot s;
    s.code = plan.asInt(QStringLiteral("Code"));
    s.bezeichnung = plan.asText(QStringLiteral("Bezeichnung"));
    s.text = plan.asText(QStringLiteral("Text"));
    s.runMode = runModeOf(plan.asInt(QStringLiteral("KraftModus")));
    s.reihen = plan.asInt(QStringLiteral("Reihen"));
    s.sollwert = plan.asDouble(QStringLiteral("Sollwert"));
    for (const ToleranceWindowDef &def : toleranceWindows()) {
        WindowLimits &w = s.window(def.window);
        w.on = options.checked(optionNamed(def.option));
        w.lower = limit(plan, def.lowerField);
        w.upper = limit(plan, def.upperField);
        w.caption = plan.asText(QString::fromLatin1(def.captionField));
    }
    s.useLimitFrame = options.checked(PlanOptions::Option::UseLimitFrame);
    // Braced in Frame's member order x1, x2, y1, y2.
    s.frame1 = {plan.asDouble(QStringLiteral("F1x1")), plan.asDouble(QStringLiteral("F1x2")),
                plan.asDouble(QStringLiteral("F1y1")), plan.asDouble(QStringLiteral("F1y2"))};
    s.showMaxX = options.checked(PlanOptions::Option::ShowMaxX);
    s.switchContact = options.checked(PlanOptions::Option::Schaltkontakt);
    s.hideGraph = options.checked(PlanOptions::Option::GraphSave);
    s.yUnit = plan.asText(QStringLiteral("LookYScale"));
    s.xDecimals = plan.asInt(QStringLiteral("LookScalXDec"));
    s.yDecimals = plan.asInt(QStringLiteral("LookScalY1Dec"));
    return s;
}
