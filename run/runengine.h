// The run: from START to stored curve sets, cycle after cycle, as a state machine. One step()
// is one pass of the acquisition loop; the owner calls it again when nextPassMs() says (at
// once while acquiring, at the deadline of a wait, a poll period while watching the start
// switch), until finished(). Stop, Esc and the hard stop may arrive at any time, also from
// inside a driver wait during a step: they set flags at once and the engine acts on them
// when the step returns. A Stop given on the motor from outside the run ends the run alike.
#pragma once

#include "result.h"
#include "runmode.h"
#include "runpanel.h"
#include "runpoints.h"
#include "runsettings.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class OverloadCheck;
class RunClock;
class RunInstruments;
class RunMotor;
class RunRotaryDrive;
class RunStore;
class RunView;
class SpeedCheck;
struct RunReading;

class RunEngine
{
public:
    enum class State { Idle, WaitStartSwitch, Acquire, Waiting, Closed };

    // How often a run watching the start switch reads the motor inputs.
    static constexpr int SwitchPollMs = 20;
    // Longest time recorded points wait before they are stored.
    static constexpr int RecordIntervalMs = 500;

    struct Devices {
        RunInstruments &instruments;
        RunMotor &motor;
        RunRotaryDrive &rotary;
        RunClock &clock;
        RunStore &store;
        RunPanel &panel;
        OverloadCheck &overload;     // shared with the device set-up window's value loop
        SpeedCheck &speed;           // the speed of the motor's move, on the run's clock
        RunView *view = nullptr;     // the live chart, optional
    };

    explicit RunEngine(Devices devices);
    ~RunEngine();

    // Begins a run with `settings`; opens channels and moves on to the first curve set. A
    // channel that does not open ends the run at once with its message and no motion.
    void start(const RunSettings &settings);
    // One pass. Does nothing once finished().
    void step();
    bool finished() const { return m_state == State::Closed; }
    State state() const { return m_state; }
    // Milliseconds until the next pass is due: 0 while acquiring, the time left of a wait,
    // the switch poll period while waiting for the start switch; -1 when no pass is due.
    int nextPassMs() const;

    // Stop button and Esc. The first one ends the run: the motor gets its stop command and
    // nothing else, the points so far are kept without the last one.
    void stop();
    // The hard stop: motor stop, nothing of the current curve set is stored.
    void hardStop();

    // The live chart of the next runs (may be null).
    void setView(RunView *view) { m_dev.view = view; }

    // Results for the caller.
    bool finishPending() const { return m_finishPending; }
    // The run ended with its last measurement kept and finished (false when it was dropped).
    bool lastMeasurementFinished() const { return m_lastFinished; }
    int lastMotorPlanCode() const { return m_lastMotorPlanCode; }
    const RunPoints &points() const { return *m_points; }
    long long cycleNo() const { return m_cycleNo; }
    std::optional<TextSlot> statusSlot() const { return m_statusSlot; }

private:
    enum class StopKind { None, User, Hard };
    enum class Then { ReturnPause, ReturnCurve, NextCycle };

    // What belongs to one curve set and starts afresh with each (StartMessung).
    struct CurveSet {
        int curveNo = 1;                 // 1 forward, 2 return
        double reversalRef = 0.0;
        bool reversalRefTaken = false;   // a step has set the reference
        bool returnCurveStarted = false;
        int returnSlotOffset = 0;        // 1 when the reversal test started the return curve
        bool recording = false;          // the start criteria were met
        bool notestActive = false;
        double microPos = 0.0;
        bool microTravelDone = false;
        double microStartRef = 0.0;
        int equalYCount = 0;
        QString switchState = QStringLiteral("7");
    };

    // Preparation and the start of a curve set.
    Result<void> preparePoints();
    // A run the store cannot take: `text` is told, nothing has moved, the run closes.
    void refuse(const QString &text);
    void beforeStart();
    void nullen(bool betweenCycles);
    bool initMesssystem();
    void startMessung();
    void arm();
    bool prepareDevice();
    void motion();
    bool getReferenzNull();
    bool getReferenzNullY();
    void setStartTime();
    void setRelativZeroX(double &x) const;
    bool startCriteriaMet(double y, double x, double y2) const;

    // The acquisition step.
    void microStep();
    void getValue();
    bool readChannel(int channel, RunReading &reading);
    double xOf(const RunReading &a, const RunReading &b);
    double storedX(double x, bool forSwitch) const;
    void writeVal(double y, double x, double y2);
    void testInflex(double y, double x);
    void switchContacts(double y, double x);
    void checkSpeed(const RunReading &a);
    void showValues(double y, double x, double y2);

    // Storing while recording.
    void recordDue();
    bool recordNow();
    bool settleCurveSet();
    void storageLost(const QString &error);
    // True when `result` is a success; otherwise the storage is lost (told once).
    template <typename T>
    bool storedOrLost(const Result<T> &result);

    // The end of a curve, cycles and the end of the run.
    bool endTest(double y, double x, double y2);
    bool stopCriterionMet(double y, double x, double y2) const;
    void endOfCurve(double y, double x, double y2);
    bool testOverLoad(double y);
    void beginReturnCurve();
    void continueReturnCurve();
    void gotoReferenzPosition();
    void nextCycle();
    void startNextCycle();
    void runEnd();
    void close();
    // The closing run's measurement: removed when too short to keep, else finished when due.
    void settleMeasurement();
    void finishMeasurement();
    void markStop(double y, double x);
    void waitAfterTest(int seconds, Then then);
    void waitFor(std::uint32_t ms, Then then);
    void afterWait(Then then);
    void deviceLost(int channel, const RunReading &reading);
    void stopFor(StopKind kind);
    void handleStop(StopKind kind);
    bool motorStoppedOutside() const;

    // A message for the user: inside a step it waits until the step is over.
    void tell(std::optional<TextSlot> text, const QString &detail);
    void setStatus(TextSlot slot, RunColour colour, const QString &suffix = {});
    void setCancel1(bool on);
    void setCancel2(bool on);
    bool motorFree() const;      // the motor option is on and the driver neither aborted nor stopped
    void sendStartAndSettle();   // the motor's start command, then two waits for standstill
    std::int64_t elapsedSince(std::uint32_t tick) const;
    bool reversed() const { return m_set.StartWeg >= m_set.StopWeg; }
    RunMode mode() const { return m_set.KraftModus; }
    int direction() const { return m_set.MotorDirection * m_messDirection; }

    Devices m_dev;
    RunSettings m_set;
    std::unique_ptr<RunPoints> m_points;
    State m_state = State::Idle;
    bool m_inStep = false;
    StopKind m_pendingStop = StopKind::None;
    struct Told {
        std::optional<TextSlot> text;
        QString detail;
    };
    std::vector<Told> m_told;     // messages of the step in progress

    // Waits between curves and cycles.
    std::uint32_t m_waitStart = 0;
    std::uint32_t m_waitMs = 0;
    Then m_then = Then::NextCycle;

    // Run state.
    CurveSet m_curve;
    long long m_pointNo = 1;
    std::int64_t m_elapsedMs = 0;
    std::uint32_t m_startTick = 0;
    int m_curveCount = 1;
    double m_stopForce = 0.0;
    double m_stopTimeMs = 0.0;
    double m_stopDistance = 0.0;
    double m_startDistance = 0.0;
    double m_startForce = 0.0;
    double m_ch2StartLimit = 0.0;
    double m_ch2StopLimit = 10000.0;
    long long m_maxPoints = 0;
    long long m_cycleNo = 1;
    long long m_cycleCount = 1;
    long long m_keepEveryNth = 1;
    int m_keepFirstLastCount = 1;
    int m_messDirection = 1;
    int m_startSwitchCode = 7;
    int m_stopSwitchCode = 7;
    double m_xZeroRef = 0.0;
    double m_yZeroRef = 0.0;
    bool m_runAborted = false;
    bool m_userStopped = false;  // Stop, Esc, hard stop or a lost device: only stop commands now
    bool m_storageLost = false;  // the store failed: nothing more is written by this run
    bool m_storageTold = false;  // a message of this run told a failure of its store
    double m_peakAboveLimit = -1000.0;   // highest forward Y above the plan's upper limit
    bool m_finishPending = false;
    bool m_lastFinished = false;
    bool m_curveSetStored = false; // the finished cycle is pasted; the next has not begun
    int m_measurementsAtStart = 0;
    bool m_cancel1 = false;
    bool m_cancel2 = false;
    double m_motorPosMm = 0.0;
    int m_lastMotorPlanCode = -1;
    std::uint32_t m_lastRecord = 0;
    std::optional<TextSlot> m_statusSlot;
    RunStopMarks m_marks;
    QString m_lostDetail;        // which device on which port failed, for the status line
};
