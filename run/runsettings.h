// Everything a run reads from the plan, the device set-up and the motor settings, taken once
// when the run starts so that edits during a run cannot change it. Field names are those of the
// plan record (`MessArt`) and the set-up record.
#pragma once

#include "motorprotocols.h"
#include "planoptions.h"
#include "runmode.h"
#include "runpoints.h"

#include <array>
#include <optional>

struct RunSettings
{
    // Plan record.
    int Code = 0;
    RunMode KraftModus = RunMode::km1Drive;
    int Reihen = 1;              // curves per curve set: 1 forward, 2 with return
    double StartKraft = 0.0;
    double StopKraft = 100.0;
    double StartZeit = 0.0;      // s
    double StopZeit = 60.0;      // s
    double StartWeg = 0.0;
    double StopWeg = 10.0;
    int MinWerte = -1;
    int MaxWerte = RunPoints::Capacity;
    double Num3 = 1;             // cycles
    int Num4 = 0;                // handling speed
    int Int2 = 1;                // cycle keeping
    int Int3 = 0;                // s between cycles
    int Int4 = 0;                // s before the return curve
    int Speed = 0;
    int MessTakt = 0;            // acceleration, %
    double Step = 0.0;           // travel of one move, mm
    int MessRichtung = 1;        // 1 or -1
    int Prozent = 0;             // reversal fraction, %
    XSource X1kanalCode = XSource::ChannelAMain;
    AxisType XaxTypeCode = AxisType::Travel;
    double Y2Start = 0.0;
    double Y2Stop = 0.0;
    std::array<int, PlanOptions::UsedPositions + 1> options{};   // option string positions 1..41

    // Device set-up and program options.
    int CodeGeraet = 0;          // device code of channel A
    int CodeGeraet2 = 0;         // device code of channel B
    bool UseCom2 = false;
    bool MotorConnected = false;
    bool useMotorPos = false;
    int MotorTyp = MotorTyp0;
    int MotorCapType = 0;
    double SensorKalibrierwert1 = 1.0;
    double SensorKalibrierwert2 = 1.0;

    // Motor settings file.
    int MotorDirection = 1;
    double MicroStepMM = 0.005;
    double CountsPerDegree = 1.0;

    // Program state around the run.
    bool ContinueSeries = false;
    std::optional<double> ActiveLimitU;   // upper limit of the plan's active result field, if any
    int LastMotorPlanCode = -1;

    int option(PlanOptions::Option o) const { return options[static_cast<int>(o)]; }
    bool on(PlanOptions::Option o) const { return option(o) != 0; }
    void set(PlanOptions::Option o, int value) { options[static_cast<int>(o)] = value; }
};
