// The run engine. States and their transitions:
//
//   Idle --start()--> [store takes the run, channels open?] --no--> Closed (message, no motion)
//                          | yes: startMessung()
//                          v
//   WaitStartSwitch --start code on the inputs--> arm() --> Acquire
//   Acquire --endTest() stops a curve--> endOfCurve():
//        automatic return curve (modes 3..5) --> Waiting(1000 ms, then Int4 s) --> Acquire
//        further cycle --> Waiting(Int3 s) --> startMessung()
//        last cycle / aborted --> runEnd() --> Closed
//   Stop/Esc/lost device/motor stopped from outside in any live state --> runEnd() (aborted) --> Closed
//   the store failing --> runEnd() without writing more --> Closed, the measurement left as stored
//   hard stop --> Closed without storing the curve set
//
// While recording, the points written since the last store go to the store at least every
// RecordIntervalMs, before every wait and before the way back. Closed settles the
// measurement: fewer than two points deletes it, else a pending finish runs; then the store
// forgets the run. Every write of the store reports its outcome; after a store failure
// (told once) nothing is written: the next start finishes or removes the measurement.
#include "runengine.h"

#include "devicefacts.h"
#include "messages.h"
#include "overloadcheck.h"
#include "runclock.h"
#include "runinstruments.h"
#include "runmotor.h"
#include "runrotarydrive.h"
#include "runstore.h"
#include "runview.h"
#include "speedcheck.h"
#include "textslots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

using Option = PlanOptions::Option;

// Reversal reference that a reversed plan gives each new curve set in place of 0. testInflex and
// the standstill test ignore any reference until reversalRefTaken is set.
constexpr double ReversedStartRef = 11110.0;
// testInflex counts consecutive equal Y readings. The eleventh equal reading in a row sets the
// stop time to 0, so the next stop test ends the curve on time.
constexpr int StandstillRepeats = 10;
// Used by start() when the plan's micro-step is zero, negative, infinite or NaN.
constexpr double DefaultMicroStepMm = 0.005;

// X cut toward zero to three decimals, as the start and stop tests compare it.
double cut3(double x) { return std::trunc(x * 1000.0) / 1000.0; }

// Maps a raw value by the plan's conversion option. Absolute turns -2.5 into 2.5, and Inverse
// turns 2.5 into -2.5. Normal, or any code that matches no case, returns the value unchanged.
double converted(double v, int conversion)
{
    switch (PlanOptions::Conversion(conversion)) {
    case PlanOptions::Conversion::Absolute: return std::fabs(v);
    case PlanOptions::Conversion::Inverse: return -v;
    case PlanOptions::Conversion::Normal: break;
    }
    return v;
}

// Switch-input code of a pair of contacts: 7 - 2*S1 - S2 (0 open, 1 closed).
int switchCode(int s1, int s2) { return 7 - 2 * s1 - s2; }

}

// The point buffer is allocated once here; start() resets it in place for each run.
RunEngine::RunEngine(Devices devices)
    : m_dev(devices), m_points(std::make_unique<RunPoints>())
{
}

RunEngine::~RunEngine() = default;

void RunEngine::start(const RunSettings &settings)
{
    Q_ASSERT(m_state == State::Idle || m_state == State::Closed);
    m_set = settings;
    // A micro-step that is no positive number would never travel the step.
    if (!(std::isfinite(m_set.MicroStepMM) && m_set.MicroStepMM > 0.0))
        m_set.MicroStepMM = DefaultMicroStepMm;
    *m_points = RunPoints{};
    // Per-run flags are reset so that a previous run's stop, store failure or pending finish does
    // not carry over into this one.
    m_pendingStop = StopKind::None;
    m_userStopped = false;
    m_storageLost = false;
    m_storageTold = false;
    m_finishPending = false;
    m_lastFinished = false;
    m_marks = {};
    m_lostDetail.clear();
    m_cancel1 = m_cancel2 = false;
    // The store's measurement count at start lets nextCycle tell how many measurements this run
    // has added when it trims with SaveEachLast.
    m_measurementsAtStart = m_dev.store.measurementCount();
    // arm() zeroes the motor only when the plan code differs from this one, so repeated runs of
    // the same step-per-cycle plan skip the zeroing.
    m_lastMotorPlanCode = settings.LastMotorPlanCode;
    m_messDirection = settings.MessRichtung;
    // Baseline for recordDue's RecordIntervalMs interval.
    m_lastRecord = m_dev.clock.nowMs();
    m_state = State::Acquire;     // live from here: Stop is honoured
    if (m_dev.view)
        m_dev.view->runStarted();

    // The store is ready before any device is touched: a run it cannot take moves nothing.
    if (const Result<void> begun = m_dev.store.begin(); !begun) {
        // refuse() shows the store's reason and closes; close() then settles whatever the store
        // already holds.
        refuse(begun.error());
        return;
    }
    // A failed load or delete of points refuses the run before any device is touched.
    if (const Result<void> ready = preparePoints(); !ready) {
        refuse(msgText(Msg::RunNotStarted).arg(ready.error()));
        return;
    }
    // Resets per-curve values and copies the plan's start and stop thresholds into their working
    // copies.
    nullen(false);
    setStatus(TextSlot::Connecting, RunColour::Neutral);
    m_dev.overload.GetKraftMAx();
    if (m_set.MotorConnected) {
        // If the motor cannot connect, the run counts as user-stopped. That keeps
        // motorStoppedOutside from firing and keeps runEnd from sending device commands.
        if (!m_dev.motor.connect()) {
            m_userStopped = true;
            close();
            return;
        }
        // Clears an abort flag left by an earlier stop. Without this, motorFree() would stay false
        // and no motion command would go out.
        m_dev.motor.setAborted(false);
    }
    // initMesssystem has already closed the run when it returns false.
    if (!initMesssystem())
        return;
    beforeStart();
    // Number of curves per curve set. Only a value above 1 lets endOfCurve begin a return curve.
    m_curveCount = m_set.Reihen;
    startMessung();
}

// Sets the cycle bookkeeping for the whole run. Without SaveEachLast, an Int2 of -3 keeps cycle 1
// and every third cycle. With SaveEachLast, every cycle is stored and nextCycle trims back to Int2
// (at least 1) measurements.
void RunEngine::beforeStart()
{
    if (m_set.on(Option::SaveEachLast)) {
        m_keepEveryNth = 1;
        m_keepFirstLastCount = std::max(1, m_set.Int2);
    } else {
        // A keep divisor of 0 keeps every cycle; the sign does not matter.
        m_keepEveryNth = m_set.Int2 == 0 ? 1 : std::llabs(m_set.Int2);
    }
    m_cycleNo = 1;
    // The cycle count is Num3 rounded, and at least 1. For example, 2.6 gives 3 cycles, while 0 or
    // a negative value gives 1.
    m_cycleCount = std::max<long long>(1, std::llround(m_set.Num3));
    m_dev.panel.cycle(m_cycleNo, m_cycleCount);
    setStatus(TextSlot::CheckInstrument, RunColour::Neutral);
    if (m_set.on(Option::SchalterTesten)) {
        // For example, StartS1 closed and StartS2 open give 7 - 2 - 0 = 5. The code is compared as
        // decimal text with the motor's input reply.
        m_startSwitchCode = switchCode(m_set.option(Option::StartS1), m_set.option(Option::StartS2));
        m_stopSwitchCode = switchCode(m_set.option(Option::StopS1), m_set.option(Option::StopS2));
    }
    m_runAborted = false;
}

// Without ContinueSeries, the stored points are deleted and that result is returned. With it, the
// stored points are loaded, the count is clamped to the buffer, and numbering continues after
// them: 40 stored points make the next point number 41. A failed load is still returned after the
// clamp.
Result<void> RunEngine::preparePoints()
{
    if (!m_set.ContinueSeries)
        return m_dev.store.deletePoints();
    // The new points follow the stored ones, which stay stored.
    const Result<void> loaded = m_dev.store.loadPoints(*m_points);
    m_points->count = std::min(m_points->count, RunPoints::Capacity);
    m_pointNo = m_points->count + 1;
    return loaded;
}

void RunEngine::refuse(const QString &text)
{
    // Setting m_storageTold means a later storageLost does not show a second message for the same
    // refusal.
    tell({}, text);
    m_storageTold = true;
    m_userStopped = true;    // nothing moved; nothing but stops may follow
    close();
}

// Called at the start of the run and before each further cycle. It returns every value that a
// curve may have changed to the plan's setting.
void RunEngine::nullen(bool betweenCycles)
{
    // Starts far below any expected reading, so writeVal reports the first Y above ActiveLimitU as
    // a new peak.
    m_peakAboveLimit = -1000.0;
    m_runAborted = false;
    m_yZeroRef = 0.0;
    m_elapsedMs = 0;
    m_dev.speed.reset(m_set.MotorConnected);
    // Step-per-cycle runs collect one point per cycle into one curve: keep counting.
    const bool keepPoints = m_set.ContinueSeries || (betweenCycles && runmode::stepPerCycle(mode()));
    // When points are not kept, numbering restarts at 1. The change marks are cleared so recordDue
    // does not send old slots again.
    if (!keepPoints) {
        m_pointNo = 1;
        m_points->count = 0;
        m_points->clearChanges();
    }
    m_dev.panel.clearValues();
    // Working copies of the plan's stop values, because a run changes them. beginReturnCurve
    // widens the force and distance, the rotary branch of getValue divides the force, testInflex
    // sets the point limit, and the standstill test zeroes the time. For example, a StopZeit of
    // 2.5 s becomes 2500 ms.
    m_stopForce = m_set.StopKraft;
    m_stopTimeMs = m_set.StopZeit * 1000.0;
    m_stopDistance = m_set.StopWeg;
    m_maxPoints = m_set.MaxWerte;
    m_startDistance = m_set.StartWeg;
    m_startForce = m_set.StartKraft;
    // With channel 2 in use the plan's thresholds hold; unset ones never start or stop a curve.
    m_ch2StartLimit = m_set.UseCom2 ? m_set.Y2Start : 0.0;
    // For example, without channel 2 the start limit is 0, which |y2| always meets, and the stop
    // limit is 10000.
    m_ch2StopLimit = (m_set.UseCom2 && m_set.Y2Stop != 0.0) ? m_set.Y2Stop : 10000.0;
}

// Opens channel A, then channel B only when channel 2 is in use. On a failure it shows any error
// text, clears the pending finish so close() does not finish the measurement, cancels and closes,
// and returns false so start() goes no further.
bool RunEngine::initMesssystem()
{
    for (int channel : {ChannelA, ChannelB}) {
        if (channel == ChannelB && !m_set.UseCom2)
            break;
        if (const Result<void> opened = m_dev.instruments.open(channel); !opened) {
            if (!opened.error().isEmpty())
                tell({}, opened.error());
            m_finishPending = false;
            m_userStopped = true;    // nothing moved; nothing but stops may follow
            setCancel1(true);
            close();
            return false;
        }
    }
    return true;
}

// Starts one curve set: it clears the X reference and the curve state, and marks the set as not
// yet stored so that runEnd stores it.
void RunEngine::startMessung()
{
    m_xZeroRef = 0.0;
    m_curveSetStored = false;
    m_curve = CurveSet{};
    // A false result means a channel read failed and deviceLost has already handed on the stop.
    if (m_set.on(Option::WegNullen) && !getReferenzNull())
        return;
    m_curve.reversalRef = reversed() ? ReversedStartRef : 0.0;
    // The micro position starts one step below 0, so the first microStep pass brings it to 0
    // without moving the motor.
    m_curve.microPos = -m_set.MicroStepMM;
    // The start switch is only watched with a motor. step() polls the inputs every SwitchPollMs
    // and calls arm() once the start code appears.
    if (m_set.MotorConnected && m_set.on(Option::SchalterTesten)) {
        setStatus(TextSlot::WaitingForStartSwitch, RunColour::Red);
        m_state = State::WaitStartSwitch;
        return;
    }
    arm();
}

// Moves the motor and prepares the device for a curve, then waits for the start criteria in
// Acquire. Both motion and prepareDevice can end the run, so each is followed by a check.
void RunEngine::arm()
{
    if (m_cycleNo == 1 && m_set.MotorConnected) {
        m_messDirection = m_set.MessRichtung;
        // Zeroes the motor only on the first cycle of a step-per-cycle plan that differs from the
        // previous plan. The plan code is remembered so the same plan skips the zeroing next time.
        if (runmode::stepPerCycle(mode()) && m_set.Code != m_lastMotorPlanCode && motorFree()) {
            m_dev.motor.setSpeed(m_set.Num4);
            if (motorFree())
                m_dev.motor.zero();
            m_lastMotorPlanCode = m_set.Code;
        }
    }
    if (m_set.MotorConnected)
        motion();
    // motion() may have stopped the run through a failed reference read. A closed run must not be
    // prepared again.
    if (m_state != State::Acquire && m_state != State::WaitStartSwitch)
        return;
    // Notest starts recording at once, without start criteria. stopCriterionMet then ends the
    // curve only on m_cancel1.
    m_curve.notestActive = m_set.on(Option::Notest);
    if (m_curve.notestActive) {
        m_curve.recording = true;
        setStartTime();
    }
    // A false result means prepareDevice has already closed the run.
    if (!prepareDevice())
        return;
    setStatus(TextSlot::WaitingForStart, RunColour::Yellow);
    // Elapsed time counts from here, after device preparation, also for Notest runs.
    setStartTime();
    m_state = State::Acquire;
}

// Runs the motor part of a curve per mode. Each command is guarded by motorFree(), so a Stop
// arriving between commands keeps the later ones from going out. The travel is direction times
// Step: direction -1 and Step 20 give -20.
void RunEngine::motion()
{
    RunMotor &motor = m_dev.motor;
    const double travel = direction() * m_set.Step;
    // The move is started without waiting, so readings are taken while the motor travels.
    if (runmode::drivesOnce(mode())) {
        if (motorFree()) motor.setSpeed(m_set.Speed);
        if (motorFree()) motor.setAccel(m_set.MessTakt);
        if (m_set.on(Option::WegNullen) && motorFree()) motor.zero();
        if (motorFree()) motor.goRelNoWait(travel);
    } else if (runmode::microsteps(mode())) {
        if (motorFree()) motor.setSpeed(1);
        if (m_startDistance > m_stopDistance) {
            getReferenzNull();
            m_curve.microStartRef = m_xZeroRef;
            m_xZeroRef = 0.0;
        }
    } else if (runmode::stepPerCycle(mode())) {
        if (motorFree()) motor.goRel(travel);
        if (motorFree()) motor.afterMove();
        if (motorFree()) motor.afterMove();
    }
}

// Sends the per-curve setup to the device type of channel A. It returns false only after it has
// closed the run itself. When channel A is cancelled, nothing is sent and it returns true.
bool RunEngine::prepareDevice()
{
    if (m_cancel1)
        return true;
    RunInstruments &in = m_dev.instruments;
    switch (DeviceFacts::of(m_set.CodeGeraet).preparation) {
    case RunPreparation::RotaryDrive: {
        RunRotaryDrive &drive = m_dev.rotary;
        drive.sendReadLine(QStringLiteral("v%1").arg(m_set.Speed));
        // The second command is sent only on the first cycle, in the km1Drive mode or with
        // AutoZeroBack.
        if (m_cycleNo == 1 && (mode() == RunMode::km1Drive || m_set.on(Option::AutoZeroBack)))
            drive.sendReadLine(QStringLiteral("a%1").arg(m_set.MessTakt));
        if (!m_set.on(Option::AutoZeroBack))
            in.tare(ChannelA);
        m_messDirection = m_set.MessRichtung;
        if (!getReferenzNull() || !getReferenzNullY())
            return false;
        // A force reference already at or beyond the stop force would stop the curve at once. For
        // example, a reference of 52 with a stop force of 50 gives the message and closes the run.
        if (std::fabs(m_yZeroRef) >= std::fabs(m_stopForce)) {
            tell(TextSlot::ForceAtStopBeforeStart, {});
            setCancel1(true);
            close();
            return false;
        }
        if (!m_set.on(Option::ResetKraft))
            m_yZeroRef = 0.0;
        // Drive limits are written once, on the first cycle, scaled to the drive's decimals. For
        // example, decimals 1, limit 100.0 and stop force 50 give full = 1000 and lim = 500. The
        // measuring side, left when the direction is -1, gets lim; the other side gets full, or
        // lim with KraftFor2.
        if (m_set.MotorCapType == 2) {
            in.flushInput(ChannelA);
            if (m_cycleNo == 1) {
                if (const auto limits = drive.limits()) {
                    const double scale = std::pow(10.0, limits->decimals);
                    const double full = std::round(limits->limit * scale);
                    const double lim = std::min(std::round(m_stopForce * scale), full);
                    const double other = m_set.on(Option::KraftFor2) ? lim : full;
                    const bool left = m_messDirection == -1;
                    drive.setLimits(left ? QStringLiteral("L") : QStringLiteral("R"), lim);
                    drive.setLimits(left ? QStringLiteral("R") : QStringLiteral("L"), other);
                }
            }
            drive.setLimitsMode(5);
        }
        // Overrides the reversed start reference: the rotary branch of getValue sets the reference
        // from X on every pass.
        m_curve.reversalRef = 0.0;
        drive.go(m_messDirection * m_set.Step);
        in.resumeListening(ChannelA);
        break;
    }
    case RunPreparation::PeakAmplifier:
        in.setModeMax(ChannelA, m_set.on(Option::MaxOnOff));
        in.writeSensor(ChannelA);
        // The second channel is set up only when its device is also a peak amplifier.
        if (m_set.UseCom2 && DeviceFacts::of(m_set.CodeGeraet2).preparation == RunPreparation::PeakAmplifier) {
            in.writeSensor(ChannelB);
            if (m_set.on(Option::ResetKraft2))
                in.tare(ChannelB);
            in.setModeMax(ChannelB, m_set.on(Option::Max2OnOff));
        }
        break;
    case RunPreparation::CountingGauge:
        // A counting gauge is asked for as many values as the plan's maximum point count.
        in.askForValues(m_set.MaxWerte);
        break;
    case RunPreparation::TareFirst:
        if (m_set.on(Option::ResetKraft) && !m_cancel1)
            in.tare(ChannelA);
        break;
    case RunPreparation::None:
        break;
    }
    return true;
}

// Takes the X zero reference from whichever source the plan uses as X. For a rotary drive it is
// counts per degree, so 3600 counts at 10 counts per degree give 360; an unreadable position or a
// factor of 0 leaves 0. It returns false only when a channel read fails.
bool RunEngine::getReferenzNull()
{
    m_xZeroRef = 0.0;
    if (m_cancel1)
        return true;
    if (DeviceFacts::of(m_set.CodeGeraet).drivesRotary()) {
        if (const auto read = m_dev.rotary.position(); read && m_set.CountsPerDegree != 0.0)
            m_xZeroRef = read->counts / m_set.CountsPerDegree;
        return true;
    }
    // With motor-position X, channel A is not read here. Channel B is read whenever it is in use,
    // even when X does not come from it.
    if (!m_set.useMotorPos) {
        RunReading a;
        if (!readChannel(ChannelA, a))
            return false;
        if (m_set.X1kanalCode == XSource::ChannelAMain) m_xZeroRef = a.main;
        if (m_set.X1kanalCode == XSource::ChannelASecond) m_xZeroRef = a.second;
    }
    if (m_set.UseCom2 && !m_cancel2) {
        RunReading b;
        if (!readChannel(ChannelB, b))
            return false;
        if (m_set.X1kanalCode == XSource::ChannelBMain) m_xZeroRef = b.main;
        if (m_set.X1kanalCode == XSource::ChannelBSecond) m_xZeroRef = b.second;
    }
    return true;
}

// The force reference comes from the rotary drive's position reply, and stays 0 when there is no
// reply. This method always returns true.
bool RunEngine::getReferenzNullY()
{
    m_yZeroRef = 0.0;
    if (m_cancel1)
        return true;
    if (const auto read = m_dev.rotary.position())
        m_yZeroRef = read->force;
    return true;
}

void RunEngine::setStartTime()
{
    m_startTick = m_dev.clock.nowMs();
    m_elapsedMs = 0;
}

// Makes X relative per mode. Sources that keep their zero are left as read. Zeroing modes subtract
// the reference under WegNullen, so 12.3 with a reference of 2.3 gives 10.0. Microstep modes
// replace X with the computed micro position, counted down from the start reference when the run
// goes downward.
void RunEngine::setRelativZeroX(double &x) const
{
    if (xsource::keepsZero(m_set.X1kanalCode))
        return;
    if (runmode::zeroesX(mode())) {
        if (m_set.on(Option::WegNullen))
            x -= m_xZeroRef;
    } else if (runmode::microsteps(mode())) {
        x = m_startDistance > m_stopDistance ? m_curve.microStartRef - m_curve.microPos : m_curve.microPos;
    }
}

bool RunEngine::startCriteriaMet(double y, double x, double y2) const
{
    // The start force is compared as the plan holds it: a negative one always holds.
    const double xCut = cut3(x);
    // Every condition must hold. The distance uses X cut toward zero to three decimals, so 1.9999
    // against a StartWeg of 2 does not start. A negative MinWerte disables the count condition.
    return std::fabs(y) >= m_startForce
        && m_elapsedMs >= m_set.StartZeit * 1000.0
        && (reversed() ? xCut <= m_startDistance : xCut >= m_startDistance)
        && (m_set.MinWerte < 0 || m_pointNo >= m_set.MinWerte)
        && std::fabs(y2) >= m_ch2StartLimit;
}

// One pass of the run loop; nextPassMs tells the caller when the next pass is due. While m_inStep
// is set, stops and messages are queued and handled only at the end of the pass.
void RunEngine::step()
{
    if (m_state == State::Idle || m_state == State::Closed)
        return;
    m_inStep = true;
    // A motor stopped or aborted from outside becomes a pending user stop, handled after the state
    // work.
    if (motorStoppedOutside()) {
        m_pendingStop = StopKind::User;
    } else {
        switch (m_state) {
        case State::WaitStartSwitch:
            if (m_cancel1 || m_runAborted) {
                runEnd();
            } else if (m_dev.motor.readInputs() == QString::number(m_startSwitchCode)) {
                m_state = State::Acquire;
                arm();
            }
            break;
        case State::Acquire:
            if (m_cancel1) {
                // Every stop of a curve goes through endTest; a cancelled loop with none ends the run.
                m_runAborted = true;
                runEnd();
                break;
            }
            if (runmode::microsteps(mode()))
                microStep();
            // microStep may have ended the curve and left Acquire, so no reading follows.
            if (m_state == State::Acquire) {
                m_elapsedMs = elapsedSince(m_startTick);
                getValue();
            }
            // getValue may have ended the curve, started a wait or closed the run; recordDue
            // applies only while acquiring.
            if (m_state == State::Acquire)
                recordDue();
            break;
        case State::Waiting:
            // The wait ends only once strictly more than m_waitMs have passed.
            if (elapsedSince(m_waitStart) > std::int64_t(m_waitMs))
                afterWait(m_then);
            break;
        case State::Idle:
        case State::Closed:
            break;
        }
    }
    m_inStep = false;
    // The pending stop is cleared before it is handled, so a stop raised while handling it is not
    // lost to this reset.
    if (m_pendingStop != StopKind::None) {
        const StopKind kind = m_pendingStop;
        m_pendingStop = StopKind::None;
        handleStop(kind);
    }
    // Told once the step's exchanges are over and a stop has gone out.
    for (const Told &told : std::exchange(m_told, {}))
        m_dev.panel.message(told.text, told.detail);
}

// Inside a pass, a message is queued and shown after the pass's stop; outside a pass it is shown
// at once.
void RunEngine::tell(std::optional<TextSlot> text, const QString &detail)
{
    if (m_inStep)
        m_told.push_back({text, detail});
    else
        m_dev.panel.message(text, detail);
}

// Returns 0 for another pass at once and -1 when no further pass is wanted. For example, a 1000 ms
// wait with 400 ms gone returns 601, so that the next pass sees more than 1000 ms.
int RunEngine::nextPassMs() const
{
    switch (m_state) {
    case State::Acquire:
        return 0;
    case State::WaitStartSwitch:
        return SwitchPollMs;
    case State::Waiting: {
        // The wait is over once more than m_waitMs have passed.
        const std::int64_t left = std::int64_t(m_waitMs) + 1 - elapsedSince(m_waitStart);
        return int(std::clamp<std::int64_t>(left, 0, std::numeric_limits<int>::max()));
    }
    case State::Idle:
    case State::Closed:
        break;
    }
    return -1;
}

// Moves the micro position by one step per pass. Going forward, it adds steps until it reaches
// Step; the tolerance s*1e-6 absorbs rounding in the sum, for example 200 steps of 0.005 toward
// 1.0. On the last curve of a set, reaching Step cancels the channel and ends the curve through
// endTest. After the travel, the position counts back down.
void RunEngine::microStep()
{
    const double s = m_set.MicroStepMM;
    if (!m_curve.microTravelDone) {
        if (m_curve.microPos > 0.0 && motorFree())
            m_dev.motor.microstep(direction() * s);
        m_curve.microPos += s;
        if (m_curve.microPos >= m_set.Step - s * 1e-6) {
            m_curve.microTravelDone = true;
            if (m_curveCount == m_curve.curveNo) {
                setCancel1(true);
                endTest(0.0, 0.0, 0.0);
            }
        }
    } else if (m_pointNo != 1) {
        m_curve.microPos -= s;
        if (motorFree())
            m_dev.motor.microstep(-direction() * s);
    }
}

// A failed read calls deviceLost, which shows the device and port and stops the run. Callers
// return at once on false.
bool RunEngine::readChannel(int channel, RunReading &reading)
{
    reading = m_dev.instruments.read(channel);
    if (reading.ok)
        return true;
    deviceLost(channel, reading);
    return false;
}

// Returns X from the plan's source. A motor-position read happens only when the motor is free and
// the mode reads positions; otherwise the last position stands, and an aborted motor gives 0. The
// StopWatch source returns 0 here, since storedX takes time from the axis type.
double RunEngine::xOf(const RunReading &a, const RunReading &b)
{
    switch (m_set.X1kanalCode) {
    case XSource::ChannelAMain: return a.main;
    case XSource::ChannelASecond: return a.second;
    case XSource::ChannelBMain: return b.main;
    case XSource::ChannelBSecond: return b.second;
    case XSource::PointNumber: return double(m_pointNo);
    case XSource::MotorPosition:
        if (motorFree() && m_set.useMotorPos && runmode::readsMotorPosition(mode())) {
            if (const Result<double> read = m_dev.motor.position())
                m_motorPosMm = read.value();
        }
        return m_dev.motor.aborted() ? 0.0 : m_motorPosMm;
    case XSource::StopWatch:
        break;
    }
    return 0.0;
}

// The main path of each pass: read the channels, calibrate, convert, make X relative, test the
// start, write the point, watch speed and switches, test the stop, and update the reversal
// reference. Every early return drops the pass without a point.
void RunEngine::getValue()
{
    RunReading a, b;
    double y2 = 0.0;
    if (!m_cancel1 && !readChannel(ChannelA, a))
        return;
    if (m_set.UseCom2 && !m_cancel2) {
        if (!readChannel(ChannelB, b))
            return;
        if (DeviceFacts::of(m_set.CodeGeraet2).calibrated) {
            // A calibrated value whose magnitude stays under 0.0001 drops the pass. For example, a
            // factor of 2 and a reading of 0.00004 give 0.00008, which is dropped.
            if (std::fabs(m_set.SensorKalibrierwert2 * b.main) < 0.0001)
                return;
            b.main *= m_set.SensorKalibrierwert2;
        }
        y2 = b.main;
    }
    double x = xOf(a, b);
    double y = a.main;
    if (m_set.on(Option::ResetKraft))
        y -= m_yZeroRef;
    if (m_cancel1)
        return;
    const DeviceFacts &deviceA = DeviceFacts::of(m_set.CodeGeraet);
    // Rotary X arrives in counts and becomes degrees, and the reversal reference follows it. In
    // the return curve, once the drive is idle, the stop force is divided by ten and the point
    // limit set to 1 before the stop test.
    if (deviceA.drivesRotary()) {
        if (m_set.CountsPerDegree != 0.0)
            x /= m_set.CountsPerDegree;
        m_curve.reversalRef = x;
        if (!m_dev.rotary.busy() && m_curve.curveNo == 2) {
            m_stopForce /= 10.0;
            m_maxPoints = 1;
            endTest(y, x, y2);
            return;
        }
    } else if (deviceA.calibrated) {
        if (std::fabs(m_set.SensorKalibrierwert1 * y) < 0.0001)
            return;
        y *= m_set.SensorKalibrierwert1;
    }
    if (m_cancel1)
        return;
    // Each quantity has its own conversion option, applied after calibration and before X is made
    // relative.
    y = converted(y, m_set.option(Option::WertumwandlungY));
    y2 = converted(y2, m_set.option(Option::WertumwandlungY2));
    x = converted(x, m_set.option(Option::WertumwandlungX));
    setRelativZeroX(x);
    // When the start criteria are first met, recording begins and the start time resets, except in
    // step-per-cycle runs, whose time runs across the cycle. Under WegNullen the starting X
    // becomes the zero reference, so the first recorded X is 0.
    if (!m_curve.recording && startCriteriaMet(y, x, y2)) {
        m_curve.recording = true;
        setStatus(TextSlot::Recording, RunColour::Lime);
        const bool stepPerCycle = runmode::stepPerCycle(mode());
        if (!stepPerCycle)
            setStartTime();
        if (m_set.on(Option::WegNullen) && !stepPerCycle) {
            if (!reversed())
                m_xZeroRef = x;
            setRelativZeroX(x);
            x = 0.0;
        }
    }
    if (!m_curve.recording) {
        showValues(y, x, y2);
        return;
    }
    // Reversal is tested only on the forward curve.
    if (!m_curve.returnCurveStarted)
        testInflex(y, x);
    writeVal(y, x, y2);
    checkSpeed(a);
    // Switch inputs are polled only after the tenth point.
    if (m_set.MotorConnected && runmode::watchesSwitches(mode()) && m_pointNo > 10)
        switchContacts(y, x);
    // A step-per-cycle run takes one point per cycle and cancels the channel so the stop test ends
    // the curve. A single-cycle run writes the same point twice, so the measurement holds the two
    // points close() needs in order to keep it.
    if (runmode::stepPerCycle(mode())) {
        if (m_cycleCount == 1) {
            ++m_pointNo;
            writeVal(y, x, y2);
        }
        setCancel1(true);
    }
    // The stop test sees the number of the point just written; the count moves on after it.
    endTest(y, x, y2);
    ++m_pointNo;
    // The reference is taken after each recorded point, so testInflex compares each point with the
    // previous one.
    if (runmode::reversalByY(mode())) {
        m_curve.reversalRef = y;
        m_curve.reversalRefTaken = true;
    } else if (runmode::reversalByX(mode())) {
        m_curve.reversalRef = x;
        m_curve.reversalRefTaken = true;
    }
}

// Gives the X value stored for a point by axis type. A time axis stores elapsed seconds, so 2350
// ms gives 2.35. A count axis stores the cycle number in step-per-cycle runs and the point number
// otherwise. On a micro-stepped travel axis, forSwitch always takes the plain micro position.
double RunEngine::storedX(double x, bool forSwitch) const
{
    const AxisType axis = m_set.XaxTypeCode;
    if (axistype::isTime(axis))
        return double(m_elapsedMs) / 1000.0;
    if (axistype::isTravel(axis) && runmode::microsteps(mode()))
        return (!forSwitch && m_startDistance > m_stopDistance) ? m_curve.microStartRef - m_curve.microPos
                                                               : m_curve.microPos;
    if (axistype::isCount(axis))
        return runmode::stepPerCycle(mode()) ? double(m_cycleNo) : double(m_pointNo);
    return x;
}

// Forward point n goes to slot n-1 and is shown even when that slot lies outside the buffer. The
// second columns then hold Y2 and |Y - Y2|: Y 10 and Y2 7 store 3.
void RunEngine::writeVal(double y, double x, double y2)
{
    if (m_cancel1)
        return;
    const double sx = storedX(x, false);
    RunPoints &p = *m_points;
    if (m_curve.curveNo == 1) {
        const long long slot = m_pointNo - 1;
        if (RunPoints::inRange(slot)) {
            p.x1[slot] = sx;
            p.y1[slot] = y;
            p.number[slot] = int(m_pointNo);
            // Channel B's value is the second Y beside the forward point, unless it is the
            // curve's X (a travel sensor): then it is stored as X already, and the second
            // columns are left to the return curve, on the forward curve's axes.
            if (m_set.UseCom2 && m_set.X1kanalCode != XSource::ChannelBMain) {
                p.y2[slot] = y2;
                p.x2[slot] = std::fabs(y - y2);
            }
            p.touch(slot);
        }
        if (m_dev.view)
            m_dev.view->pointAdded(1, sx, y);
        // A peak above the active limit is reported only when it rises above the highest peak
        // reported so far in this curve.
        if (m_set.ActiveLimitU && y > *m_set.ActiveLimitU && y > m_peakAboveLimit) {
            m_peakAboveLimit = y;
            if (m_dev.view)
                m_dev.view->peakAboveLimit(y);
        }
    } else if (m_curve.curveNo == 2) {
        // Return point n sits beside the forward point of the same position.
        const long long slot = p.count - m_curve.returnSlotOffset - m_pointNo;
        // For example, 50 forward points with offset 0: the return pass with point number 1 lands
        // in slot 49, and the one with 50 in slot 0.
        if (RunPoints::inRange(slot)) {
            p.y2[slot] = y;
            p.x2[slot] = sx;
            p.touch(slot);
        }
        if (m_dev.view)
            m_dev.view->pointAdded(2, sx, y);
    }
    showValues(y, x, y2);
}

// Shows the values only, without storing them. Seconds are truncated, so 2999 ms shows as 2; a
// count axis hides X.
void RunEngine::showValues(double y, double x, double y2)
{
    RunValues v;
    v.y = y;
    v.x = x;
    v.y2 = y2;
    v.pointNo = m_pointNo;
    v.elapsedSeconds = int(m_elapsedMs / 1000);
    v.timeAxis = axistype::isTime(m_set.XaxTypeCode);
    v.showX = !axistype::isCount(m_set.XaxTypeCode);
    m_dev.panel.values(v);
}

void RunEngine::testInflex(double y, double x)
{
    // The reversal compares the quantity the mode takes as its reference (Y in modes 2, 4, 9
    // and 10, X in modes 3 and 5) with the previous one; before a first reference, no test.
    const double fraction = m_set.Prozent / 100.0;
    const bool byY = runmode::reversalByY(mode());
    const bool byX = runmode::reversalByX(mode());
    // A fall below the reference by more than the percentage starts the return curve. For example,
    // Prozent 10 with a reference of 50 reverses at 44, since 44 < 45. The current point, written
    // next as return point 0, is not counted among the forward points: count becomes the point
    // number minus 1, with offset 1.
    if (fraction > 0.0 && m_curve.reversalRefTaken && (byX || byY) && !m_curve.returnCurveStarted) {
        const double value = std::fabs(byY ? y : x);
        const double ref = std::fabs(m_curve.reversalRef);
        if (value < ref - ref * fraction) {
            // On the last curve of a set, the channel is cancelled so the coming stop test ends
            // the curve.
            if (m_curveCount == m_curve.curveNo)
                setCancel1(true);
            ++m_curve.curveNo;
            m_maxPoints = std::max<long long>(0, m_pointNo - 2);
            m_points->count = int(std::clamp<long long>(m_pointNo - 1, 0, RunPoints::Capacity));
            m_curve.returnSlotOffset = 1;
            m_pointNo = 0;
            m_curve.returnCurveStarted = true;
        }
    }
    // Readings that repeat the reference more than StandstillRepeats times in a row zero the stop
    // time; any other reading resets the count.
    if (!m_cancel1 && runmode::standstillTest(mode())) {
        if (y == m_curve.reversalRef && m_curve.reversalRefTaken) {
            if (++m_curve.equalYCount > StandstillRepeats)
                m_stopTimeMs = 0.0;
        } else {
            m_curve.equalYCount = 0;
        }
    }
}

// With Schaltkontakt, a reply of 5 or 7 that differs from the remembered state is stored as a
// switch change at the point's X. The state then toggles between 5 and 7 rather than copying the
// reply. A store failure ends the run after this pass. With SchalterTesten, the stop code cancels
// the channel, advances the curve number and brakes the motor; endTest then ends the curve.
void RunEngine::switchContacts(double y, double x)
{
    RunMotor &motor = m_dev.motor;
    if (m_set.on(Option::Schaltkontakt) && motorFree()) {
        const QString reply = motor.readInputs();
        QString &state = m_curve.switchState;
        if ((reply == QLatin1String("5") || reply == QLatin1String("7")) && reply != state) {
            if (!m_cancel1 && !m_storageLost) {
                if (const Result<void> stored = m_dev.store.switchChanged(storedX(x, true), y); !stored) {
                    storageLost(stored.error());
                    m_pendingStop = StopKind::User;
                }
            }
            state = state == QLatin1String("7") ? QStringLiteral("5") : QStringLiteral("7");
        }
    }
    if (m_set.on(Option::SchalterTesten) && motorFree()) {
        if (motor.readInputs() == QString::number(m_stopSwitchCode)) {
            setCancel1(true);
            ++m_curve.curveNo;
            motor.brk();
        }
    }
}

void RunEngine::checkSpeed(const RunReading &a)
{
    // A device whose speed follows its angle reports it as channel A's second value; a
    // motor its position.
    if (DeviceFacts::of(m_set.CodeGeraet).speedFromAngle)
        m_dev.speed.step(a.second, m_stopDistance, true, m_set.CountsPerDegree);
    else if (m_set.MotorConnected)
        m_dev.speed.step(m_motorPosMm, m_stopDistance, false, m_set.CountsPerDegree);
}

// Stores new points once RecordIntervalMs have passed since the last store; a failed store ends
// the run after the pass.
void RunEngine::recordDue()
{
    if (m_points->hasChanges() && elapsedSince(m_lastRecord) >= RecordIntervalMs && !recordNow())
        m_pendingStop = StopKind::User;
}

// The interval restarts even when nothing is written. Returns false only when the store is lost,
// whether earlier or by this write.
bool RunEngine::recordNow()
{
    m_lastRecord = m_dev.clock.nowMs();
    if (m_storageLost)
        return false;
    if (!m_points->hasChanges())
        return true;
    if (const Result<void> recorded = m_dev.store.record(*m_points, m_curveCount); !recorded) {
        storageLost(recorded.error());
        return false;
    }
    m_points->clearChanges();
    return true;
}

bool RunEngine::settleCurveSet()
{
    // For a forward-only set, count becomes the last point number: 120 points give 120, clamped to
    // the buffer. A return curve has set the count already.
    if (m_curve.curveNo == 1)
        m_points->count = int(std::clamp<long long>(m_pointNo, 0, RunPoints::Capacity));
    if (m_storageLost)
        return false;
    // The curve set is pasted with the abort flag, so the store can mark an aborted set.
    if (const Result<void> pasted = m_dev.store.paste(*m_points, m_curveCount, m_runAborted); !pasted) {
        storageLost(pasted.error());
        return false;
    }
    m_points->clearChanges();
    return true;
}

void RunEngine::storageLost(const QString &error)
{
    // Nothing more is written by this run; what is stored stays for the next start to finish.
    // One fault, one message: a run that was refused has said so already.
    if (m_storageLost)
        return;
    m_storageLost = true;
    if (!std::exchange(m_storageTold, true))
        tell({}, msgText(Msg::RunStorageFailed).arg(error, m_dev.store.describeStored()));
}

// Any single condition ends the curve. On distance, a reversed plan stops once the cut X falls to
// the stop distance; otherwise it stops once |x| reaches |stop distance|, so a stop of 10 and an X
// of -10.2 stop the curve. A negative point limit disables that condition.
bool RunEngine::stopCriterionMet(double y, double x, double y2) const
{
    if (m_curve.notestActive)
        return m_cancel1;
    const bool distance = reversed() ? cut3(x) <= m_stopDistance : std::fabs(x) >= std::fabs(m_stopDistance);
    // A curve never holds more points than the buffer has slots: forward slots end at the
    // capacity, return slots at slot 0.
    const bool full = m_curve.curveNo == 2 ? m_points->count - m_curve.returnSlotOffset - m_pointNo <= 0
                                           : m_pointNo >= RunPoints::Capacity;
    return std::fabs(y) >= std::fabs(m_stopForce)
        || double(m_elapsedMs) >= m_stopTimeMs
        || distance
        || m_cancel1
        || (m_maxPoints >= 0 && m_pointNo >= m_maxPoints)
        || std::fabs(y) >= m_dev.overload.limit()
        || std::fabs(y2) >= m_ch2StopLimit
        || full;
}

bool RunEngine::endTest(double y, double x, double y2)
{
    // A closed run ignores further stop tests, for example after the curve has already been ended
    // this pass.
    if (m_state == State::Closed || !stopCriterionMet(y, x, y2))
        return false;
    endOfCurve(y, x, y2);
    return true;
}

// An overload is reported once per hit, and the cycle count drops to 1 so no further cycle
// follows.
bool RunEngine::testOverLoad(double y)
{
    if (!m_dev.overload.reached(y))
        return false;
    tell(TextSlot::OverloadMessage, {});
    m_cycleCount = 1;
    return true;
}

// Ends the current curve and decides what follows: a return curve, the next cycle, or the end of
// the run. The overload hit and the StopZyklus check come first, because they can abort the run
// and so rule out the later branches.
void RunEngine::endOfCurve(double y, double x, double y2)
{
    showValues(y, x, y2);
    if (testOverLoad(y))
        m_finishPending = true;
    setStatus(TextSlot::MeasurementFinished, RunColour::Red);
    // In cyclic runs with StopZyklus, a curve that ended at the stop force, or a first frame the
    // store rejects under UseLimitFrame, stops all further cycles.
    if (m_set.on(Option::StopZyklus) && m_cycleCount > 1 && !m_runAborted) {
        const bool frameOk = !m_set.on(Option::UseLimitFrame) || m_dev.store.firstFrameOk(*m_points);
        if (std::fabs(y) >= std::fabs(m_stopForce) || !frameOk) {
            if (m_set.MotorConnected)
                m_dev.motor.brk();
            // The text tells that no further cycles follow: a message, not a question.
            tell(TextSlot::CyclesStopped, {});
            m_runAborted = true;
            setCancel1(true);
        }
    }
    // The return curve replaces the end of this curve. The motor, the markers and the next cycle
    // wait until it has ended too.
    if (runmode::returnsAfterStop(mode()) && !m_curve.returnCurveStarted && !m_runAborted && m_curveCount > 1
        && m_curve.curveNo == 1) {
        beginReturnCurve();
        return;
    }
    markStop(y, x);
    if (m_set.MotorConnected && !m_runAborted) {
        if (!motorStoppedOutside()) {
            m_dev.motor.brk();
            // The way back takes seconds: what was recorded is stored before it.
            if (!recordNow()) {
                handleStop(StopKind::User);
                return;
            }
            gotoReferenzPosition();
        }
        // A Stop given on the motor, before or during the way back, ends the run.
        if (motorStoppedOutside()) {
            handleStop(StopKind::User);
            return;
        }
    }
    // An aborted run or the last cycle ends the run; otherwise the next cycle is prepared and
    // waited for.
    if (m_cycleNo < m_cycleCount && !m_runAborted)
        nextCycle();
    else
        runEnd();
}

// The status is shown in every case; the motor runs to its reference only with AutoZeroBack.
void RunEngine::gotoReferenzPosition()
{
    setStatus(TextSlot::MovingToReference, RunColour::Yellow);
    if (m_set.on(Option::AutoZeroBack) && motorFree()) {
        m_dev.motor.referenceRun();
        if (motorFree())
            m_dev.motor.afterMove();
    }
}

void RunEngine::beginReturnCurve()
{
    if (m_set.MotorConnected)
        m_dev.motor.brk();
    // Without KraftFor2, the return curve's force limit becomes unreachably high, so the other
    // criteria end it.
    if (!m_set.on(Option::KraftFor2))
        m_stopForce = 10000.0;
    m_curve.curveNo = 2;
    // The return curve takes at most as many points as the forward curve.
    m_maxPoints = m_pointNo;
    m_points->count = int(std::clamp<long long>(m_pointNo, 0, RunPoints::Capacity));
    m_curve.returnSlotOffset = 0;
    m_pointNo = 0;
    m_curve.returnCurveStarted = true;
    // A reversed plan runs back past its start: its stop travel changes sign once.
    m_stopDistance = reversed() ? -m_stopDistance : m_stopDistance * 2.0;
    // A 1000 ms pause, then the plan's Int4 seconds through ReturnPause, before the return curve
    // is read.
    waitFor(1000, Then::ReturnPause);
}

// Sends the device back for the return curve and resumes acquiring. Channel A's input is flushed
// before and after the move, unless the channel is cancelled.
void RunEngine::continueReturnCurve()
{
    if (!m_cancel1)
        m_dev.instruments.flushInput(ChannelA);
    if (m_set.MotorConnected && m_set.MotorTyp != MotorTyp0) {
        m_dev.motor.brk();
        if (motorFree())
            m_dev.motor.goZero();
    } else if (DeviceFacts::of(m_set.CodeGeraet).drivesRotary()) {
        // After an overload hit, the rotary drive goes home only if the user agrees.
        if (!m_dev.overload.hit() || m_dev.panel.askYesNo(TextSlot::HomeAfterOverload))
            m_dev.rotary.home();
    }
    if (!m_cancel1)
        m_dev.instruments.flushInput(ChannelA);
    m_state = State::Acquire;
}

// Stores or drops the finished cycle's curve set, then waits Int3 seconds before the next one. A
// step-per-cycle run keeps collecting into one curve and stores nothing here.
void RunEngine::nextCycle()
{
    m_finishPending = true;
    if (!runmode::stepPerCycle(mode())) {
        // Cycle 1 is always kept. For example, with a divisor of 3, cycles 1, 3, 6 and 9 are kept.
        const bool kept = m_cycleNo % m_keepEveryNth == 0 || m_cycleNo == 1;
        if (kept) {
            if (!settleCurveSet()) {
                handleStop(StopKind::User);
                return;
            }
            finishMeasurement();
            // The finished measurement is whole: nothing is left for the next start.
            if (!m_storageLost)
                storedOrLost(m_dev.store.settled());
            if (m_storageLost) {
                handleStop(StopKind::User);
                return;
            }
            // Trimming starts once the cycle number exceeds twice the kept count. For example,
            // with Int2 3 at cycle 7, the trim runs when the measurements added since start, less
            // 2, number at least 3.
            if (m_set.on(Option::SaveEachLast) && 2LL * m_keepFirstLastCount < m_cycleNo) {
                const int surplus = m_dev.store.measurementCount() - m_measurementsAtStart - 2;
                if (surplus >= m_keepFirstLastCount && !storedOrLost(m_dev.store.deleteMeasurementBack(m_keepFirstLastCount))) {
                    handleStop(StopKind::User);
                    return;
                }
            }
            if (!m_runAborted && !storedOrLost(m_dev.store.appendMeasurement())) {
                handleStop(StopKind::User);
                return;
            }
        } else {
            // A dropped set's points are deleted from the store and the change marks cleared, so
            // nothing of it is recorded later.
            if (!storedOrLost(m_dev.store.deletePoints())) {
                handleStop(StopKind::User);
                return;
            }
            m_points->clearChanges();
            if (m_dev.view)
                m_dev.view->runFinished();
        }
    }
    // A stored or deleted set must not be stored again by runEnd if the run ends during the wait.
    m_curveSetStored = !runmode::stepPerCycle(mode());
    ++m_cycleNo;
    m_dev.panel.cycle(m_cycleNo, m_cycleCount);
    sendStartAndSettle();
    waitAfterTest(m_set.Int3, Then::NextCycle);
}

// A run aborted during the wait ends instead of starting another cycle.
void RunEngine::startNextCycle()
{
    if (m_runAborted) {
        runEnd();
        return;
    }
    nullen(true);
    if (m_dev.view)
        m_dev.view->runStarted();
    setCancel1(false);
    m_state = State::Acquire;
    startMessung();
}

// Ends the run once. Unless the user stopped it, the device is cancelled and the motor settled.
// The last curve set is stored unless nextCycle has already done so, the stop markers are shown,
// and the run closes.
void RunEngine::runEnd()
{
    if (m_state == State::Closed)
        return;
    RunMotor &motor = m_dev.motor;
    if (!m_userStopped) {
        if (m_set.on(Option::ResetKraft) && motorFree())
            motor.afterMove();
        if (!m_runAborted) {
            m_dev.instruments.cancelDevice(ChannelA);
            setCancel1(true);
            if (m_set.UseCom2) {
                m_dev.instruments.cancelDevice(ChannelB);
                setCancel2(true);
            }
        }
        if (!m_set.useMotorPos)
            sendStartAndSettle();
    }
    m_finishPending = true;
    // Stopped between cycles: the last curve set is stored already.
    if (!m_curveSetStored)
        settleCurveSet();
    // The time marker is set when the run reached its stop time. The count marker is set when
    // MaxWerte is negative or was reached.
    m_marks.time = double(m_elapsedMs) >= m_set.StopZeit * 1000.0;
    m_marks.count = m_set.MaxWerte < 0 || m_pointNo >= m_set.MaxWerte;
    m_dev.panel.stopMarks(m_marks);
    close();
}

// Markers accumulate across curves and compare against the plan's own stop values, not the working
// copies that the run changes.
void RunEngine::markStop(double y, double x)
{
    const double xCut = cut3(x);
    m_marks.x = m_marks.x || (reversed() ? xCut <= m_set.StopWeg : xCut >= m_set.StopWeg);
    m_marks.y = m_marks.y || std::fabs(y) >= std::fabs(m_set.StopKraft);
}

// Closing happens once. It cancels channel A, then settles the measurement and tells the store it
// is settled, both only while the store is still usable.
void RunEngine::close()
{
    if (m_state == State::Closed)
        return;
    m_state = State::Closed;
    setCancel1(true);
    m_lastFinished = false;
    if (!m_storageLost)
        settleMeasurement();
    m_finishPending = false;
    if (!m_storageLost)
        storedOrLost(m_dev.store.settled());
    if (m_dev.view)
        m_dev.view->runFinished();
}

// Reads the stored point count. Too few points delete the measurement; otherwise a pending finish
// runs, and m_lastFinished records whether it succeeded.
void RunEngine::settleMeasurement()
{
    RunStore &store = m_dev.store;
    const Result<int> points = store.pointCount();
    if (!storedOrLost(points))
        return;
    if (tooShortToKeep(points.value())) {
        storedOrLost(store.deleteMeasurement());
    } else if (m_finishPending) {
        finishMeasurement();
        m_lastFinished = !m_storageLost;
    }
}

// Turns a failed store result into the one-time storage loss and returns whether the write
// succeeded.
template <typename T>
bool RunEngine::storedOrLost(const Result<T> &result)
{
    if (!result)
        storageLost(result.error());
    return result.ok();
}

// The measured speed goes to the store with the finish. Its notes are shown, and a failed finish
// marks the store as lost.
void RunEngine::finishMeasurement()
{
    const RunStore::Finished done = m_dev.store.finishMeasurement(m_dev.speed.measuredSpeed());
    for (const QString &note : done.notes)
        tell({}, note);
    if (!done.stored)
        storageLost(done.stored.error());
}

// For example, 5 seconds shows the waiting status and waits 5000 ms; 0 or a negative value waits
// without the status.
void RunEngine::waitAfterTest(int seconds, Then then)
{
    // Plan values below 0 wait nothing rather than for hours.
    const int s = std::max(0, seconds);
    if (s > 0)
        setStatus(TextSlot::WaitingTime, RunColour::Red, QStringLiteral("    %1 [s] ").arg(s));
    waitFor(std::uint32_t(s) * 1000u, then);
}

// Enters Waiting with the span and the continuation step() resumes with. If the store write fails,
// the run stops instead of waiting.
void RunEngine::waitFor(std::uint32_t ms, Then then)
{
    // What was recorded goes to the store before the run waits.
    if (!recordNow()) {
        handleStop(StopKind::User);
        return;
    }
    m_waitStart = m_dev.clock.nowMs();
    m_waitMs = ms;
    m_then = then;
    m_state = State::Waiting;
}

// The return curve chains two waits: 1000 ms, then Int4 seconds, then acquisition resumes.
void RunEngine::afterWait(Then then)
{
    switch (then) {
    case Then::ReturnPause:
        waitAfterTest(m_set.Int4, Then::ReturnCurve);
        break;
    case Then::ReturnCurve:
        setStatus(TextSlot::RecordingReturnCurve, RunColour::Lime);
        m_dev.instruments.resumeListening(ChannelA);
        continueReturnCurve();
        break;
    case Then::NextCycle:
        startNextCycle();
        break;
    }
}

// Stores the lost device's text so that handleStop's status line carries it.
void RunEngine::deviceLost(int channel, const RunReading &reading)
{
    // The status line and the one message name the device and the port.
    m_lostDetail = QStringLiteral("%1: %2").arg(m_dev.instruments.describe(channel), reading.error);
    tell({}, m_lostDetail);
    stopFor(StopKind::User);
    // The failed step stores nothing more.
    if (channel == ChannelA) setCancel1(true); else setCancel2(true);
}

void RunEngine::stop()
{
    // Stop is ignored when idle, when closed, or once the status already reads finished.
    if (m_state == State::Idle || m_state == State::Closed || m_statusSlot == TextSlot::MeasurementFinished)
        return;
    // The drivers see the cancel flags at once, so a wait in flight ends now.
    setCancel1(true);
    if (m_set.MotorConnected)
        m_dev.motor.setAborted(true);
    stopFor(StopKind::User);
}

void RunEngine::hardStop()
{
    if (m_state == State::Idle || m_state == State::Closed)
        return;
    // Unlike stop(), a hard stop is honoured whatever the status shows.
    setCancel1(true);
    if (m_set.MotorConnected)
        m_dev.motor.setAborted(true);
    stopFor(StopKind::Hard);
}

// Inside a pass, the stop waits until the pass ends; outside one, it is handled at once.
void RunEngine::stopFor(StopKind kind)
{
    if (m_inStep)
        m_pendingStop = kind;
    else
        handleStop(kind);
}

// Only the first stop brakes and aborts the motor, and only the first cancels channel A. A hard
// stop discards what was recorded and closes without storing the curve set. A user stop cancels
// the channels, shows the finished status with any lost-device text, and goes through runEnd so
// the curve set is stored.
void RunEngine::handleStop(StopKind kind)
{
    if (m_state == State::Closed)
        return;
    const bool first = !m_userStopped;
    m_userStopped = true;
    m_runAborted = true;
    if (m_set.MotorConnected && first) {
        m_dev.motor.brk();
        m_dev.motor.setAborted(true);
    }
    setCancel1(true);
    if (kind == StopKind::Hard) {
        if (!m_storageLost)
            storedOrLost(m_dev.store.discardRecorded());
        close();
        return;
    }
    if (m_set.UseCom2 && !m_cancel2) {
        m_dev.instruments.cancelDevice(ChannelB);
        setCancel2(true);
    }
    if (first)
        m_dev.instruments.cancelDevice(ChannelA);
    setStatus(TextSlot::MeasurementFinished, RunColour::Red, m_lostDetail.isEmpty() ? QString() : QStringLiteral("  ") + m_lostDetail);
    runEnd();
}

bool RunEngine::motorStoppedOutside() const
{
    // The run sets the abort flag only together with its own stop; any other abort or Stop
    // on the motor came from outside the run.
    return m_set.MotorConnected && !m_userStopped && (m_dev.motor.stopped() || m_dev.motor.aborted());
}

// stop() reads the remembered slot to ignore a stop once the run shows finished.
void RunEngine::setStatus(TextSlot slot, RunColour colour, const QString &suffix)
{
    m_statusSlot = slot;
    m_dev.panel.status(slot, colour, suffix);
    if (m_dev.view)
        m_dev.view->statusChanged(slot, colour);
}

// The engine flag and the driver's cancel state always change together.
void RunEngine::setCancel1(bool on)
{
    m_cancel1 = on;
    m_dev.instruments.setCancelled(ChannelA, on);
}

void RunEngine::setCancel2(bool on)
{
    m_cancel2 = on;
    m_dev.instruments.setCancelled(ChannelB, on);
}

// False without a motor, and false once the motor is aborted or stopped.
bool RunEngine::motorFree() const
{
    return m_set.MotorConnected && !m_dev.motor.aborted() && !m_dev.motor.stopped();
}

void RunEngine::sendStartAndSettle()
{
    // Each step only while the motor is free: without the motor option nothing goes out, and
    // after a Stop or an abort nothing more.
    RunMotor &motor = m_dev.motor;
    if (motorFree())
        motor.startCom();
    if (motorFree())
        motor.afterMove();
    if (motorFree())
        motor.afterMove();
}

// The difference is taken in 32 bits, so a clock counter that wraps still gives the right span.
// For example, a tick of 4294967040 and a reading of 256 give 512 ms.
std::int64_t RunEngine::elapsedSince(std::uint32_t tick) const
{
    return std::int64_t(std::uint32_t(m_dev.clock.nowMs() - tick));
}
