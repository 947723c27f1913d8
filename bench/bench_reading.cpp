// One instrument reading (TT1GetVal) against the pty instrument simulator, for an
// assembled-line reading and a line-reader reading: the time from the reply going out on the
// line to the value in the program, as p50 / p99 / max over at least 1000 readings, on an
// idle machine and with eight busy threads beside it, plus the CPU the reading thread uses
// per second of reading. The simulator answers from a thread of its own, so the reader is
// asleep on its line when the reply goes out, as it is against an instrument.
// Goal: p99 under 5 ms, and no busy waiting. The output names the kernel it ran on and whether
// the reading thread's request for a short slice (prompt wake-ups beside busy threads) took
// effect: kernels before 6.12 accept it and keep their ordinary slice.
// Usage: bench_reading [readings per shape, at least 1000]
#include "alternating.h"
#include "amplifierchannel.h"
#include "formreadings.h"
#include "formtaster5.h"
#include "instrumentsimulator.h"
#include "promptwakeup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>
#include <sys/utsname.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int Com = 7;
constexpr int ReplyDelayMs = 10;
constexpr int MinReadings = 1000;
constexpr int BusyThreads = 8;

class NoAmplifier final : public AmplifierChannel
{
public:
    int read(int, double &) override { return 0; }
};

// Processor time of this thread (the program), not of the simulator's or the load's threads.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Shape {
    const char *name;
    int code;
    QByteArray request;
    QByteArray reply;
};

// Threads that keep cores busy while they live.
class Load
{
public:
    explicit Load(int threads)
    {
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] {
                volatile double sink = 0.0;
                while (!m_stop.load(std::memory_order_relaxed))
                    sink = sink + 1.0;
            });
    }
    ~Load()
    {
        m_stop = true;
        for (std::thread &t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// The simulator, living and answering in a thread of its own.
class SimulatorThread
{
public:
    SimulatorThread()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        inThread([this] { m_sim = std::make_unique<InstrumentSimulator>(); });
    }
    ~SimulatorThread()
    {
        inThread([this] { m_sim.reset(); });
        m_thread.quit();
        m_thread.wait();
    }
    // Runs `work` in the simulator's thread and waits for it.
    void inThread(const std::function<void()> &work)
    {
        QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
    }
    InstrumentSimulator &sim() { return *m_sim; }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<InstrumentSimulator> m_sim;
};

// The kernel release, and what became of the prompt wake-ups the line asked for.
void printScheduling()
{
    utsname system{};
    uname(&system);
    const std::optional<promptwakeup::Scheduling> now = promptwakeup::callingThread();
    const double sliceMs = now ? double(now->slice.count()) / 1e6 : 0.0;
    const double askedMs = double(std::chrono::nanoseconds(promptwakeup::Slice).count()) / 1e6;
    const char *outcome = !now                    ? "unknown (the kernel does not tell the slice)"
                          : now->slice == promptwakeup::Slice ? "in effect"
                                                              : "not in effect (the kernel keeps its own slice)";
    std::printf("kernel %s; the reading thread's short-slice request (%.3f ms): %s, slice now %.3f ms\n",
                system.release, askedMs, outcome, sliceMs);
}

void measure(const Shape &shape, int count, const QString &traceFolder, const char *load)
{
    SimulatorThread simulator;
    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> sentAt{0};
    // The reply goes out ReplyDelayMs after the request; its moment on the line is noted
    // just before the simulator writes it.
    simulator.inThread([&] {
        InstrumentSimulator &sim = simulator.sim();
        sim.exportAsCom(Com);
        sim.setReplyDelayMs(ReplyDelayMs);
        QObject::connect(&sim, &InstrumentSimulator::writing, &sim,
                         [&] { sentAt = clock.nsecsElapsed(); });
        sim.setReplyHandler([&](const QByteArray &received) {
            return received.endsWith(shape.request) ? shape.reply : QByteArray();
        });
    });
    TFormTaster5 form;
    form.setTraceFolder(traceFolder);
    NoAmplifier amplifier;
    FormReadings readings(form, amplifier);
    if (!form.initcom(shape.code, Com, 9600).ok) {
        std::printf("%s: set-up failed\n", shape.name);
        return;
    }
    static bool schedulingPrinted = false;
    if (!std::exchange(schedulingPrinted, true))
        printScheduling();
    std::vector<double> latency;
    const double cpuStart = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < count; ++i) {
        double main = 0.0;
        double second = 0.0;
        if (readings.TT1GetVal(shape.code, Com, main, second, 0).status != ReadStatus::Ok) {
            std::printf("%s: reading %d failed\n", shape.name, i);
            return;
        }
        latency.push_back(double(clock.nsecsElapsed() - sentAt) / 1e6);
    }
    const double cpu = cpuSeconds() - cpuStart;
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    std::printf("%-32s %-16s %d readings, reply to value p50 %5.2f  p99 %5.2f  max %5.2f ms (goal p99 < 5)  "
                "CPU %4.1f %% of a core\n",
                shape.name, load, count, quantile(latency, 0.5), quantile(latency, 0.99), spreadOf(latency).max,
                100.0 * cpu / seconds);
    printGoal(std::string(shape.name) + ", " + load + ": ms from reply to value", quantile(latency, 0.5),
              quantile(latency, 0.99), spreadOf(latency).max, "p50/p99/max", "p99 < 5");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int readings = argc > 1 ? std::max(MinReadings, atoi(argv[1])) : MinReadings;
    QTemporaryDir traces;
    const Shape shapes[] = {{"assembled line (code 75, \"M\")", 75, "M", "12.5\n"},
                            {"line reader (code 1100, IBRi)", 1100, "DAS 1.1\r", "K001+12.34567\r"}};
    for (const Shape &shape : shapes)
        measure(shape, readings, traces.path(), "idle");
    const std::string busyLabel = std::to_string(BusyThreads) + " busy threads";
    const Load busy(BusyThreads);
    for (const Shape &shape : shapes)
        measure(shape, readings, traces.path(), busyLabel.c_str());
    return 0;
}
