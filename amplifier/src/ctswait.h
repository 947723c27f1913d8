// The wait for the CTS line before a hardware-handshake activation, apart from the port
// so that it can be tested with a fake line.
#pragma once

#include <chrono>
#include <functional>

namespace qjhpx {

// Asks `ctsOn` every `step` until it answers true or `limit` has passed; true when CTS came.
bool waitForClearToSend(const std::function<bool()> &ctsOn, std::chrono::milliseconds limit,
                        std::chrono::milliseconds step);

} // namespace qjhpx
