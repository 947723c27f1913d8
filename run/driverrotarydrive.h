// The run's rotary drive over the rotary drive controller on channel A's port.
#pragma once

#include "runrotarydrive.h"

class RotaryDrive;
class TFormTaster5;

class DriverRotaryDrive : public RunRotaryDrive
{
public:
    DriverRotaryDrive(RotaryDrive &drive, TFormTaster5 &channels);

    void sendReadLine(const QString &text) override;
    std::optional<Limits> limits() override;
    void setLimits(const QString &side, double value) override;
    void setLimitsMode(int mode) override;
    void go(double angle) override;
    Result<Position> position() override;
    bool busy() override;
    void home() override;

private:
    RotaryDrive &m_drive;
    TFormTaster5 &m_channels;
};
