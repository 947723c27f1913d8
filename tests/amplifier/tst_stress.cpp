// Concurrency of the library: racing activations, readers beside queries beside stream
// commands, long-running and nested calls (memory copies, norm changes, calibration),
// release while others wait, late answers, stale waiters after re-activation, purges
// during bursts, and activate/release cycles that must not leak.
#include "commandpatterns.h"
#include "simulatedport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <new>
#include <numeric>

namespace {

// Runs the library under concurrent load against simulated amplifiers and checks that every result
// stays correct. The load includes racing activations of one port, parallel handshakes of separate
// ports, readers, register queries and stream commands on one port, long nested commands, and
// release while calls are in flight. It also covers answers that arrive after their time-out, a
// waiter left on a connection replaced by reactivation, purges during a fast stream and a thousand
// activate/release cycles. The replaced global allocators keep this counter, which is live blocks
// handed out minus those freed, and /proc supplies descriptor and thread counts so the cycle test
// can compare all three.
std::atomic<long> g_liveAllocations{0};

} // namespace

// Counts live heap blocks so that the cycle test sees any leak, sanitizer or not.
void *operator new(std::size_t size)
{
    // malloc(0) may return null, which would look like exhaustion, so zero-size requests take one
    // byte; a real failure throws as the standard operator does.
    void *p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    ++g_liveAllocations;
    return p;
}
void *operator new[](std::size_t size)
{
    // Array forms forward to the scalar ones, so every allocation path updates the same counter.
    return operator new(size);
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    // Returns null instead of throwing, and counts only blocks actually handed out, so a failed
    // nothrow allocation is never later matched by a delete.
    void *p = std::malloc(size ? size : 1);
    if (p)
        ++g_liveAllocations;
    return p;
}
void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void *p) noexcept
{
    // Deleting null is a no-op in C++, so only real blocks lower the counter and each new/delete
    // pair balances to zero.
    if (p) {
        --g_liveAllocations;
        std::free(p);
    }
}
void operator delete[](void *p) noexcept
{
    operator delete(p);
}
// The size is ignored because malloc and free track it themselves.
void operator delete(void *p, std::size_t) noexcept
{
    operator delete(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    operator delete(p);
}

namespace {

using namespace std::chrono_literals;
using Kind = AmplifierSimulator::FrameKind;

// Counts the entries of /proc/self/fd, including . and .. and the descriptor of this directory
// stream; that overhead is the same on every call, so only differences between calls mean
// anything. It returns 0 if the directory cannot be opened.
int openDescriptors()
{
    int count = 0;
    if (DIR *dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

int threadCount()
{
    // Scans /proc/self/status word by word for the Threads: key and returns the number after it,
    // or -1 if the key never appears.
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "Threads:") {
            int n = 0;
            status >> n;
            return n;
        }
    }
    return -1;
}

TEST(Stress, ManyThreadsActivatingOnePortExactlyOneWins)
{
    SimulatedPort port(301);
    std::atomic<int> winners{0};
    std::atomic<int> losers{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    // All eight threads spin on go, so their activations start as close together as possible;
    // exactly one may succeed and the other seven must be refused.
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            while (!go)
                std::this_thread::yield();
            (HPXactivate(port.port(), 100) == 0 ? winners : losers)++;
        });
    }
    go = true;
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(winners.load(), 1);
    EXPECT_EQ(losers.load(), 7);
    // The winner's handshake completed, so the model is readable.
    EXPECT_EQ(HPXmodel(port.port()), 3);
}

TEST(Stress, HandshakesOfDifferentPortsRunSideBySide)
{
    std::vector<std::unique_ptr<SimulatedPort>> ports;
    for (int i = 0; i < 4; ++i) {
        ports.push_back(std::make_unique<SimulatedPort>(302 + i));
        // Every answer waits 200 ms; run one after another, four handshakes of six queries would
        // take at least 4 × 6 × 200 = 4800 ms, so a faster total shows different ports do not wait
        // for each other.
        ports.back()->sim().setAnswerDelay(200ms);
    }
    std::vector<std::thread> threads;
    std::atomic<int> ok{0};
    const long long ms = elapsedMs([&] {
        for (auto &p : ports)
            threads.emplace_back([&ok, port = p->port()] { ok += HPXactivate(port, 10) == 0; });
        for (std::thread &t : threads)
            t.join();
    });
    EXPECT_EQ(ok.load(), 4);
    EXPECT_LT(ms, 4 * 6 * 200) << "the four handshakes of six queries overlapped";
}

TEST(Stress, ReadersBesideQueriesBesideStreamCommands)
{
    SimulatedPort port(310);
    port.sim().setRegister(1, 0x00ABCD);
    ASSERT_EQ(HPXactivate(port.port(), 1000), 0);
    port.sim().setStream(Kind::A5, 2000);
    port.sim().setTransmitting(true);
    std::atomic<bool> stop{false};
    std::atomic<int> badQueries{0};
    std::atomic<int> queries{0};
    std::atomic<int> badOrder{0};
    std::atomic<int> read{0};
    std::atomic<int> badStream{0};
    std::atomic<int> restarts{0};

    std::thread reader([&] {
        // The simulated stream rises steadily, so a value not above its predecessor means a sample
        // was repeated or reordered across the stop/start cycles; -2 lies below any decoded value.
        double last = -2;
        double values[64];
        int taken = 0;
        while (!stop) {
            // Any result other than 1 means nothing was taken, so the reader sleeps 1 ms instead
            // of spinning on the port.
            if (HPXreadMultiple(port.port(), values, 64, &taken) == 1) {
                for (int i = 0; i < taken; ++i) {
                    badOrder += values[i] <= last;
                    last = values[i];
                }
                read += taken;
            } else {
                std::this_thread::sleep_for(1ms);
            }
        }
    });
    std::thread querier([&] {
        while (!stop) {
            // Register 1 must read 0x00ABCD every time, even while stream frames and the other
            // threads' commands share the line.
            badQueries += qjhpx::CommandPatterns::registerRead(port.port(), 1) != 0x00ABCD;
            ++queries;
        }
    });
    std::thread streamer([&] {
        // Flush returns how much it found, so only a negative result counts as failure; each cycle
        // also stops and restarts the stream.
        while (!stop) {
            badStream += HPXflushBuffer(port.port()) < 0;
            std::this_thread::sleep_for(100ms);
            badStream += HPXstopTransmit(port.port()) != 0;
            badStream += HPXstartTransmit(port.port()) != 0;
            ++restarts;
            std::this_thread::sleep_for(200ms);
        }
    });
    // Until the stream has been stopped and restarted several times under the queries.
    EXPECT_TRUE(waitUntil([&] { return restarts >= 3 && queries > 50 && read > 500; }, 60s));
    stop = true;
    reader.join();
    querier.join();
    streamer.join();
    EXPECT_EQ(badQueries.load(), 0);
    EXPECT_GT(queries.load(), 10);
    EXPECT_EQ(badOrder.load(), 0);
    EXPECT_GT(read.load(), 100);
    EXPECT_EQ(badStream.load(), 0);
}

TEST(Stress, LongRunningCommandsBesideReadersAndQueries)
{
    SimulatedPort port(316);
    // iota on uint8_t wraps after 255, so the 1024 bytes hold 0..255 four times and any offset can
    // be checked against this vector.
    std::vector<uint8_t> contents(1024);
    std::iota(contents.begin(), contents.end(), uint8_t(0));
    port.sim().setMemory(0, contents);
    port.sim().setRegister(1, 0x00ABCD);
    ASSERT_EQ(HPXactivate(port.port(), 1000), 0);
    port.sim().setStream(Kind::A5, 2000);
    port.sim().setTransmitting(true);
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::atomic<int> badOrder{0};
    std::atomic<int> copies{0};
    std::atomic<int> norms{0};
    std::atomic<int> calibrations{0};
    std::atomic<int> read{0};
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        double last = -2;
        double values[64];
        int taken = 0;
        while (!stop) {
            if (HPXreadMultiple(port.port(), values, 64, &taken) == 1) {
                for (int i = 0; i < taken; ++i) {
                    badOrder += values[i] <= last;
                    last = values[i];
                }
                read += taken;
            } else {
                std::this_thread::sleep_for(1ms);
            }
        }
    });
    threads.emplace_back([&] {
        while (!stop)
            failures += HPXgetScale(port.port()) != 0x00ABCD;
    });
    threads.emplace_back([&] {
        // A block copy holds the command lock while every word read locks it again.
        std::vector<uint8_t> buffer(30);
        while (!stop) {
            // A copy of 30 bytes from address 101 must report 30 and match the prepared contents
            // from that address on.
            failures += HPXcopyMemory(port.port(), 30, 101, buffer.data()) != 30;
            failures += !std::equal(buffer.begin(), buffer.end(), contents.begin() + 101);
            ++copies;
        }
    });
    threads.emplace_back([&] {
        for (int i = 0; !stop; ++i) {
            // Alternating 1000 and 2.0 makes every call change the norm rather than repeat the
            // last value.
            failures += HPXDispSetNorm(port.port(), i % 2 ? 2.0 : 1000.0) != 0;
            ++norms;
        }
    });
    threads.emplace_back([&] {
        while (!stop) {
            // HPXsetCal reports success as 1, not 0.
            failures += HPXsetCal(port.port()) != 1;
            ++calibrations;
        }
    });
    // Until every long command has run several times beside the others.
    EXPECT_TRUE(waitUntil([&] { return copies >= 5 && norms >= 5 && calibrations >= 5 && read > 500; }, 60s));
    stop = true;
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(badOrder.load(), 0) << "values stay in order through every resynchronisation";
    EXPECT_GT(read.load(), 100);
    EXPECT_GT(copies.load(), 2);
    EXPECT_GT(norms.load(), 2);
    EXPECT_GT(calibrations.load(), 2);
}

TEST(Stress, ReleaseWaitsForABlockCopy)
{
    SimulatedPort port(317);
    ASSERT_EQ(HPXactivate(port.port(), 100), 0);
    port.sim().setRegister(58, 5); // 10 ms before every access
    std::atomic<int> copied{0};
    std::atomic<bool> started{false};
    std::vector<uint8_t> buffer(64);
    std::thread copier([&] {
        started = true;
        // Started before release; the main thread waits until the copy has begun and 50 ms more,
        // given the 10 ms wait before each access.
        copied = HPXcopyMemory(port.port(), 64, 0, buffer.data());
    });
    while (!started)
        std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(HPXrelease(port.port()), 0);
    copier.join();
    // Release must let the running copy finish all 64 bytes rather than cut it short.
    EXPECT_EQ(copied.load(), 64) << "the copy held the port until it was done";
    // After release, exports on the port report -1, as they do for a port never activated.
    EXPECT_EQ(HPXgetMode(port.port()), -1);
}

TEST(Stress, ReleaseWhileOthersWait)
{
    SimulatedPort port(311);
    ASSERT_EQ(HPXactivate(port.port(), 100), 0);
    port.sim().setStream(Kind::Comma24, 1000);
    port.sim().setTransmitting(true);
    std::atomic<bool> released{false};
    std::atomic<int> afterRelease{0};
    std::atomic<int> wrongAfterRelease{0};
    std::vector<std::thread> threads;
    // Each worker repeats its call until one call begun after the release flag has finished; that
    // call must return -1, so no export hangs on or reuses the released connection.
    const auto worker = [&](auto call) {
        return [&, call] {
            for (;;) {
                // Read before the call, so a call already in flight when release happens may still
                // succeed without counting as wrong.
                const bool wasReleased = released;
                const int result = call();
                if (wasReleased) {
                    wrongAfterRelease += result != -1;
                    ++afterRelease;
                    return;
                }
            }
        };
    };
    threads.emplace_back(worker([&] { return HPXflushBuffer(port.port()); }));
    threads.emplace_back(worker([&] { return int(qjhpx::CommandPatterns::registerRead(port.port(), 2)); }));
    threads.emplace_back(worker([&] {
        double v;
        // Mapped to -1 or 0 so that only a failed read counts as the refusal.
        return HPXread(port.port(), &v) == -1 ? -1 : 0;
    }));
    threads.emplace_back(worker([&] { return HPXclearBuffer(port.port()); }));
    std::this_thread::sleep_for(300ms);
    int result = 1;
    const long long ms = elapsedMs([&] { result = HPXrelease(port.port()); });
    // Set only after release returned, so every call judged afterwards starts on a released port.
    released = true;
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(result, 0);
    // Release waits for the calls in flight, each ended by its own time-out (a flush of a
    // busy stream takes over a second): the bound says it never hangs, not how fast it is.
    EXPECT_LT(ms, 10000);
    EXPECT_EQ(afterRelease.load(), 4);
    EXPECT_EQ(wrongAfterRelease.load(), 0);
    // The port can be activated again, so release left nothing of the old connection holding it.
    EXPECT_EQ(HPXactivate(port.port(), 100), 0);
}

TEST(Stress, LateAnswersBesideReaders)
{
    SimulatedPort port(312);
    ASSERT_EQ(HPXactivate(port.port(), 100), 0);
    port.sim().setStream(Kind::Amp16, 1000);
    port.sim().setTransmitting(true);
    // 1020 ms is longer than registerRead waits, as its expected -1 shows, so each of the three
    // answers comes in after its query gave up while the reader keeps consuming the stream.
    port.sim().setAnswerDelay(1020ms);
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        double v;
        while (!stop) {
            if (HPXread(port.port(), &v) != 1)
                std::this_thread::sleep_for(1ms);
        }
    });
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(qjhpx::CommandPatterns::registerRead(port.port(), 1), -1);
        std::this_thread::sleep_for(100ms); // the late answer arrives with nobody waiting
    }
    port.sim().setAnswerDelay(0ms);
    port.sim().setRegister(1, 77);
    // With prompt answers again, this query must receive its own 77 and not one of the three stale
    // answers.
    EXPECT_EQ(qjhpx::CommandPatterns::registerRead(port.port(), 1), 77);
    stop = true;
    reader.join();
}

TEST(Stress, AWaiterOfAReleasedConnectionFailsAfterReactivation)
{
    SimulatedPort port(313);
    ASSERT_EQ(HPXactivate(port.port(), 10), 0);
    // Static so that the reactivate lambda can use them without any captures.
    static std::atomic<int> waiterResult;
    static std::atomic<bool> holding;
    waiterResult = 1;
    holding = false;
    std::thread waiter;
    // Runs inside QJreservedExec while the connection is reserved, then releases and reactivates
    // the port from within that reservation; its result, 0 on success, is passed back to the
    // holder.
    const auto reactivate = [](int32_t p, int32_t) {
        holding = true;
        std::this_thread::sleep_for(200ms); // the waiter now waits on this connection's lock
        HPXrelease(p);
        return HPXactivate(p, 10);
    };
    std::thread holder([&] { EXPECT_EQ(QJreservedExec(port.port(), 0, reactivate, 0), 0); });
    while (!holding)
        std::this_thread::sleep_for(1ms);
    // Started while the holder keeps the connection, so it waits; by the time it runs, the
    // connection it waited on has been replaced, and it must fail with -1 instead of using the new
    // one.
    waiter = std::thread([&] { waiterResult = int(qjhpx::CommandPatterns::registerRead(port.port(), 2)); });
    holder.join();
    waiter.join();
    EXPECT_EQ(waiterResult.load(), -1);
    EXPECT_EQ(HPXmodel(port.port()), 3);
    // The new connection works normally: model 3 and register 2 reading 0.
    EXPECT_EQ(qjhpx::CommandPatterns::registerRead(port.port(), 2), 0);
}

TEST(Stress, PurgeDuringABurst)
{
    SimulatedPort port(314);
    // The second argument is the ring capacity, here 10000 values, so the fast stream has room to
    // fill it between purges.
    ASSERT_EQ(HPXactivate(port.port(), 10000), 0);
    port.sim().setStream(Kind::Comma24, 20000);
    port.sim().setTransmitting(true);
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(HPXclearBuffer(port.port()), 0);
    }
    double v;
    int got = 0;
    // The receiver must still deliver a value after the purges, within 200 tries 2 ms apart.
    for (int i = 0; i < 200 && got != 1; ++i) {
        got = HPXread(port.port(), &v);
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(got, 1);
}

TEST(Stress, ActivateReleaseCyclesLeakNothing)
{
    SimulatedPort port(315);
    port.sim().setModel(0);
    // One activation and release before the baseline, so one-time allocations and threads of the
    // library and simulator are not counted as leaks.
    ASSERT_EQ(HPXactivate(port.port(), 100), 0);
    ASSERT_EQ(HPXrelease(port.port()), 0);
    // The simulator log grows with every byte it receives, so it is emptied before the baseline,
    // every hundred cycles and before the final counts, keeping its memory out of the comparison.
    port.sim().clearLog();
    const int fds = openDescriptors();
    const int threads = threadCount();
    const long allocations = g_liveAllocations.load();
    int failures = 0;
    for (int i = 0; i < 1000; ++i) {
        failures += HPXactivate(port.port(), 100) != 0;
        // Creates the data event descriptor in every cycle, so release must close it for the
        // descriptor count to stay equal.
        failures += QJrequestEvent(port.port()) < 0;
        HPXrelease(port.port());
        if (i % 100 == 0)
            port.sim().clearLog();
    }
    port.sim().clearLog();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(openDescriptors(), fds);
    EXPECT_EQ(threadCount(), threads);
    // Fewer live blocks than at the baseline is allowed; more would mean each cycle kept
    // something.
    EXPECT_LE(g_liveAllocations.load(), allocations);
}

} // namespace
