// The one way the program waits while windows stay responsive: a nested event loop that
// re-checks a condition whenever one of the given signals fires, a poll timer ticks or the
// clock moves, and ends on the condition, on its deadline or once the program is quitting.
// It never spins: between checks it sleeps in the event loop.
//
// Quitting: the application's aboutToQuit, or an application exit that ends every event
// loop at once, sets a flag that every wait sees; from then on each wait returns Quit at
// once, so loops built on waits end instead of spinning.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QEventLoop;

enum class WaitEnd {
    Done,       // the condition holds
    Deadline,   // the time ran out first
    Quit,       // the program is quitting
};

class WaitLoop
{
public:
    static constexpr int NoDeadline = -1;

    WaitLoop();
    ~WaitLoop();
    WaitLoop(const WaitLoop &) = delete;
    WaitLoop &operator=(const WaitLoop &) = delete;

    // The condition is re-checked each time `sender` emits `signal`.
    template <typename Sender, typename Signal>
    WaitLoop &wakeOn(const Sender *sender, Signal signal)
    {
        m_connections.push_back(QObject::connect(sender, signal, &m_context, [this] { wake(); }));
        return *this;
    }
    // The condition is also re-checked every `ms` milliseconds (for news no signal reports).
    WaitLoop &pollEvery(int ms);

    // Processes events until `done()` holds, `timeoutMs` passed (NoDeadline: no limit) or
    // the program quits. `done` is checked first, so a condition that already holds
    // returns Done without processing events.
    WaitEnd until(const std::function<bool()> &done, int timeoutMs = NoDeadline);
    // Processes events for `ms` milliseconds (or until the program quits).
    WaitEnd sleep(int ms);

    // The program is quitting: waits return at once.
    static bool quitRequested();
    // Waits running now, nested in one another.
    static int depth();

private:
    void wake();

    QObject m_context;
    std::vector<QMetaObject::Connection> m_connections;
    QEventLoop *m_loop = nullptr;
    bool m_woken = false;
    int m_pollMs = 0;
};
