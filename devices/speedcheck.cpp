// SpeedCheck: the stopwatch starts at the start mark and is read at the stop mark.
#include "speedcheck.h"

#include "globals.h"

#include <QElapsedTimer>
#include <QLocale>

#include <cmath>

namespace {

// Started on its first call, the static timer makes readings count seconds from then; only
// differences of two readings carry meaning.
double steadySeconds()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

// An empty clock is replaced by steadySeconds, so step may always call m_clock; a caller can pass
// its own clock to control the times step sees.
SpeedCheck::SpeedCheck(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(&steadySeconds))
{
}

void SpeedCheck::arm()
{
    globals::SpeedValues &values = globals::speedValues.write();
    values.SpeedCheckOn = globals::FlagTrue;
    values.SpeedStartTaken = globals::FlagFalse;
    values.SpeedStopTaken = globals::FlagFalse;
    values.SpeedStartPos = 0.0;
    values.SpeedStopPos = 0.0;
}

void SpeedCheck::reset(bool on)
{
    // arm sets SpeedCheckOn, and the flag is then overwritten, so reset(false) leaves marks,
    // positions and speed cleared but not armed.
    arm();
    globals::SpeedValues &values = globals::speedValues.write();
    values.MeasuredSpeed = 0.0;
    values.SpeedCheckOn = globals::toFlag(on);
}

double SpeedCheck::measuredSpeed() const
{
    return globals::MeasuredSpeed;
}

std::optional<SpeedCheck::Shown> SpeedCheck::step(double position, double distance, bool drive, double countsPerDegree)
{
    globals::SpeedValues &values = globals::speedValues.write();
    if (!globals::isSet(values.SpeedCheckOn))
        return std::nullopt;
    double p = std::abs(position);
    if (drive)
        p /= countsPerDegree;
    // Example: distance 200 takes the start once past 20 and the stop past 180 for a rotary drive
    // or past 120 otherwise; drive counts are first turned into degrees.
    if (!globals::isSet(values.SpeedStartTaken) && p > distance / 10) {
        m_startSeconds = m_clock();
        values.SpeedStartTaken = globals::FlagTrue;
        values.SpeedStartPos = p;
    }
    const double stopMark = drive ? distance / 10 * 9 : distance / 10 * 6;
    if (globals::isSet(values.SpeedStopTaken) || !(p > stopMark))
        return std::nullopt;
    values.SpeedStopPos = p;
    values.SpeedStopTaken = globals::FlagTrue;
    const double seconds = m_clock() - m_startSeconds;
    // The stop mark stays taken, so a non-positive time ends this arming without a speed.
    if (!(seconds > 0))
        return std::nullopt;
    const double speed = (values.SpeedStopPos - values.SpeedStartPos) / seconds;
    Shown shown;
    const QLocale locale;
    shown.speed = locale.toString(speed, 'f', 1);
    // Rounded to one decimal for storage: 12.34 is stored as 12.3, while the label formats the
    // unrounded value.
    values.MeasuredSpeed = std::round(speed * 10) / 10;
    if (globals::isSet(globals::AngleMode))
        shown.rpm = locale.toString(speed * 60 / 360, 'f', 1);
    return shown;
}
