// The serial line layer's own cost against the pty instrument simulator: the round trip of
// one request and its reply line (assembled line and line reader) past the simulator's
// reply delay as p50 / p99 / max (goal: p50 under 2 ms), and the CPU used while a wait
// listens to a silent device (goal: under 2 % of one core).
// Usage: bench_instrumentline [round trips] [silent seconds]
#include "alternating.h"
#include "formtaster5.h"
#include "heidenhain6.h"
#include "instrumentsimulator.h"
#include "serialline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int Com = 9;
constexpr int ReplyDelayMs = 30;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Round trips of `once` over the reply delay: p50 / p99 / max of the time past the delay.
void roundTrips(const char *name, int count, const std::function<bool()> &once)
{
    std::vector<double> past;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (!once()) {
            std::printf("%s: round trip %d failed\n", name, i);
            return;
        }
        past.push_back(double(clock.nsecsElapsed()) / 1e6 - ReplyDelayMs);
    }
    std::printf("%-28s reply delay %d ms, past it p50 %.2f  p99 %.2f  max %.2f ms (goal p50 < 2)\n", name,
                ReplyDelayMs, quantile(past, 0.5), quantile(past, 0.99), spreadOf(past).max);
    printGoal(std::string(name) + ": ms past the reply delay", spreadOf(past).min, quantile(past, 0.5),
              spreadOf(past).max, "min/p50/max", "p50 < 2");
}

// CPU share of one core while `wait` listens for `seconds` to a device that never answers.
void silentWait(const char *name, int seconds, THeidenhain6 *reader, const std::function<void()> &wait)
{
    QTimer::singleShot(seconds * 1000, reader, [reader] { reader->setCancelJob(true); });
    const double cpuStart = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    wait();
    const double cpu = cpuSeconds() - cpuStart;
    const double wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    std::printf("%-28s %.1f s silent, CPU %.3f s = %.2f %% of one core (goal < 2 %%)\n", name, wallSeconds, cpu,
                100.0 * cpu / wallSeconds);
    const double share = 100.0 * cpu / wallSeconds;
    printGoal(std::string(name) + ": silent wait, % of one core", share, share, share, "value", "< 2 %");
    reader->setCancelJob(false);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;

    InstrumentSimulator sim;
    sim.exportAsCom(Com);
    sim.setReplyDelayMs(ReplyDelayMs);
    sim.addRule("DAS 1\r", {"A:+0001.250\r"});
    TFormTaster5 form;
    if (!form.initcom(13, Com, 9600).ok) {
        std::printf("set-up failed\n");
        return 1;
    }

    roundTrips("assembled line (LoopforVal)", count, [&] {
        form.ApdComPort1->write("DAS 1\r");
        QString line;
        form.LoopforVal(line);
        return line == QStringLiteral("+0001.250");
    });
    form.Port1.Listening = false;
    roundTrips("line reader (Read13NoFlush)", count, [&] {
        form.ApdComPort1->write("DAS 1\r");
        return form.Heidenhain1->read(Reader::Read13NoFlush) == ReadEnd::Done
               && form.Heidenhain1->fromHeidenhain() == QStringLiteral("+0001.250");
    });

    sim.setSilent(true);
    form.Port1.Listening = true;
    silentWait("assembled line (LoopforVal)", seconds, form.Heidenhain1, [&] {
        QString line;
        form.LoopforVal(line);
    });
    form.Port1.Listening = false;
    silentWait("line reader (Read13NoFlush)", seconds, form.Heidenhain1,
               [&] { form.Heidenhain1->read(Reader::Read13NoFlush); });
    return 0;
}
