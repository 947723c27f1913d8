// The tick counter and the message-processing wait.
#include "stoptime.h"

#include "waitclock.h"
#include "waitloop.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

quint32 tickOffset = 0;

} // namespace

quint32 tickCount()
{
    return static_cast<quint32>(WaitClock::current().nowMs()) + tickOffset;
}

void setTickOffset(quint32 offset)
{
    tickOffset = offset;
}

void StopTime(int ms)
{
    QCoreApplication::processEvents();
    WaitLoop().sleep(std::clamp(ms, 0, 65535));
}
