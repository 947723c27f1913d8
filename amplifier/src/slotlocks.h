// The two recursive locks of one connection. Shared ownership: a caller still waiting on
// the locks of a released connection keeps them alive, then sees that they left the slot.
#pragma once

#include <mutex>

namespace qjhpx {

struct SlotLocks {
    std::recursive_timed_mutex command; // serialises talking to the device
    std::recursive_timed_mutex buffer;  // guards the value ring
};

} // namespace qjhpx
