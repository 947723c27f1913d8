// What the program knows of an instrument device code beyond its reading: its family, how
// the device set-up window shows its values, which plan commands it offers, what the run
// does with it before it starts, how the graph draws it and how its reply lines are
// assembled. One row a code; every code of the delivered device list (GERLIST) and every
// code the channel tables (readings, set-up and start steps, commands) know has its row.
// Nothing outside the tables compares a device code with a number: it asks the row.
#pragma once

#include <span>

struct CommandRow;
struct ReadingRow;
struct SetupRow;
struct StartRow;

enum class DeviceFamily {
    None,         // code 0: no instrument
    Instrument,   // a serial instrument read by line or by frame
    Amplifier,    // an HPX amplifier bound through the amplifier library
    RotaryDrive,  // a rotary drive whose second value is an angle in counts
};

// What the second value of a reading means for display.
enum class SecondValue {
    Unused,   // not shown
    Shown,    // shown as read
    Degrees,  // counts, shown divided by CountsPerDegree
};

// What the run does with channel A's device before its first reading.
enum class RunPreparation {
    None,
    RotaryDrive,    // the run turns the drive on port 1: speed, limits, zero from its angle
    PeakAmplifier,  // the plan's sensor into the amplifier and its maximum mode on or off
    CountingGauge,  // the gauge is told how many values to send
    TareFirst,      // tared before the run when the plan tares the force
};

struct DeviceFacts {
    int code = 0;
    DeviceFamily family = DeviceFamily::Instrument;
    SecondValue second = SecondValue::Unused;
    bool calibrated = false;      // the main value is multiplied by the sensor's calibration value
    int channelBDecimals = 4;     // decimals of the value shown for channel B
    bool speedFromAngle = false;  // the speed check follows its angle, not the motor position
    bool offersZeroX = false;     // the plan editor offers zeroing X (WegNullen)
    bool offersTare = false;      // the plan editor offers taring (ResetKraft, ResetKraft2)
    bool singleCurve = false;     // plans on this device record one curve only
    RunPreparation preparation = RunPreparation::None;
    bool secondOverX = false;     // on channel A its second value is a second curve over the same X
    bool threeCurves = false;     // ... and its return curve is drawn over the forward X: three curves

    // Line assembly of its replies.
    bool blankDropped1 = false;   // a blank is dropped on channel 1 (else it becomes '0')
    bool blankDropped2 = false;   // ... on channel 2
    bool commaSplits = false;     // ',' separates two values: it becomes '#'
    bool commaDropped1 = false;   // ',' (and '@') are dropped on channel 1
    bool letterASplits1 = false;  // 'a' separates two values on channel 1: it becomes '#'
    bool emergencyMark1 = false;  // '!' on channel 1 is the drive's emergency-switch mark, kept in the line

    bool isAmplifier() const { return family == DeviceFamily::Amplifier; }
    bool drivesRotary() const { return preparation == RunPreparation::RotaryDrive; }

    // Its rows in the channel tables, for channel 1 or 2; nullptr where it has none.
    const ReadingRow *reading(int channel) const;  // how the channel reads it
    const SetupRow *setup(int channel) const;      // the port's framing and the set-up steps
    const StartRow *start(int channel) const;      // the start command
    const CommandRow *stop() const;                // the stop command (channel 1's)
    const CommandRow *tare(int channel) const;     // the tare

    // The row of `code`; a code without a row gets the facts of a plain instrument.
    static const DeviceFacts &of(int code);
    // Every row, in ascending code order.
    static std::span<const DeviceFacts> all();
};
