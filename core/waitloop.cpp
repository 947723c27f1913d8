// The nested-loop wait, its depth counter and the quit flag.
#include "waitloop.h"

#include "waitclock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace {

bool quitting = false;
int running = 0;

// Connects the quit flag to the application once per application object.
void watchQuit()
{
    static QPointer<QCoreApplication> watched;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || watched == app)
        return;
    watched = app;
    QObject::connect(app, &QCoreApplication::aboutToQuit, [] { quitting = true; });
}

class DepthCount
{
public:
    DepthCount() { ++running; }
    ~DepthCount() { --running; }
    DepthCount(const DepthCount &) = delete;
    DepthCount &operator=(const DepthCount &) = delete;
};

} // namespace

WaitLoop::WaitLoop()
{
    wakeOn(&WaitClock::current(), &WaitClock::advanced);
}

WaitLoop::~WaitLoop()
{
    for (const QMetaObject::Connection &c : m_connections)
        QObject::disconnect(c);
}

WaitLoop &WaitLoop::pollEvery(int ms)
{
    m_pollMs = std::max(ms, 1);
    return *this;
}

void WaitLoop::wake()
{
    m_woken = true;
    if (m_loop)
        m_loop->exit();
}

WaitEnd WaitLoop::sleep(int ms)
{
    return until([] { return false; }, std::max(ms, 0));
}

WaitEnd WaitLoop::until(const std::function<bool()> &done, int timeoutMs)
{
    watchQuit();
    const DepthCount depthCount;
    WaitClock &clock = WaitClock::current();
    const qint64 deadline = timeoutMs < 0 ? -1 : clock.nowMs() + timeoutMs;
    QEventLoop loop;
    QTimer slice;
    slice.setSingleShot(true);
    QObject::connect(&slice, &QTimer::timeout, &m_context, [this] { wake(); });
    for (;;) {
        if (done())
            return WaitEnd::Done;
        if (quitting)
            return WaitEnd::Quit;
        qint64 sliceMs = m_pollMs > 0 ? m_pollMs : std::numeric_limits<int>::max();
        if (deadline >= 0) {
            const qint64 remaining = deadline - clock.nowMs();
            if (remaining <= 0)
                return WaitEnd::Deadline;
            sliceMs = std::min(sliceMs, remaining);
            // A test clock jumps over idle time once the events due now are handled.
            QCoreApplication::processEvents();
            if (done())
                return WaitEnd::Done;
            if (clock.skipTo(deadline))
                continue;
        }
        if (m_woken) {
            // News arrived while the condition was being checked: check again first.
            m_woken = false;
            continue;
        }
        if (sliceMs < std::numeric_limits<int>::max())
            slice.start(static_cast<int>(sliceMs));
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
        slice.stop();
        // Only the application ends this loop without a wake: it is ending every loop.
        if (!m_woken)
            quitting = true;
        m_woken = false;
    }
}

bool WaitLoop::quitRequested()
{
    return quitting;
}

int WaitLoop::depth()
{
    return running;
}
