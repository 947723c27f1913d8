// A manual-reset event for threads inside the library: stays set until reset.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace qjhpx {

class ManualEvent
{
public:
    // Sets the event and wakes every waiter.
    void set();
    void reset();
    bool isSet() const;
    // Waits until set or `timeout` passed; true when set.
    bool waitFor(std::chrono::milliseconds timeout) const;
    // Waits until set, without time-out.
    void wait() const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_set = false;
};

} // namespace qjhpx
