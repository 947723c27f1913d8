// The tick counter and the message-processing wait.
#include "stoptime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace {

quint32 tickOffset = 0;

const QElapsedTimer &monotonicClock()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started;
}

} // namespace

quint32 tickCount()
{
    return static_cast<quint32>(monotonicClock().elapsed()) + tickOffset;
}

void setTickOffset(quint32 offset)
{
    tickOffset = offset;
}

void StopTime(int ms)
{
    const quint32 wait = static_cast<quint32>(std::clamp(ms, 0, 65535));
    QCoreApplication::processEvents();
    const quint32 start = tickCount();
    QEventLoop loop;
    QTimer wake;
    wake.setSingleShot(true);
    QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (quint32 elapsed = ticksBetween(start, tickCount()); elapsed < wait;
         elapsed = ticksBetween(start, tickCount())) {
        wake.start(static_cast<int>(wait - elapsed));
        loop.exec();
    }
}
