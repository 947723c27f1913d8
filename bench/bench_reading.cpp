// One instrument reading (TT1GetVal) against the pty instrument simulator, printed as the
// overhead over the simulator's own reply delay, for an assembled-line reading and a
// line-reader reading, plus the CPU used per second of reading (program and simulator
// share the process). Goal: under 2 ms of overhead per reading, and no busy waiting.
// Usage: bench_reading [readings per shape]
#include "amplifierchannel.h"
#include "formreadings.h"
#include "formtaster5.h"
#include "instrumentsimulator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Com = 7;
constexpr int ReplyDelayMs = 20;

class NoAmplifier final : public AmplifierChannel
{
public:
    int read(int, double &) override { return 0; }
};

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Shape {
    const char *name;
    int code;
    QByteArray request;
    QByteArray reply;
};

void measure(const Shape &shape, int count, const QString &traceFolder)
{
    InstrumentSimulator sim;
    sim.exportAsCom(Com);
    sim.setReplyDelayMs(ReplyDelayMs);
    sim.addRule(shape.request, {shape.reply});
    TFormTaster5 form;
    form.setTraceFolder(traceFolder);
    NoAmplifier amplifier;
    FormReadings readings(form, amplifier);
    if (!form.initcom(shape.code, Com, 9600).ok) {
        std::printf("%s: set-up failed\n", shape.name);
        return;
    }
    std::vector<double> times;
    const double cpuStart = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < count; ++i) {
        double main = 0.0;
        double second = 0.0;
        QElapsedTimer one;
        one.start();
        if (readings.TT1GetVal(shape.code, Com, main, second, 0).status != ReadStatus::Ok) {
            std::printf("%s: reading %d failed\n", shape.name, i);
            return;
        }
        times.push_back(double(one.nsecsElapsed()) / 1e6);
    }
    const double cpu = cpuSeconds() - cpuStart;
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("%-32s reply delay %d ms  median round trip %7.2f ms  overhead %5.2f ms (goal < 2)"
                "  CPU %4.1f %% of one core\n",
                shape.name, ReplyDelayMs, median, median - ReplyDelayMs, 100.0 * cpu / seconds);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int readings = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    QTemporaryDir traces;
    measure({"assembled line (code 75, \"M\")", 75, "M", "12.5\n"}, readings, traces.path());
    measure({"line reader (code 1100, IBRi)", 1100, "DAS 1.1\r", "K001+12.34567\r"}, readings, traces.path());
    return 0;
}
