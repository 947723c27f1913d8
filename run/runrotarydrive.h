// The rotary drive controller on channel A (a device whose row drivesRotary()) as the run sees it.
#pragma once

#include "result.h"

#include <QString>
#include <optional>

class RunRotaryDrive
{
public:
    struct Limits { int decimals = 0; double limit = 0.0; };
    struct Position { double force = 0.0; double counts = 0.0; };

    virtual ~RunRotaryDrive() = default;

    virtual void sendReadLine(const QString &text) = 0;
    virtual std::optional<Limits> limits() = 0;
    virtual void setLimits(const QString &side, double value) = 0;
    virtual void setLimitsMode(int mode) = 0;
    virtual void go(double angle) = 0;
    // A failure (without a message) when no position arrived.
    virtual Result<Position> position() = 0;
    virtual bool busy() = 0;
    virtual void home() = 0;
};
