// Manual-reset event on an eventfd: set writes one count, reset reads it back.
#include "pollableevent.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace qjhpx {

PollableEvent::PollableEvent() : m_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

PollableEvent::~PollableEvent()
{
    if (m_fd >= 0)
        close(m_fd);
}

void PollableEvent::set()
{
    std::lock_guard lock(m_mutex);
    if (m_set || m_fd < 0)
        return;
    const uint64_t one = 1;
    m_set = write(m_fd, &one, sizeof one) == sizeof one;
}

void PollableEvent::reset()
{
    std::lock_guard lock(m_mutex);
    if (!m_set)
        return;
    uint64_t count = 0;
    m_set = read(m_fd, &count, sizeof count) != sizeof count;
}

bool PollableEvent::isSet() const
{
    std::lock_guard lock(m_mutex);
    return m_set;
}

} // namespace qjhpx
