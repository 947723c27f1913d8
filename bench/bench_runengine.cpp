// The run engine's own cost against the device it waits for, and live drawing against
// acquisition. (1) Time per engine pass on instant fake devices, as a share of the simulated
// devices' reply time (bench line period and pty reply delay). Goal: <= 5 %. (2) A 10001-point
// curve acquired with each reading taking 1 ms of event-processing wait (as a driver waits),
// once with no chart and once drawn into a QCustomPlot curve replotted at 25 Hz: points per
// second with drawing over points per second without. Goal: >= 0.95.
// Usage: bench_runengine
#include "runfakes.h"

#include "qcustomplot.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {

constexpr double BenchLineMs = 20.0;       // the simulated bench's line period
constexpr double PtyReplyDelayMs = 30.0;   // the instrument simulator's default reply delay
constexpr int CurvePoints = RunPoints::Capacity;

RunSettings curvePlan()
{
    RunSettings plan = openPlan();
    plan.MaxWerte = CurvePoints;
    return plan;
}

double engineMicrosecondsPerPass()
{
    RunBench b;
    b.engine.start(curvePlan());
    QElapsedTimer t;
    t.start();
    const long long passes = b.run(CurvePoints + 10, 1);
    return double(t.nsecsElapsed()) / 1000.0 / double(passes);
}

// A chart that keeps the live points and replots on its own 25 Hz timer.
class PlotView : public RunView
{
public:
    PlotView()
    {
        m_plot.resize(630, 400);
        m_curve = new QCPCurve(m_plot.xAxis, m_plot.yAxis);
        m_plot.show();
        QObject::connect(&m_timer, &QTimer::timeout, &m_plot, [this] {
            m_plot.rescaleAxes();
            m_plot.replot(QCustomPlot::rpQueuedReplot);
            ++replots;
        });
    }
    void runStarted() override { m_curve->data()->clear(); m_timer.start(40); }
    void pointAdded(int, double x, double y) override { m_curve->addData(x, y); }
    void statusChanged(int, RunColour) override {}
    void runFinished() override { m_timer.stop(); }
    int replots = 0;

private:
    QCustomPlot m_plot;
    QCPCurve *m_curve = nullptr;
    QTimer m_timer;
};

// Points per second of a curve whose every reading waits 1 ms processing events.
double pointsPerSecond(RunView *view)
{
    RunBench b;
    b.engine.setView(view);
    b.instruments.onRead = [](int, long long) {
        const QDeadlineTimer deadline(1);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    };
    QElapsedTimer t;
    t.start();
    b.engine.start(curvePlan());
    while (!b.engine.finished()) {
        b.engine.step();
        b.clock.now += 1;
        QCoreApplication::processEvents();
    }
    return double(b.store.current().points.size()) * 1000.0 / double(t.elapsed());
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    const double us = engineMicrosecondsPerPass();
    std::printf("engine pass on instant devices: %.2f us\n", us);
    std::printf("share of a %.0f ms bench line:   %.4f %% (goal <= 5 %%)\n", BenchLineMs, us / 10.0 / BenchLineMs);
    std::printf("share of a %.0f ms pty reply:    %.4f %% (goal <= 5 %%)\n", PtyReplyDelayMs, us / 10.0 / PtyReplyDelayMs);

    const double bare = pointsPerSecond(nullptr);
    PlotView view;
    const double drawn = pointsPerSecond(&view);
    std::printf("10001 points, 1 ms a reading: %.0f points/s without chart, %.0f with 25 Hz chart (%d replots)\n",
                bare, drawn, view.replots);
    std::printf("drawn / undrawn: %.3f (goal >= 0.95)\n", drawn / bare);
    return 0;
}
