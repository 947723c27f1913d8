#include "promptwakeup.h"

#include <sched.h>
#include <linux/sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace promptwakeup {

namespace {

constexpr pid_t CallingThread = 0;

// The attributes sched_getattr(2) and sched_setattr(2) exchange, in their first version.
// glibc offers no wrapper, and the kernel's own header clashes with glibc's <sched.h>.
struct SchedulerAttributes {
    std::uint32_t size = sizeof(SchedulerAttributes);
    std::uint32_t policy = 0;
    std::uint64_t flags = 0;
    std::int32_t nice = 0;
    std::uint32_t priority = 0;
    std::uint64_t runtimeNs = 0;     // for a normal thread: its slice
    std::uint64_t deadlineNs = 0;
    std::uint64_t periodNs = 0;
};
static_assert(sizeof(SchedulerAttributes) == 48, "the kernel's first layout");

std::optional<SchedulerAttributes> readAttributes()
{
    SchedulerAttributes attributes;
    if (::syscall(SYS_sched_getattr, CallingThread, &attributes, sizeof attributes, 0) != 0)
        return std::nullopt;
    return attributes;
}

} // namespace

std::optional<Scheduling> callingThread()
{
    const std::optional<SchedulerAttributes> attributes = readAttributes();
    if (!attributes)
        return std::nullopt;
    return Scheduling{static_cast<int>(attributes->policy), attributes->nice,
                      std::chrono::nanoseconds(attributes->runtimeNs)};
}

Outcome requestForCallingThread()
{
    std::optional<SchedulerAttributes> attributes = readAttributes();
    // Real-time and idle threads are scheduled by other rules; leave them alone.
    if (!attributes || (attributes->policy != SCHED_OTHER && attributes->policy != SCHED_BATCH))
        return Outcome::Refused;
    attributes->size = sizeof(SchedulerAttributes);
    attributes->runtimeNs = static_cast<std::uint64_t>(std::chrono::nanoseconds(Slice).count());
    // Without this flag every thread started later (a busy worker, for one) would inherit
    // the short slice and the reader would be back among equals.
    attributes->flags = SCHED_FLAG_RESET_ON_FORK;
    if (::syscall(SYS_sched_setattr, CallingThread, &*attributes, 0) != 0)
        return Outcome::Refused;
    const std::optional<Scheduling> now = callingThread();
    return now && now->slice == Slice ? Outcome::InEffect : Outcome::NotHonoured;
}

} // namespace promptwakeup
