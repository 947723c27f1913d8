// What the program knows of an instrument device code beyond its reading: its family, how
// the device set-up window shows its values, and which plan commands it offers. One row a
// code; every code of the delivered device list (GERLIST) has its row.
#pragma once

#include <span>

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

    bool isAmplifier() const { return family == DeviceFamily::Amplifier; }

    // The row of `code`; a code without a row gets the facts of a plain instrument.
    static const DeviceFacts &of(int code);
    // Every row, in ascending code order.
    static std::span<const DeviceFacts> all();
};
