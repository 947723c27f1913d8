/*
 * Passes the run's rotary-drive calls to the controller. Text lines go out as Latin-1 bytes, moves
 * are scaled by globals::CountsPerDegree, and busy state comes from the channel window's
 * MotorCapBusy flag rather than from the controller.
 */
#include "driverrotarydrive.h"

#include "formtaster5.h"
#include "globals.h"
#include "rotarydrive.h"

DriverRotaryDrive::DriverRotaryDrive(RotaryDrive &drive, TFormTaster5 &channels) : m_drive(drive), m_channels(channels) {}

void DriverRotaryDrive::sendReadLine(const QString &text) { m_drive.MotorCapSendReadLine(text.toLatin1()); }

std::optional<RunRotaryDrive::Limits> DriverRotaryDrive::limits()
{
    const auto found = m_drive.MCGetKommaForLimits();
    // When the controller finds no limits, none are returned.
    if (!found)
        return std::nullopt;
    return Limits{.decimals = found->decimals, .limit = found->limit};
}

void DriverRotaryDrive::setLimits(const QString &side, double value) { m_drive.MCSetLimits(side, value); }
void DriverRotaryDrive::setLimitsMode(int mode) { m_drive.MCSetLimitsModus(mode); }
void DriverRotaryDrive::go(double angle) { m_drive.MotorCapGo(angle, globals::CountsPerDegree); }
Result<RunRotaryDrive::Position> DriverRotaryDrive::position()
{
    Position read;
    // The force and counts are filled directly, and a failed read gives a failure without text.
    if (!m_drive.MotorCApGetPosition(read.force, read.counts))
        return Failure{};
    return read;
}
bool DriverRotaryDrive::busy() { return m_channels.MotorCapBusy; }
void DriverRotaryDrive::home() { m_drive.MotorCapHome(); }
