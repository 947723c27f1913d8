// Test fixture: an amplifier simulator mapped to a COM number through VG_COM_<n>, and
// released (library side) when the fixture ends.
#pragma once

#include "amplifiersimulator.h"
#include "qjhpx.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class SimulatedPort
{
public:
    // Maps COM `port` to a new simulator; set up before any thread activates.
    explicit SimulatedPort(int port) : m_port(port), m_sim(std::make_unique<AmplifierSimulator>())
    {
        setenv(key().c_str(), m_sim->slavePath().c_str(), 1);
    }
    ~SimulatedPort()
    {
        HPXrelease(m_port);
        unsetenv(key().c_str());
    }
    SimulatedPort(const SimulatedPort &) = delete;
    SimulatedPort &operator=(const SimulatedPort &) = delete;

    int port() const { return m_port; }
    AmplifierSimulator &sim() { return *m_sim; }

    // The bytes received since the log was last cleared, once `count` have come.
    std::vector<uint8_t> bytes(size_t count)
    {
        m_sim->waitForReceived(count, std::chrono::milliseconds(2000));
        return m_sim->received();
    }

private:
    std::string key() const { return "VG_COM_" + std::to_string(m_port); }

    int m_port;
    std::unique_ptr<AmplifierSimulator> m_sim;
};

// Whether `condition` came true before `timeout` passed; it is asked every few milliseconds
// (these tests have no event loop to wake them).
template<typename Condition>
bool waitUntil(Condition &&condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Milliseconds `work` took.
template<typename Work>
long long elapsedMs(Work &&work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}
