/*
 * Fills a RunSettings, field by field, from the rows the plan and set-up tables currently stand
 * on, then from program globals and the motor settings. The caller must have both tables
 * positioned on the run's plan and device set-up before calling, because every value comes from
 * the current row. Apart from the two direction fields, values are copied through the table
 * accessors and the conversion helpers without further checks.
 */
#include "runsettingsreader.h"

#include "globals.h"
#include "motorini.h"
#include "plansnapshot.h"
#include "reserveoptions.h"
#include "table.h"
#include "tdm.h"

RunSettings readRunSettings(TDM &dm)
{
    RunSettings s;
    const Table &plan = *dm.TabMessArt;
    s.Code = plan.asInt(QStringLiteral("Code"));
    s.KraftModus = runModeOf(plan.asInt(QStringLiteral("KraftModus")));
    s.Reihen = plan.asInt(QStringLiteral("Reihen"));
    s.StartKraft = plan.asDouble(QStringLiteral("StartKraft"));
    s.StopKraft = plan.asDouble(QStringLiteral("StopKraft"));
    s.StartZeit = plan.asDouble(QStringLiteral("StartZeit"));
    s.StopZeit = plan.asDouble(QStringLiteral("StopZeit"));
    s.StartWeg = plan.asDouble(QStringLiteral("StartWeg"));
    s.StopWeg = plan.asDouble(QStringLiteral("StopWeg"));
    s.MinWerte = plan.asInt(QStringLiteral("MinWerte"));
    s.MaxWerte = plan.asInt(QStringLiteral("MaxWerte"));
    s.Num3 = plan.asDouble(QStringLiteral("Num3"));
    s.Num4 = plan.asInt(QStringLiteral("Num4"));
    s.Int2 = plan.asInt(QStringLiteral("Int2"));
    s.Int3 = plan.asInt(QStringLiteral("Int3"));
    s.Int4 = plan.asInt(QStringLiteral("Int4"));
    s.Speed = plan.asInt(QStringLiteral("Speed"));
    s.MessTakt = plan.asInt(QStringLiteral("MessTakt"));
    s.Step = plan.asDouble(QStringLiteral("Step"));
    // Any negative value becomes -1; everything else, zero included, becomes 1. For example, -3
    // gives -1 and 0 gives 1.
    s.MessRichtung = plan.asInt(QStringLiteral("MessRichtung")) < 0 ? -1 : 1;
    s.Prozent = plan.asInt(QStringLiteral("Prozent"));
    s.X1kanalCode = xSourceOf(plan.asInt(QStringLiteral("X1kanalCode")));
    s.XaxTypeCode = axisTypeOf(plan.asInt(QStringLiteral("XaxTypeCode")));
    s.Y2Start = plan.asDouble(QStringLiteral("Y2Start"));
    s.Y2Stop = plan.asDouble(QStringLiteral("Y2Stop"));
    // The option string KurveNach is parsed once, and the value of each known position is copied
    // into the settings' option array under that option.
    PlanOptions options;
    options.load(plan.asText(QStringLiteral("KurveNach")));
    for (const PlanOptions::Position &p : PlanOptions::positions())
        s.set(p.option, options.value(p.option));
    // ActiveLimitU stays empty when activeLimitsOf finds no active limits for this plan and option
    // set; only the upper bound is kept.
    if (const std::optional<ActiveLimits> limits = activeLimitsOf(plan, options))
        s.ActiveLimitU = limits->upper;

    const Table &setUp = *dm.TabSetUp;
    s.CodeGeraet = setUp.asInt(QStringLiteral("CodeGeraet"));
    s.CodeGeraet2 = setUp.asInt(QStringLiteral("CodeGeraet2"));
    s.MotorTyp = setUp.asInt(QStringLiteral("MotorTyp"));
    s.SensorKalibrierwert1 = setUp.asDouble(QStringLiteral("SensorKalibrierwert1"));
    s.SensorKalibrierwert2 = setUp.asDouble(QStringLiteral("SensorKalibrierwert2"));
    // The Reserve text holds several station options; only the COM2 and motor-position flags are
    // taken from it here.
    const ReserveOptions::Options reserve = ReserveOptions::read(setUp.asText(QStringLiteral("Reserve")));
    s.UseCom2 = reserve.useCom2;
    s.useMotorPos = reserve.useMotorPos;

    // The station's options as the session last applied them from the record, which the
    // windows around the run show too.
    s.MotorConnected = globals::MotorConnected != globals::FlagFalse;
    s.MotorCapType = globals::MotorCapType;
    s.CountsPerDegree = globals::CountsPerDegree;
    s.ContinueSeries = globals::ContinueSeries != globals::FlagFalse;
    s.LastMotorPlanCode = globals::LastMotorPlanCode;
    // The same folding as MessRichtung: a negative direction gives -1, and zero or a positive one
    // gives 1.
    s.MotorDirection = MotorSettings.MotorDirection < 0 ? -1 : 1;
    s.MicroStepMM = MotorSettings.MicroStepMM;
    return s;
}
