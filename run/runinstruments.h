// The two instrument channels as the run sees them. Channel 1 is A (Y), channel 2 is B (Y2).
// The run mirrors its cancel flags into the drivers so that their waits end at once.
#pragma once

#include "result.h"

#include <QString>

// The channel numbers of the two instruments.
inline constexpr int ChannelA = 1;
inline constexpr int ChannelB = 2;

struct RunReading
{
    bool ok = true;
    double main = 0.0;           // a value the device does not produce stays 0
    double second = 0.0;
    QString error;               // why the reading failed (device lost, read error, port closed)
};

class RunInstruments
{
public:
    virtual ~RunInstruments() = default;

    // Opens the channel. A failure says what failed (device and port), or has no message
    // when the driver has already told the user.
    virtual Result<void> open(int channel) = 0;
    virtual RunReading read(int channel) = 0;
    virtual void setCancelled(int channel, bool on) = 0;   // the driver's cancel flag
    virtual void cancelDevice(int channel) = 0;             // stop command to the device
    virtual void tare(int channel) = 0;
    virtual void flushInput(int channel) = 0;
    virtual void setModeMax(int channel, bool on) = 0;
    virtual void askForValues(int count) = 0;               // counting gauges: values to send
    virtual void writeSensor(int channel) = 0;              // the plan's sensor into the amplifier
    virtual void resumeListening(int channel) = 0;
    // "device on port" for messages.
    virtual QString describe(int channel) const = 0;
};
