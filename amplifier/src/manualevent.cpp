// Manual-reset event on a mutex and a condition variable.
#include "manualevent.h"

namespace qjhpx {

void ManualEvent::set()
{
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    // Waiters are woken after the mutex is released; each one rechecks m_set under the lock
    // through its predicate.
    m_changed.notify_all();
}

// Wakes no one: threads already waiting keep waiting until the next set().
void ManualEvent::reset()
{
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool ManualEvent::isSet() const
{
    std::lock_guard lock(m_mutex);
    return m_set;
}

bool ManualEvent::waitFor(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // The predicate absorbs spurious wake-ups, and the result is the flag itself, so a set that
    // races the time-out still gives true.
    return m_changed.wait_for(lock, timeout, [this] { return m_set; });
}

void ManualEvent::wait() const
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_set; });
}

} // namespace qjhpx
