// The message-processing wait.
#include "stoptime.h"

#include "waitloop.h"

#include <QCoreApplication>
#include <algorithm>

void StopTime(int ms)
{
    QCoreApplication::processEvents();
    // For example, -5 waits 0 ms and 70000 waits 65535 ms.
    WaitLoop().sleep(std::clamp(ms, 0, 65535));
}
