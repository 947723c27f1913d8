// The plan codes a run dispatches on, as named types: the run mode (`KraftModus`), the X
// source (`X1kanalCode`) and the X axis type (`XaxTypeCode`). Each holds the stored number,
// so a code the program does not know survives and simply matches no predicate.
#pragma once

// How the motor moves in a run. The numbers are the plan's stored codes.
enum class RunMode : int {
    km1Drive = 1,            // one move at the start of each curve set
    km2DriveY = 2,           // as 1; reversal by Y
    km3DriveX = 3,           // as 1; reversal by X; the stop of curve 1 starts the return curve
    km4MicrostepY = 4,       // one micro-step per pass; reversal by Y
    km5MicrostepX = 5,       // one micro-step per pass; reversal by X
    km6NoDrive = 6,
    km7NoDrive = 7,
    km8StepPerCycle = 8,     // one move and one point per cycle
    km9DriveStandstill = 9,  // as 2, with the standstill test
    km10Counter = 10,        // as 2
    km11LimitDepth = 11,     // no motion
};

constexpr RunMode runModeOf(int code) { return RunMode(code); }

namespace runmode {

// One move of direction x Step at the start of each curve set, without waiting.
constexpr bool drivesOnce(RunMode m)
{
    return m == RunMode::km1Drive || m == RunMode::km2DriveY || m == RunMode::km3DriveX
        || m == RunMode::km9DriveStandstill || m == RunMode::km10Counter;
}
// One micro-step per pass until Step is travelled.
constexpr bool microsteps(RunMode m) { return m == RunMode::km4MicrostepY || m == RunMode::km5MicrostepX; }
// One move and one point per cycle, the cycles collecting into one measurement.
constexpr bool stepPerCycle(RunMode m) { return m == RunMode::km8StepPerCycle; }
// The reversal test compares Y with the previous Y.
constexpr bool reversalByY(RunMode m)
{
    return m == RunMode::km2DriveY || m == RunMode::km4MicrostepY || m == RunMode::km9DriveStandstill
        || m == RunMode::km10Counter;
}
// The reversal test compares X with the previous X.
constexpr bool reversalByX(RunMode m) { return m == RunMode::km3DriveX || m == RunMode::km5MicrostepX; }
// The stop of the forward curve starts the return curve (with two curves).
constexpr bool returnsAfterStop(RunMode m)
{
    return m == RunMode::km3DriveX || microsteps(m);
}
// Twelve equal readings in a row end the curve.
constexpr bool standstillTest(RunMode m) { return m == RunMode::km9DriveStandstill; }
// Switch contacts and the stop switch are watched from the eleventh point on.
constexpr bool watchesSwitches(RunMode m) { return int(m) >= 1 && int(m) <= 5; }
// The motor position is read as X (X source 7 with the motor position option).
constexpr bool readsMotorPosition(RunMode m)
{
    return m == RunMode::km1Drive || m == RunMode::km2DriveY || m == RunMode::km3DriveX
        || m == RunMode::km9DriveStandstill;
}
// WegNullen subtracts the X reference.
constexpr bool zeroesX(RunMode m)
{
    return readsMotorPosition(m) || m == RunMode::km6NoDrive || m == RunMode::km7NoDrive
        || m == RunMode::km8StepPerCycle;
}

} // namespace runmode

// Where a run takes its X value from.
enum class XSource : int {
    ChannelAMain = 1,      // the same reading as Y
    ChannelASecond = 2,
    ChannelBMain = 3,
    ChannelBSecond = 4,
    StopWatch = 5,         // X is 0; a time axis stores the stop watch
    PointNumber = 6,
    MotorPosition = 7,     // mm
};

constexpr XSource xSourceOf(int code) { return XSource(code); }

namespace xsource {
// The relative zero leaves X alone.
constexpr bool keepsZero(XSource s) { return s == XSource::StopWatch || s == XSource::PointNumber; }
} // namespace xsource

// What the X axis of a plan shows, and so which X a point stores.
enum class AxisType : int {
    Time = 1,
    Travel = 2,
    Count = 3,
    TravelAlt = 4,         // a second travel axis, stored like 2
};

constexpr AxisType axisTypeOf(int code) { return AxisType(code); }

namespace axistype {
constexpr bool isTime(AxisType t) { return t == AxisType::Time; }
constexpr bool isTravel(AxisType t) { return t == AxisType::Travel || t == AxisType::TravelAlt; }
constexpr bool isCount(AxisType t) { return t == AxisType::Count; }
} // namespace axistype
