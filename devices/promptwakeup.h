// A thread that waits for replies on a serial line asks the scheduler to wake it promptly
// when they arrive, also while busy threads share the cores. The means is a short slice,
// which Linux takes as a latency hint since 6.12; older kernels keep their ordinary slice.
// The thread's policy and nice value stay as they are, it gets no larger share of the
// processor, and threads it starts later get the ordinary slice again.
#pragma once

#include <chrono>
#include <optional>

namespace promptwakeup {

// The slice asked for: a reply is read well within it, and it is far below the ordinary
// slice, so the waking reader is put before a busy thread's remaining slice.
constexpr std::chrono::microseconds Slice{300};

// How the kernel schedules the calling thread.
struct Scheduling {
    int policy = 0;                 // SCHED_OTHER, SCHED_BATCH, ...
    int nice = 0;
    std::chrono::nanoseconds slice{0};   // 0 where the kernel does not tell
};

enum class Outcome {
    InEffect,      // the calling thread now runs with Slice
    NotHonoured,   // the kernel accepted the request but keeps its own slice
    Refused,       // the kernel refused, or the thread is no normal one; nothing changed
};

std::optional<Scheduling> callingThread();
// Asks for Slice for the calling thread.
Outcome requestForCallingThread();

} // namespace promptwakeup
