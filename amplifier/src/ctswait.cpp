// CTS wait: a bounded sequence of sleeps, never a spin.
#include "ctswait.h"

#include <thread>

namespace qjhpx {

bool waitForClearToSend(const std::function<bool()> &ctsOn, std::chrono::milliseconds limit,
                        std::chrono::milliseconds step)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ctsOn()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

} // namespace qjhpx
