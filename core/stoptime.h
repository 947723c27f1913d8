// Millisecond waits that keep the windows responsive: a wait (WaitLoop) runs until the
// deadline, so a Stop click or arriving serial data is handled during the wait, and the
// wait itself never spins. Both read the wait clock, which tests may move themselves.
#pragma once

#include <QtGlobal>

// Milliseconds between two readings of the 32-bit tick counter, correct across its wrap.
constexpr quint32 ticksBetween(quint32 start, quint32 now) { return now - start; }

// The program's millisecond tick counter; it wraps after 2^32 ms, so intervals go
// through ticksBetween.
quint32 tickCount();

// Tests move the counter next to its wrap point; the offset is added to every reading.
void setTickOffset(quint32 offset);

// Waits `ms` (clamped to 0..65535) milliseconds, processing pending events at least once
// even for 0; returns at once when the program is quitting.
void StopTime(int ms);
