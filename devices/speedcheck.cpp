// SpeedCheck: the stopwatch starts at the start mark and is read at the stop mark.
#include "speedcheck.h"

#include "globals.h"

#include <QElapsedTimer>
#include <QLocale>

#include <cmath>

namespace {

double steadySeconds()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

SpeedCheck::SpeedCheck(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(&steadySeconds))
{
}

void SpeedCheck::arm()
{
    using namespace globals;
    SpeedCheckOn = FlagTrue;
    SpeedStartTaken = FlagFalse;
    SpeedStopTaken = FlagFalse;
    SpeedStartPos = 0.0;
    SpeedStopPos = 0.0;
}

void SpeedCheck::reset(bool on)
{
    using namespace globals;
    arm();
    MeasuredSpeed = 0.0;
    SpeedCheckOn = on ? FlagTrue : FlagFalse;
}

double SpeedCheck::measuredSpeed() const
{
    return globals::MeasuredSpeed;
}

std::optional<SpeedCheck::Shown> SpeedCheck::step(double position, double distance, bool drive, double countsPerDegree)
{
    using namespace globals;
    if (!isSet(SpeedCheckOn))
        return std::nullopt;
    double p = std::abs(position);
    if (drive)
        p /= countsPerDegree;
    if (!isSet(SpeedStartTaken) && p > distance / 10) {
        m_startSeconds = m_clock();
        SpeedStartTaken = FlagTrue;
        SpeedStartPos = p;
    }
    const double stopMark = drive ? distance / 10 * 9 : distance / 10 * 6;
    if (isSet(SpeedStopTaken) || !(p > stopMark))
        return std::nullopt;
    SpeedStopPos = p;
    SpeedStopTaken = FlagTrue;
    const double seconds = m_clock() - m_startSeconds;
    if (!(seconds > 0))
        return std::nullopt;
    const double speed = (SpeedStopPos - SpeedStartPos) / seconds;
    Shown shown;
    const QLocale locale;
    shown.speed = locale.toString(speed, 'f', 1);
    MeasuredSpeed = std::round(speed * 10) / 10;
    if (isSet(AngleMode))
        shown.rpm = locale.toString(speed * 60 / 360, 'f', 1);
    return shown;
}
