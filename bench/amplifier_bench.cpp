// Figures of the amplifier library from one run: frame parser throughput against the
// fastest line, CPU used by an idle receive thread, frames lost over a pty at line rate,
// and the rate of the device memory block copy (one query per word or byte).
#include "goals.h"
#include "amplifiersimulator.h"
#include "frameparser.h"
#include "qjhpx.h"
#include "valuering.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// At 10 bits per byte and 5 bytes per frame, the fastest line carries 1250000 / 10 / 5 = 25000
// frames/s.
constexpr double kFastestBaud = 1250000; // the fastest rate of the device's baud table
constexpr double kBitsPerByte = 10;      // start, 8 data, stop
constexpr double kFrameBytes = 5;        // the ',' frame

// Stores like the receive thread does: one buffer lock per value, then the ring.
class RingSink : public qjhpx::FrameSink
{
public:
    // Each parsed value passes through storeValue. `stored` counts them for parserThroughput,
    // which reads it after all the feeding.
    RingSink() : m_ring(qjhpx::ValueRing::create(1000)) {}
    AnswerOffer offerAnswer(std::span<const uint8_t>) override { return {}; }
    bool storeValue(const qjhpx::ValueEntry &entry) override
    {
        std::lock_guard lock(m_buffer);
        m_ring->push(entry);
        ++stored;
        return false;
    }
    void passEnded() override {}
    uint64_t stored = 0;

private:
    std::recursive_timed_mutex m_buffer;
    std::unique_ptr<qjhpx::ValueRing> m_ring;
};

void parserThroughput()
{
    std::vector<uint8_t> stream;
    // Each frame is 0x2C, 0x00, then a 24-bit big-endian counter. That makes 200000 frames in
    // 1,000,000 bytes, and up to 4,000,000 values over the 20 rounds.
    for (uint32_t i = 0; i < 200000; ++i)
        stream.insert(stream.end(), {0x2C, 0x00, uint8_t(i >> 16), uint8_t(i >> 8), uint8_t(i)});
    RingSink sink;
    qjhpx::FrameParser parser(sink);
    const auto start = Clock::now();
    for (int round = 0; round < 20; ++round) {
        // Reads the way the receive thread does: chunks of what a poll wake-up delivers.
        for (size_t at = 0; at < stream.size(); at += 64)
            parser.feed(std::span(stream).subspan(at, std::min<size_t>(64, stream.size() - at)));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The rate counts values the sink actually stored, not bytes fed, so frames the parser drops
    // lower the figure.
    const double parsed = double(sink.stored) / seconds;
    const double line = kFastestBaud / kBitsPerByte / kFrameBytes;
    std::printf("parser: %.0f frames/s; line at %.0f baud: %.0f frames/s; ratio %.0fx (goal >= 100x)\n",
                parsed, kFastestBaud, line, parsed / line);
    // A single measurement, so the same value is passed as min, median and max.
    const double ratio = parsed / line;
    printGoal("amplifier parser: frames/s over the line's", ratio, ratio, ratio, "value", ">= 100");
}

// Covers user plus system time of the whole process, including the library's receive thread.
// Seconds and microseconds are summed separately and then combined.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void mapPort(int port, const AmplifierSimulator &sim)
{
    // Each test maps its own port number (901, 902, 903) to its own simulator's pty before
    // activating it, so the tests never share a port.
    setenv(("VG_COM_" + std::to_string(port)).c_str(), sim.slavePath().c_str(), 1);
}

void idleReceiveThread()
{
    AmplifierSimulator sim;
    mapPort(901, sim);
    // A nonzero return means activation failed. The test then prints why and records no goal line.
    if (HPXactivate(901, 1000) != 0) {
        std::printf("idle: activation failed\n");
        return;
    }
    const double before = cpuSeconds();
    // The main thread only sleeps here, so nearly all the CPU counted over these 10 s is spent by
    // the open connection's thread.
    std::this_thread::sleep_for(10s);
    const double used = cpuSeconds() - before;
    HPXrelease(901);
    std::printf("idle: process CPU over 10 s with an open connection: %.3f ms (goal: near 0)\n",
                used * 1000);
    printGoal("amplifier idle receive thread: process CPU ms over 10 s", used * 1000, used * 1000, used * 1000, "value",
              "near 0");
}

void framesOverPty()
{
    constexpr double kBaud = 115200;
    // 115200 / 10 / 5 = 2304 frames/s, the full line rate at this baud.
    const double rate = kBaud / kBitsPerByte / kFrameBytes;
    AmplifierSimulator sim;
    mapPort(902, sim);
    const ActivationOptions options{16, 1000000, QJHPX_FLAG_BAUD, int32_t(kBaud)};
    if (HPXactivateExtended(902, &options) != 0) {
        std::printf("pty: activation failed\n");
        return;
    }
    sim.setStream(AmplifierSimulator::FrameKind::Comma24, rate);
    sim.setTransmitting(true);
    std::this_thread::sleep_for(10s);
    sim.setTransmitting(false);
    // This pause lets frames still in the pty and the receive thread arrive before sent and
    // received are compared.
    std::this_thread::sleep_for(200ms);
    const uint64_t sent = sim.framesSent();
    uint64_t received = 0;
    std::vector<double> values(4096);
    int32_t taken = 0;
    // Drains the stored values in batches of up to 4096 for as long as the call returns 1. `taken`
    // gives each batch's size.
    while (HPXreadMultiple(902, values.data(), int32_t(values.size()), &taken) == 1)
        received += uint64_t(taken);
    HPXrelease(902);
    std::printf("pty: %.0f frames/s for 10 s: sent %llu, received %llu, lost %llu (goal: 0)\n", rate,
                static_cast<unsigned long long>(sent), static_cast<unsigned long long>(received),
                static_cast<unsigned long long>(sent - received));
    const double lost = double(sent - received);
    printGoal("amplifier frames over a pty: frames lost in 10 s", lost, lost, lost, "value", "<= 0");
}

void memoryCopy()
{
    AmplifierSimulator sim;
    mapPort(903, sim);
    if (HPXactivate(903, 100) != 0) {
        std::printf("memory: activation failed\n");
        return;
    }
    std::vector<uint8_t> buffer(1024);
    // Returns bytes per second from the count the copy reports, so a short copy shows as a lower
    // rate.
    const auto rate = [&buffer](int32_t count) {
        const auto start = Clock::now();
        const int32_t copied = HPXcopyMemory(903, count, 0, buffer.data());
        return double(copied) / std::chrono::duration<double>(Clock::now() - start).count();
    };
    // The positive count is the read and the negative count the write, matching the names `read`
    // and `written`.
    const double read = rate(1024);
    const double written = rate(-1024);
    HPXrelease(903);
    // Words carry 4 bytes per query, writes 1: the ratio shows what the per-query cost is.
    std::printf("memory over a pty, no memory wait: read %.0f bytes/s, write %.0f bytes/s; ratio %.1f (about 4)\n",
                read, written, read / written);
}

} // namespace

int main()
{
    // The tests run in sequence, and each creates and releases its own simulator. The exit code is
    // 0 whatever the figures show.
    parserThroughput();
    idleReceiveThread();
    framesOverPty();
    memoryCopy();
    return 0;
}
