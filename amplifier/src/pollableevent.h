// A manual-reset event a caller can poll(): an eventfd that is readable while set.
// Handed out by the library as a plain descriptor; it is closed when its connection ends.
#pragma once

#include <mutex>

namespace qjhpx {

class PollableEvent
{
public:
    // Opens the eventfd; valid() tells whether that worked.
    PollableEvent();
    ~PollableEvent();
    PollableEvent(const PollableEvent &) = delete;
    PollableEvent &operator=(const PollableEvent &) = delete;

    bool valid() const { return m_fd >= 0; }
    // The descriptor callers poll for readability.
    int fd() const { return m_fd; }
    void set();
    void reset();
    bool isSet() const;

private:
    mutable std::mutex m_mutex;
    int m_fd;
    bool m_set = false;
};

} // namespace qjhpx
