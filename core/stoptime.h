// Millisecond waits that keep the windows responsive: a wait (WaitLoop) runs until the
// deadline, so a Stop click or arriving serial data is handled during the wait, and the
// wait itself never spins. It reads the wait clock, which tests may move themselves.
#pragma once

#include <QtGlobal>

// Waits `ms` (clamped to 0..65535) milliseconds, processing pending events at least once
// even for 0; returns at once when the program is quitting.
void StopTime(int ms);
