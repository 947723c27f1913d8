// Fakes of everything the run engine talks to, with a hand-driven clock. Instruments answer
// from a function of the reading number; the motor and the drives write a command trace.
#pragma once

#include "overloadcheck.h"
#include "runclock.h"
#include "runengine.h"
#include "runinstruments.h"
#include "runmotor.h"
#include "runpanel.h"
#include "runpoints.h"
#include "runrotarydrive.h"
#include "runstore.h"
#include "runview.h"
#include "speedcheck.h"

#include <QStringList>

#include <functional>
#include <vector>

class FakeClock : public RunClock
{
public:
    std::uint32_t now = 1000;
    std::uint32_t nowMs() const override { return now; }
};

class FakeInstruments : public RunInstruments
{
public:
    // Reading k (from 1) of a channel.
    std::function<RunReading(int channel, long long k)> source = [](int, long long k) {
        return RunReading{.ok = true, .main = 10.0 * double(k), .second = double(k), .error = {}};
    };
    std::function<void(int channel, long long k)> onRead;   // runs inside the read
    QString openError[3];      // a failure with this text
    long long reads[3] = {0, 0, 0};
    bool cancelled[3] = {false, false, false};
    QStringList trace;

    Result<void> open(int channel) override
    {
        trace << QStringLiteral("open %1").arg(channel);
        if (!openError[channel].isEmpty())
            return Failure{openError[channel]};
        return {};
    }
    RunReading read(int channel) override
    {
        const long long k = ++reads[channel];
        if (onRead)
            onRead(channel, k);
        return source(channel, k);
    }
    void setCancelled(int channel, bool on) override { cancelled[channel] = on; }
    void cancelDevice(int channel) override { trace << QStringLiteral("cancel %1").arg(channel); }
    void tare(int channel) override { trace << QStringLiteral("tare %1").arg(channel); }
    void flushInput(int channel) override { trace << QStringLiteral("flush %1").arg(channel); }
    void setModeMax(int channel, bool on) override { trace << QStringLiteral("modeMax %1 %2").arg(channel).arg(on); }
    void askForValues(int count) override { trace << QStringLiteral("ask %1").arg(count); }
    void writeSensor(int channel) override { trace << QStringLiteral("sensor %1").arg(channel); }
    void resumeListening(int) override {}
    QString describe(int channel) const override { return QStringLiteral("device %1 on COM%2").arg(channel).arg(channel + 2); }
};

class FakeMotor : public RunMotor
{
public:
    QStringList trace;
    bool isAborted = false;
    bool isStopped = false;      // a Stop given on the motor outside the run
    std::function<QString()> inputs = [] { return QStringLiteral("7"); };
    std::function<double()> positions;   // successive positions; `pos` when unset
    double pos = 0.0;
    std::function<void(const QString &command)> onCommand;   // runs as a command goes out

    bool connect() override { isStopped = false; return true; }
    bool aborted() const override { return isAborted; }
    void setAborted(bool on) override { isAborted = on; }
    bool stopped() const override { return isStopped; }
    void setSpeed(int speed) override { add(QStringLiteral("setSpeed %1").arg(speed)); }
    void setAccel(int percent) override { add(QStringLiteral("setAccel %1").arg(percent)); }
    void zero() override { add(QStringLiteral("zero")); }
    void goRelNoWait(double mm) override { add(QStringLiteral("goRelNoWait %1").arg(mm)); }
    void goRel(double mm) override { add(QStringLiteral("goRel %1").arg(mm)); }
    void microstep(double mm) override { add(QStringLiteral("microstep %1").arg(mm)); }
    void afterMove() override { add(QStringLiteral("afterMove")); }
    void brk() override { trace << QStringLiteral("brk"); }   // the stop command goes out even when aborted
    void goZero() override { add(QStringLiteral("goZero")); }
    void referenceRun() override { add(QStringLiteral("referenceRun")); }
    void startCom() override { add(QStringLiteral("startCom")); }
    QString readInputs() override { add(QStringLiteral("readInputs")); return inputs(); }
    Result<double> position() override { return positions ? positions() : pos; }

private:
    // A command sent while aborted or stopped would reach the wire: record it so that tests see it.
    void add(const QString &command)
    {
        trace << (isAborted || isStopped ? QStringLiteral("ABORTED ") + command : command);
        if (onCommand)
            onCommand(command);
    }
};

class FakeRotaryDrive : public RunRotaryDrive
{
public:
    QStringList trace;
    double force = 0.0;
    double counts = 0.0;
    bool isBusy = true;

    void sendReadLine(const QString &text) override { trace << text; }
    std::optional<Limits> limits() override { return Limits{.decimals = 1, .limit = 50.0}; }
    void setLimits(const QString &side, double value) override { trace << QStringLiteral("limit %1 %2").arg(side).arg(value); }
    void setLimitsMode(int mode) override { trace << QStringLiteral("limitMode %1").arg(mode); }
    void go(double angle) override { trace << QStringLiteral("go %1").arg(angle); }
    Result<Position> position() override { return Position{.force = force, .counts = counts}; }
    bool busy() override { return isBusy; }
    void home() override { trace << QStringLiteral("home"); }
};

// Measurements as the data module would hold them; the last one is the current one. Points
// reach a measurement through record() while the run goes on and through paste() at its end.
class FakeStore : public RunStore
{
public:
    struct Point { double x, y, x2, y2; };
    struct Measurement {
        std::vector<Point> points;
        long long cycle = 0;      // cycle of the last paste
        int finished = 0;
        double motorSpeed = 0.0;  // of the last finish
        int switchRows = 0;
    };
    std::vector<Measurement> measurements{Measurement{}};
    std::function<long long()> cycleNow = [] { return 0LL; };
    bool frameOk = true;
    int pastes = 0;
    int records = 0;              // record() calls that stored something
    bool marked = false;          // a run works on the current measurement
    QString failWith;             // record(), paste() and finish fail with this text when set
    QStringList finishNotes;

    Measurement &current() { return measurements.back(); }
    Result<void> begin() override { marked = true; return {}; }
    int measurementCount() override { return int(measurements.size()); }
    int points() const { return measurements.empty() ? 0 : int(measurements.back().points.size()); }
    Result<int> pointCount() override { return points(); }
    Result<void> loadPoints(RunPoints &into) override
    {
        into.count = points();
        for (int i = 0; i < into.count; ++i) {
            into.x1[i] = current().points[i].x;
            into.y1[i] = current().points[i].y;
            into.number[i] = i + 1;
        }
        return {};
    }
    Result<void> deletePoints() override
    {
        if (!measurements.empty())
            current().points.clear();
        return {};
    }
    Result<void> record(const RunPoints &p, int) override
    {
        if (!failWith.isEmpty())
            return Failure{failWith};
        ++records;
        auto &points = current().points;
        points.resize(std::max<std::size_t>(points.size(), std::size_t(p.changedTo)));
        for (int i = p.changedFrom; i < p.changedTo; ++i)
            points[std::size_t(i)] = {p.x1[i], p.y1[i], p.x2[i], p.y2[i]};
        return {};
    }
    Result<void> paste(const RunPoints &p, int, bool dropLast) override
    {
        if (!failWith.isEmpty())
            return Failure{failWith};
        ++pastes;
        const int n = dropLast ? std::max(0, p.count - 1) : p.count;
        current().points.clear();
        for (int i = 0; i < n; ++i)
            current().points.push_back({p.x1[i], p.y1[i], p.x2[i], p.y2[i]});
        current().cycle = cycleNow();
        return {};
    }
    Result<void> discardRecorded() override
    {
        current().points.clear();
        return {};
    }
    Finished finishMeasurement(double motorSpeed) override
    {
        if (!failWith.isEmpty())
            return {.notes = {}, .stored = Failure{failWith}};
        ++current().finished;
        current().motorSpeed = motorSpeed;
        return {.notes = finishNotes, .stored = {}};
    }
    Result<void> appendMeasurement() override { measurements.push_back({}); return {}; }
    Result<void> deleteMeasurement() override
    {
        measurements.pop_back();
        return {};
    }
    Result<void> deleteMeasurementBack(int back) override
    {
        measurements.erase(measurements.end() - 1 - back);
        return {};
    }
    Result<void> switchChanged(double, double) override
    {
        ++current().switchRows;
        return {};
    }
    bool firstFrameOk(const RunPoints &) override { return frameOk; }
    Result<void> settled() override
    {
        marked = false;
        return {};
    }
    QString describeStored() override { return QStringLiteral("%1 stored").arg(points()); }
};

class FakePanel : public RunPanel
{
public:
    QList<TextSlot> statuses;
    QStringList suffixes;
    QList<std::optional<TextSlot>> messageSlots;
    QStringList messages;
    RunStopMarks marks;
    int asked = 0;
    bool answer = true;

    QStringList events;          // "stopped" (the run's end status) and "message", in order

    void status(TextSlot slot, RunColour, const QString &suffix) override
    {
        if (slot == TextSlot::MeasurementFinished && !suffix.isEmpty())
            events << QStringLiteral("stopped");
        if (statuses.isEmpty() || statuses.back() != slot)
            statuses << slot;
        if (!suffix.isEmpty())
            suffixes << suffix;
    }
    void clearValues() override {}
    void values(const RunValues &) override {}
    void cycle(long long, long long) override {}
    void stopMarks(const RunStopMarks &m) override { marks = m; }
    void message(std::optional<TextSlot> slot, const QString &detail) override
    {
        events << QStringLiteral("message");
        messageSlots << slot;
        messages << detail;
    }
    bool askYesNo(TextSlot) override { ++asked; return answer; }
};

class FakeView : public RunView
{
public:
    int points[3] = {0, 0, 0};
    int started = 0;
    int finished = 0;
    std::vector<double> peaks;   // each new highest point above the plan's upper limit
    void runStarted() override { ++started; }
    void pointAdded(int curve, double, double) override { ++points[curve == 2 ? 2 : 1]; }
    void peakAboveLimit(double y) override { peaks.push_back(y); }
    void statusChanged(TextSlot, RunColour) override {}
    void runFinished() override { ++finished; }
};

// One engine on fakes. run() steps it with msPerStep of simulated time between passes.
struct RunBench
{
    FakeInstruments instruments;
    FakeMotor motor;
    FakeRotaryDrive rotary;
    FakeClock clock;
    FakeStore store;
    FakePanel panel;
    FakeView view;
    OverloadCheck overload;
    SpeedCheck speed{[this] { return clock.now / 1000.0; }};
    RunEngine engine{{instruments, motor, rotary, clock, store, panel, overload, speed, &view}};

    RunBench() { store.cycleNow = [this] { return engine.cycleNo(); }; }

    // Steps until the run ends or maxSteps passes were made; returns the passes made.
    long long run(long long maxSteps = 100000, std::uint32_t msPerStep = 10)
    {
        long long n = 0;
        while (!engine.finished() && n < maxSteps) {
            engine.step();
            clock.now += msPerStep;
            ++n;
        }
        return n;
    }
};

// A plan that records from the first reading and stops only where a test says.
inline RunSettings openPlan()
{
    RunSettings s;
    s.KraftModus = RunMode::km6NoDrive;
    s.StartKraft = -1e9;
    s.StopKraft = 1e9;
    s.StopZeit = 1e6;
    s.StartWeg = -1e9;
    s.StopWeg = 1e9;
    s.MaxWerte = -1;
    s.X1kanalCode = XSource::ChannelASecond;
    s.Step = 10.0;
    s.Speed = 50;
    s.MessTakt = 20;
    return s;
}
