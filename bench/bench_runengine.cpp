// The run engine's own cost, live drawing and waiting, measured in one run:
//  1. time per engine pass on instant fake devices, as a share of the simulated devices'
//     reply time (bench line period and pty reply delay). Goal: <= 5 %.
//  2. a curve acquired with each reading taking 1 ms of event-processing wait (as a driver
//     waits), without a chart and drawn live into the program's own graph window (its live
//     curves, replotted on its timer), the two alternately after a warm-up: points per
//     second with drawing over points per second without. Goal: >= 0.95.
//  3. the run window during a 10 s pause between cycles, on the steady clock: processor time
//     of the process as a share of one core. Goal: <= 2 %.
//  4. a curve acquired as in 2, its points stored while recorded (a small transaction written
//     through to the disk every half second) and settled at the end, against a store that
//     keeps them in memory, alternately: what surviving a crash or power cut costs the run.
// Usage: bench_runengine [folder for the temporary files]
#include "alternating.h"
#include "datamodulerunstore.h"
#include "databasefile.h"
#include "formcomtest.h"
#include "formmain.h"
#include "globals.h"
#include "graphrunview.h"
#include "mustwrite.h"
#include "runfakes.h"
#include "steadyrunclock.h"
#include "table.h"
#include "tdm.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr double BenchLineMs = 20.0;       // the simulated bench's line period
constexpr double PtyReplyDelayMs = 30.0;   // the instrument simulator's default reply delay
constexpr int DrawnPoints = 2001;
constexpr int WaitSeconds = 10;

RunSettings curvePlan(int points)
{
    RunSettings plan = openPlan();
    plan.MaxWerte = points;
    return plan;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void enginePass()
{
    std::vector<double> perPass;
    for (int round = 0; round < 9; ++round) {
        RunBench b;
        b.engine.start(curvePlan(RunPoints::Capacity));
        QElapsedTimer t;
        t.start();
        const long long passes = b.run(RunPoints::Capacity + 10, 1);
        perPass.push_back(double(t.nsecsElapsed()) / 1000.0 / double(passes));
    }
    const Spread us = spreadOf(perPass);
    std::printf("engine pass on instant devices: %.2f / %.2f / %.2f us (min / median / max)\n", us.min, us.median,
                us.max);
    std::printf("  share of a %.0f ms bench line: %.4f %%, of a %.0f ms pty reply: %.4f %% (goal <= 5 %%)\n",
                BenchLineMs, us.median / 10.0 / BenchLineMs, PtyReplyDelayMs, us.median / 10.0 / PtyReplyDelayMs);
    printGoal("engine pass: % of a pty reply", us.min / 10.0 / PtyReplyDelayMs, us.median / 10.0 / PtyReplyDelayMs,
              us.max / 10.0 / PtyReplyDelayMs, "min/median/max", "<= 5 %");
}

// A curve of DrawnPoints whose every reading waits 1 ms processing events, drawn into `view`
// and stored in `store` (the bench's own in-memory store when null).
void acquire(RunView *view, RunStore *store = nullptr)
{
    RunBench b;
    std::optional<RunEngine> storing;
    if (store)
        storing.emplace(RunEngine::Devices{b.instruments, b.motor, b.rotary, b.clock, *store, b.panel, b.overload,
                                           b.speed, nullptr});
    RunEngine &engine = store ? *storing : b.engine;
    engine.setView(view);
    b.instruments.onRead = [](int, long long) {
        const QDeadlineTimer deadline(1);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    };
    engine.start(curvePlan(DrawnPoints));
    while (!engine.finished()) {
        engine.step();
        b.clock.now += 1;
        QCoreApplication::processEvents();
    }
}

void storingWhileRecording(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("store.abs"));
    TDM dm;
    const ProgramWide<TDM>::Binding dmBound(DM, dm);
    if (databasefile::create(path) || !dm.a5.open(path) || !dm.a5.execute(QStringLiteral("INSERT INTO skalen (SkalaID) VALUES ('S')"))
        || !dm.OpenAll()) {
        std::printf("storing: no database\n");
        return;
    }
    DataModuleRunStore store(dm, nullptr);
    // Every round records into a fresh measurement, which the run deletes again at its end.
    const auto fresh = [&dm] {
        mustExecute(dm.a5, QStringLiteral("INSERT INTO StatMat (MainID, MessungNr) VALUES (1, 1)"));
        dm.TStatMat->refresh();
        dm.TStatMat->last();
    };
    const std::vector<Side> sides{
        {"points kept in memory", [] { acquire(nullptr); }},
        {"points stored while recorded", [&] { acquire(nullptr, &store); }, fresh},
    };
    const std::vector<std::vector<double>> times = alternate(1, 3, sides);
    std::printf("%d points, 1 ms a reading, stored at the end or while recorded:\n", DrawnPoints);
    printComparison(sides, times);
}

void liveDrawing(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("live.abs"));
    TDM dm;
    const ProgramWide<TDM>::Binding dmBound(DM, dm);
    if (databasefile::create(path) || !dm.a5.open(path) || !dm.OpenAll()) {
        std::printf("live drawing: no database\n");
        return;
    }
    TFormMain graph;
    const ProgramWide<TFormMain>::Binding graphBound(FormMain, graph);
    graph.resize(630, 520);
    graph.show();
    GraphRunView view(graph);
    const std::vector<Side> sides{
        {"no chart", [] { acquire(nullptr); }},
        {"the graph window's live curves", [&] { acquire(&view); }},
    };
    const std::vector<std::vector<double>> times = alternate(1, 3, sides);
    heading("%d points, 1 ms a reading (points/s = %d / time):\n", DrawnPoints, DrawnPoints);
    printComparison(sides, times, "(time drawn / undrawn; goal <= 1.05, i.e. rate >= 0.95)");
}

// Runs the event loop until `done`, looking every 50 ms.
void runUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    look.start(50);
    if (!done())
        loop.exec();
}

// The run window over fakes on the steady clock: 2 cycles with a 10 s pause between them.
void pauseBetweenCycles()
{
    FakeInstruments instruments;
    FakeMotor motor;
    FakeRotaryDrive rotary;
    SteadyRunClock clock;
    FakeStore store;
    OverloadCheck overload;
    SpeedCheck speed([&clock] { return clock.nowMs() / 1000.0; });
    TFormComTest window(instruments, motor, rotary, clock, store, overload, speed, nullptr);
    RunSettings plan = openPlan();
    plan.Num3 = 2;
    plan.MaxWerte = 20;
    plan.Int3 = WaitSeconds;
    const auto waiting = [&window] { return window.running() && window.engine().state() == RunEngine::State::Waiting; };
    window.startRun(plan, {});
    runUntil([&] { return !window.running() || waiting(); });
    const double cpuStart = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runUntil([&] { return !waiting(); });
    const double cpu = cpuSeconds() - cpuStart;
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    std::printf("run window in a %d s pause between cycles: %.2f s, processor %.3f s = %.2f %% of one core "
                "(goal <= 2 %%)\n",
                WaitSeconds, seconds, cpu, 100.0 * cpu / seconds);
    const double share = 100.0 * cpu / seconds;
    printGoal("run window in a pause: % of one core", share, share, share, "value", "<= 2 %");
    window.EndBreakClickClick();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    globals::AppDir = folder + u'/';
    enginePass();
    liveDrawing(folder);
    pauseBetweenCycles();
    storingWhileRecording(folder);
    return 0;
}
