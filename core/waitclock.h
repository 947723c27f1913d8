// The clock every wait measures its deadline on. The program runs on the monotonic clock;
// a test installs a clock it moves itself, so waits of seconds take no real time.
#pragma once

#include <QObject>

class WaitClock : public QObject
{
    Q_OBJECT

public:
    // Milliseconds on the monotonic clock since the program's first reading.
    virtual qint64 nowMs() const;
    // A clock may jump instead of letting a wait sleep: true when it moved itself to
    // `deadlineMs`, false (the monotonic clock) when the wait has to sleep.
    virtual bool skipTo(qint64 deadlineMs);

    // The clock waits read now.
    static WaitClock &current();
    // Installs `clock` (not owned); nullptr restores the monotonic clock.
    static void install(WaitClock *clock);

signals:
    // The clock moved by other means than real time: waits re-check their deadline.
    void advanced();
};
