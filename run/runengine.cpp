// The run engine. States and their transitions:
//
//   Idle --start()--> [channels open?] --no--> Closed (message, no motion)
//                          | yes: startMessung()
//                          v
//   WaitStartSwitch --start code on the inputs--> arm() --> Acquire
//   Acquire --endTest() stops a curve--> endOfCurve():
//        automatic return curve (modes 3..5) --> Waiting(1000 ms, then Int4 s) --> Acquire
//        further cycle --> Waiting(Int3 s) --> startMessung()
//        last cycle / aborted --> runEnd() --> Closed
//   Stop/Esc/lost device in any live state --> runEnd() (aborted) --> Closed
//   hard stop --> Closed without storing the curve set
//
// Closed settles the measurement: fewer than two points deletes it, else a pending finish runs.
#include "runengine.h"

#include "overloadcheck.h"
#include "runclock.h"
#include "runinstruments.h"
#include "runmotor.h"
#include "runrotarydrive.h"
#include "runstore.h"
#include "runview.h"
#include "textslots.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Option = PlanOptions::Option;

constexpr int ChannelA = 1;
constexpr int ChannelB = 2;
constexpr int RotaryDriveCode = 21;
constexpr double ReversedStartRef = 11110.0;
constexpr int StandstillRepeats = 10;
constexpr double DefaultMicroStepMm = 0.005;

// X cut toward zero to three decimals, as the start and stop tests compare it.
double cut3(double x) { return std::trunc(x * 1000.0) / 1000.0; }

bool isAmplifier(int code) { return code == 37 || code == 77; }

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
    m_pendingStop = StopKind::None;
    m_userStopped = false;
    m_finishPending = false;
    m_marks = {};
    m_lostDetail.clear();
    m_cancel1 = m_cancel2 = false;
    m_measurementsAtStart = m_dev.store.measurementCount();
    m_lastMotorPlanCode = settings.LastMotorPlanCode;
    m_messDirection = settings.MessRichtung;
    m_state = State::Acquire;     // live from here: Stop is honoured
    if (m_dev.view)
        m_dev.view->runStarted();

    nullen(false);
    setStatus(TextSlot::Connecting, RunColour::Neutral);
    m_dev.overload.GetKraftMAx();
    if (m_set.MotorConnected) {
        if (!m_dev.motor.connect()) {
            m_userStopped = true;
            close();
            return;
        }
        m_dev.motor.setAborted(false);
    }
    if (!initMesssystem())
        return;
    beforeStart();
    m_curveCount = m_set.Reihen;
    startMessung();
}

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
    m_cycleCount = std::max<long long>(1, std::llround(m_set.Num3));
    m_dev.panel.cycle(m_cycleNo, m_cycleCount);
    setStatus(TextSlot::CheckInstrument, RunColour::Neutral);
    if (m_set.ContinueSeries) {
        // The new points follow the stored ones; the paste writes them all back.
        m_dev.store.loadPoints(*m_points);
        m_points->count = std::min(m_points->count, RunPoints::Capacity);
        m_pointNo = m_points->count + 1;
    }
    m_dev.store.deletePoints();
    if (m_set.on(Option::SchalterTesten)) {
        m_startSwitchCode = switchCode(m_set.option(Option::StartS1), m_set.option(Option::StartS2));
        m_stopSwitchCode = switchCode(m_set.option(Option::StopS1), m_set.option(Option::StopS2));
    }
    m_runAborted = false;
}

void RunEngine::nullen(bool betweenCycles)
{
    m_peakAboveLimit = -1000.0;
    m_runAborted = false;
    m_yZeroRef = 0.0;
    m_elapsedMs = 0;
    // Step-per-cycle runs collect one point per cycle into one curve: keep counting.
    const bool keepPoints = m_set.ContinueSeries || (betweenCycles && mode() == 8);
    if (!keepPoints) {
        m_pointNo = 1;
        m_points->count = 0;
    }
    m_dev.panel.clearValues();
    m_stopForce = m_set.StopKraft;
    m_stopTimeMs = m_set.StopZeit * 1000.0;
    m_stopDistance = m_set.StopWeg;
    m_maxPoints = m_set.MaxWerte;
    m_startDistance = m_set.StartWeg;
    m_startForce = m_set.StartKraft;
    // With channel 2 in use the plan's thresholds hold; unset ones never start or stop a curve.
    m_ch2StartLimit = m_set.UseCom2 ? m_set.Y2Start : 0.0;
    m_ch2StopLimit = (m_set.UseCom2 && m_set.Y2Stop != 0.0) ? m_set.Y2Stop : 10000.0;
    m_switchState = QStringLiteral("7");
    m_equalYCount = 0;
}

bool RunEngine::initMesssystem()
{
    for (int channel : {ChannelA, ChannelB}) {
        if (channel == ChannelB && !m_set.UseCom2)
            break;
        const RunInstruments::Opened opened = m_dev.instruments.open(channel);
        if (!opened.ok) {
            if (!opened.error.isEmpty())
                m_dev.panel.message({}, opened.error);
            m_finishPending = false;
            m_userStopped = true;    // nothing moved; nothing but stops may follow
            setCancel1(true);
            close();
            return false;
        }
    }
    return true;
}

void RunEngine::startMessung()
{
    m_xZeroRef = 0.0;
    m_curveSetStored = false;
    if (m_set.on(Option::WegNullen) && !getReferenzNull())
        return;
    m_curveNo = 1;
    m_reversalRef = reversed() ? ReversedStartRef : 0.0;
    m_reversalRefTaken = false;
    m_microPos = -m_set.MicroStepMM;
    m_returnCurveStarted = false;
    m_returnSlotOffset = 0;
    m_recording = false;
    m_microTravelDone = false;
    if (m_set.MotorConnected && m_set.on(Option::SchalterTesten)) {
        setStatus(TextSlot::WaitingForStartSwitch, RunColour::Red);
        m_state = State::WaitStartSwitch;
        return;
    }
    arm();
}

void RunEngine::arm()
{
    if (m_cycleNo == 1 && m_set.MotorConnected) {
        m_messDirection = m_set.MessRichtung;
        if (mode() == 8 && m_set.Code != m_lastMotorPlanCode && motorFree()) {
            m_dev.motor.setSpeed(m_set.Num4);
            if (motorFree())
                m_dev.motor.zero();
            m_lastMotorPlanCode = m_set.Code;
        }
    }
    if (m_set.MotorConnected)
        motion();
    if (m_state != State::Acquire && m_state != State::WaitStartSwitch)
        return;
    m_notestActive = m_set.on(Option::Notest);
    if (m_notestActive) {
        m_recording = true;
        setStartTime();
    }
    if (!prepareDevice())
        return;
    setStatus(TextSlot::WaitingForStart, RunColour::Yellow);
    setStartTime();
    m_state = State::Acquire;
}

void RunEngine::motion()
{
    RunMotor &motor = m_dev.motor;
    const double travel = direction() * m_set.Step;
    switch (mode()) {
    case 1: case 2: case 3: case 9: case 10:
        if (motorFree()) motor.setSpeed(m_set.Speed);
        if (motorFree()) motor.setAccel(m_set.MessTakt);
        if (m_set.on(Option::WegNullen) && motorFree()) motor.zero();
        if (motorFree()) motor.goRelNoWait(travel);
        break;
    case 4: case 5:
        if (motorFree()) motor.setSpeed(1);
        if (m_startDistance > m_stopDistance) {
            getReferenzNull();
            m_microStartRef = m_xZeroRef;
            m_xZeroRef = 0.0;
        }
        break;
    case 8:
        if (motorFree()) motor.goRel(travel);
        if (motorFree()) motor.afterMove();
        if (motorFree()) motor.afterMove();
        break;
    default:
        break;
    }
}

bool RunEngine::prepareDevice()
{
    if (m_cancel1)
        return true;
    RunInstruments &in = m_dev.instruments;
    switch (m_set.CodeGeraet) {
    case RotaryDriveCode: {
        RunRotaryDrive &drive = m_dev.rotary;
        drive.sendReadLine(QStringLiteral("v%1").arg(m_set.Speed));
        if (m_cycleNo == 1 && (mode() == 1 || m_set.on(Option::AutoZeroBack)))
            drive.sendReadLine(QStringLiteral("a%1").arg(m_set.MessTakt));
        if (!m_set.on(Option::AutoZeroBack))
            in.tare(ChannelA);
        m_messDirection = m_set.MessRichtung;
        if (!getReferenzNull() || !getReferenzNullY())
            return false;
        if (std::fabs(m_yZeroRef) >= std::fabs(m_stopForce)) {
            m_dev.panel.message(TextSlot::ForceAtStopBeforeStart, {});
            setCancel1(true);
            close();
            return false;
        }
        if (!m_set.on(Option::ResetKraft))
            m_yZeroRef = 0.0;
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
        m_reversalRef = 0.0;
        drive.go(m_messDirection * m_set.Step);
        in.resumeListening(ChannelA);
        break;
    }
    case 37:
        in.setModeMax(ChannelA, m_set.on(Option::MaxOnOff));
        in.writeSensor(ChannelA);
        if (m_set.UseCom2 && m_set.CodeGeraet2 == 37) {
            in.writeSensor(ChannelB);
            if (m_set.on(Option::ResetKraft2))
                in.tare(ChannelB);
            in.setModeMax(ChannelB, m_set.on(Option::Max2OnOff));
        }
        break;
    case 52: case 53:
        in.askForValues(m_set.MaxWerte);
        break;
    case 78:
        if (m_set.on(Option::ResetKraft) && !m_cancel1)
            in.tare(ChannelA);
        break;
    default:
        break;
    }
    return true;
}

bool RunEngine::getReferenzNull()
{
    m_xZeroRef = 0.0;
    if (m_cancel1)
        return true;
    if (m_set.CodeGeraet == RotaryDriveCode) {
        double force = 0.0, counts = 0.0;
        if (m_dev.rotary.position(force, counts) && m_set.CountsPerDegree != 0.0)
            m_xZeroRef = counts / m_set.CountsPerDegree;
        return true;
    }
    if (!m_set.useMotorPos) {
        RunReading a;
        if (!readChannel(ChannelA, a))
            return false;
        if (m_set.X1kanalCode == 1) m_xZeroRef = a.main;
        if (m_set.X1kanalCode == 2) m_xZeroRef = a.second;
    }
    if (m_set.UseCom2 && !m_cancel2) {
        RunReading b;
        if (!readChannel(ChannelB, b))
            return false;
        if (m_set.X1kanalCode == 3) m_xZeroRef = b.main;
        if (m_set.X1kanalCode == 4) m_xZeroRef = b.second;
    }
    return true;
}

bool RunEngine::getReferenzNullY()
{
    m_yZeroRef = 0.0;
    double force = 0.0, counts = 0.0;
    if (!m_cancel1 && m_dev.rotary.position(force, counts))
        m_yZeroRef = force;
    return true;
}

void RunEngine::setStartTime()
{
    m_startTick = m_dev.clock.nowMs();
    m_elapsedMs = 0;
}

void RunEngine::setRelativZeroX(double &x) const
{
    if (m_set.X1kanalCode == 5 || m_set.X1kanalCode == 6)
        return;
    switch (mode()) {
    case 1: case 2: case 3: case 6: case 7: case 8: case 9:
        if (m_set.on(Option::WegNullen))
            x -= m_xZeroRef;
        break;
    case 4: case 5:
        x = m_startDistance > m_stopDistance ? m_microStartRef - m_microPos : m_microPos;
        break;
    default:
        break;
    }
}

bool RunEngine::startCriteriaMet(double y, double x, double y2) const
{
    const double xCut = cut3(x);
    return y >= m_startForce
        && m_elapsedMs >= m_set.StartZeit * 1000.0
        && (reversed() ? xCut <= m_startDistance : xCut >= m_startDistance)
        && (m_set.MinWerte < 0 || m_pointNo >= m_set.MinWerte)
        && std::fabs(y2) >= m_ch2StartLimit;
}

void RunEngine::step()
{
    if (m_state == State::Idle || m_state == State::Closed)
        return;
    m_inStep = true;
    switch (m_state) {
    case State::WaitStartSwitch:
        if (m_cancel1 || m_runAborted || (m_set.MotorConnected && m_dev.motor.aborted())) {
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
        if (mode() == 4 || mode() == 5)
            microStep();
        if (m_state == State::Acquire) {
            m_elapsedMs = elapsedSince(m_startTick);
            getValue();
        }
        break;
    case State::Waiting:
        if (elapsedSince(m_waitStart) > std::int64_t(m_waitMs))
            afterWait(m_then);
        break;
    case State::Idle:
    case State::Closed:
        break;
    }
    m_inStep = false;
    if (m_pendingStop != StopKind::None) {
        const StopKind kind = m_pendingStop;
        m_pendingStop = StopKind::None;
        handleStop(kind);
    }
}

void RunEngine::microStep()
{
    const double s = m_set.MicroStepMM;
    if (!m_microTravelDone) {
        if (m_microPos > 0.0 && motorFree())
            m_dev.motor.microstep(direction() * s);
        m_microPos += s;
        if (m_microPos >= m_set.Step - s * 1e-6) {
            m_microTravelDone = true;
            if (m_curveCount == m_curveNo) {
                setCancel1(true);
                endTest(0.0, 0.0, 0.0);
            }
        }
    } else if (m_pointNo != 1) {
        m_microPos -= s;
        if (motorFree())
            m_dev.motor.microstep(-direction() * s);
    }
}

bool RunEngine::readChannel(int channel, RunReading &reading)
{
    reading = m_dev.instruments.read(channel);
    if (reading.ok)
        return true;
    deviceLost(channel, reading);
    return false;
}

void RunEngine::getValue()
{
    RunReading a, b;
    double y2 = 0.0;
    if (!m_cancel1 && !readChannel(ChannelA, a))
        return;
    if (m_set.UseCom2 && !m_cancel2) {
        if (!readChannel(ChannelB, b))
            return;
        if (isAmplifier(m_set.CodeGeraet2)) {
            if (std::fabs(m_set.SensorKalibrierwert2 * b.main) < 0.0001)
                return;
            b.main *= m_set.SensorKalibrierwert2;
        }
        y2 = b.main;
    }
    double x = 0.0;
    switch (m_set.X1kanalCode) {
    case 1: x = a.main; break;
    case 2: x = a.second; break;
    case 3: x = b.main; break;
    case 4: x = b.second; break;
    case 6: x = double(m_pointNo); break;
    case 7: {
        const bool driving = mode() == 1 || mode() == 2 || mode() == 3 || mode() == 9;
        if (motorFree() && m_set.useMotorPos && driving) {
            bool changed = false;
            double pos = m_motorPosMm;
            if (m_dev.motor.position(pos, changed))
                m_motorPosMm = pos;
        }
        if (!m_dev.motor.aborted())
            x = m_motorPosMm;
        break;
    }
    default: break;
    }
    double y = a.main;
    if (m_set.on(Option::ResetKraft))
        y -= m_yZeroRef;
    if (m_cancel1)
        return;
    if (m_set.CodeGeraet == RotaryDriveCode) {
        if (m_set.CountsPerDegree != 0.0)
            x /= m_set.CountsPerDegree;
        m_reversalRef = x;
        if (!m_dev.rotary.busy() && m_curveNo == 2) {
            m_stopForce /= 10.0;
            m_maxPoints = 1;
            endTest(y, x, y2);
            return;
        }
    } else if (isAmplifier(m_set.CodeGeraet)) {
        if (std::fabs(m_set.SensorKalibrierwert1 * y) < 0.0001)
            return;
        y *= m_set.SensorKalibrierwert1;
    }
    if (m_cancel1)
        return;
    y = converted(y, m_set.option(Option::WertumwandlungY));
    y2 = converted(y2, m_set.option(Option::WertumwandlungY2));
    x = converted(x, m_set.option(Option::WertumwandlungX));
    setRelativZeroX(x);
    if (!m_recording && startCriteriaMet(y, x, y2)) {
        m_recording = true;
        setStatus(TextSlot::Recording, RunColour::Lime);
        if (mode() != 8)
            setStartTime();
        if (m_set.on(Option::WegNullen) && mode() != 8) {
            if (!reversed())
                m_xZeroRef = x;
            setRelativZeroX(x);
            x = 0.0;
        }
    }
    if (!m_recording) {
        showValues(y, x, y2);
        return;
    }
    if (!m_returnCurveStarted)
        testInflex(y, x);
    writeVal(y, x, y2);
    if (m_set.MotorConnected && mode() >= 1 && mode() <= 5 && m_pointNo > 10)
        switchContacts(y, x);
    if (mode() == 8) {
        if (m_cycleCount == 1) {
            ++m_pointNo;
            writeVal(y, x, y2);
        }
        setCancel1(true);
    }
    endTest(y, x, y2);
    ++m_pointNo;
    switch (mode()) {
    case 2: case 4: case 9: case 10: m_reversalRef = y; m_reversalRefTaken = true; break;
    case 3: case 5: m_reversalRef = x; m_reversalRefTaken = true; break;
    default: break;
    }
}

double RunEngine::storedX(double x, bool forSwitch) const
{
    switch (m_set.XaxTypeCode) {
    case 1:
        return double(m_elapsedMs) / 1000.0;
    case 2: case 4:
        if (mode() == 4 || mode() == 5)
            return (!forSwitch && m_startDistance > m_stopDistance) ? m_microStartRef - m_microPos : m_microPos;
        return x;
    case 3:
        return mode() == 8 ? double(m_cycleNo) : double(m_pointNo);
    default:
        return x;
    }
}

void RunEngine::writeVal(double y, double x, double y2)
{
    if (m_cancel1)
        return;
    const double sx = storedX(x, false);
    RunPoints &p = *m_points;
    if (m_curveNo == 1) {
        const long long slot = m_pointNo - 1;
        if (RunPoints::inRange(slot)) {
            p.x1[slot] = sx;
            p.y1[slot] = y;
            p.number[slot] = int(m_pointNo);
            if (m_set.UseCom2) {
                p.y2[slot] = y2;
                p.x2[slot] = std::fabs(y - y2);
            }
        }
        if (m_dev.view)
            m_dev.view->pointAdded(1, sx, y);
        if (y > m_set.ActiveLimitU && y > m_peakAboveLimit)
            m_peakAboveLimit = y;
    } else if (m_curveNo == 2) {
        // Return point n sits beside the forward point of the same position.
        const long long slot = p.count - m_returnSlotOffset - m_pointNo;
        if (RunPoints::inRange(slot)) {
            p.y2[slot] = y;
            p.x2[slot] = sx;
        }
        if (m_dev.view)
            m_dev.view->pointAdded(2, sx, y);
    }
    showValues(y, x, y2);
}

void RunEngine::showValues(double y, double x, double y2)
{
    RunValues v;
    v.y = y;
    v.x = x;
    v.y2 = y2;
    v.pointNo = m_pointNo;
    v.elapsedSeconds = int(m_elapsedMs / 1000);
    v.timeAxis = m_set.XaxTypeCode == 1;
    v.showX = m_set.XaxTypeCode != 3;
    m_dev.panel.values(v);
}

void RunEngine::testInflex(double y, double x)
{
    // The reversal compares the quantity the mode takes as its reference (Y in modes 2, 4, 9
    // and 10, X in modes 3 and 5) with the previous one; before a first reference, no test.
    const double fraction = m_set.Prozent / 100.0;
    const bool byY = mode() == 2 || mode() == 4 || mode() == 9 || mode() == 10;
    const bool byX = mode() == 3 || mode() == 5;
    if (fraction > 0.0 && m_reversalRefTaken && (byX || byY) && !m_returnCurveStarted) {
        const double value = std::fabs(byY ? y : x);
        const double ref = std::fabs(m_reversalRef);
        if (value < ref - ref * fraction) {
            if (m_curveCount == m_curveNo)
                setCancel1(true);
            ++m_curveNo;
            m_maxPoints = std::max<long long>(0, m_pointNo - 2);
            m_points->count = int(std::clamp<long long>(m_pointNo - 1, 0, RunPoints::Capacity));
            m_returnSlotOffset = 1;
            m_pointNo = 0;
            m_returnCurveStarted = true;
        }
    }
    if (!m_cancel1 && mode() == 9) {
        if (y == m_reversalRef && m_reversalRefTaken) {
            if (++m_equalYCount > StandstillRepeats)
                m_stopTimeMs = 0.0;
        } else {
            m_equalYCount = 0;
        }
    }
}

void RunEngine::switchContacts(double y, double x)
{
    RunMotor &motor = m_dev.motor;
    if (m_set.on(Option::Schaltkontakt) && motorFree()) {
        const QString reply = motor.readInputs();
        if ((reply == QLatin1String("5") || reply == QLatin1String("7")) && reply != m_switchState) {
            if (!m_cancel1)
                m_dev.store.switchChanged(storedX(x, true), y);
            m_switchState = m_switchState == QLatin1String("7") ? QStringLiteral("5") : QStringLiteral("7");
        }
    }
    if (m_set.on(Option::SchalterTesten) && motorFree()) {
        if (motor.readInputs() == QString::number(m_stopSwitchCode)) {
            setCancel1(true);
            ++m_curveNo;
            motor.brk();
        }
    }
}

bool RunEngine::stopCriterionMet(double y, double x, double y2) const
{
    if (m_notestActive)
        return m_cancel1;
    const bool distance = reversed() ? cut3(x) <= m_stopDistance : std::fabs(x) >= std::fabs(m_stopDistance);
    // A curve never holds more points than the buffer has slots: forward slots end at the
    // capacity, return slots at slot 0.
    const bool full = m_curveNo == 2 ? m_points->count - m_returnSlotOffset - m_pointNo <= 0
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
    if (!stopCriterionMet(y, x, y2))
        return false;
    endOfCurve(y, x, y2);
    return true;
}

bool RunEngine::testOverLoad(double y)
{
    if (!m_dev.overload.reached(y))
        return false;
    m_dev.panel.message(TextSlot::OverloadMessage, {});
    m_cycleCount = 1;
    return true;
}

void RunEngine::endOfCurve(double y, double x, double y2)
{
    showValues(y, x, y2);
    if (testOverLoad(y))
        m_finishPending = true;
    setStatus(TextSlot::MeasurementFinished, RunColour::Red);
    if (m_set.on(Option::StopZyklus) && m_cycleCount > 1 && !m_runAborted) {
        const bool frameOk = !m_set.on(Option::UseLimitFrame) || m_dev.store.firstFrameOk(*m_points);
        if (std::fabs(y) >= std::fabs(m_stopForce) || !frameOk) {
            if (m_set.MotorConnected)
                m_dev.motor.brk();
            m_dev.panel.askYesNo(TextSlot::CyclesStopped);
            m_runAborted = true;
            setCancel1(true);
        }
    }
    const bool returning = mode() >= 3 && mode() <= 5;
    if (returning && !m_returnCurveStarted && !m_runAborted && m_curveCount > 1 && m_curveNo == 1) {
        beginReturnCurve();
        return;
    }
    markStop(y, x);
    if (m_set.MotorConnected && !m_runAborted) {
        RunMotor &motor = m_dev.motor;
        motor.setAborted(false);
        motor.brk();
        setStatus(TextSlot::MovingToReference, RunColour::Yellow);
        if (m_set.on(Option::AutoZeroBack) && motorFree()) {
            motor.referenceRun();
            if (motorFree())
                motor.afterMove();
        }
    }
    if (m_cycleNo < m_cycleCount && !m_runAborted)
        nextCycle();
    else
        runEnd();
}

void RunEngine::beginReturnCurve()
{
    if (m_set.MotorConnected)
        m_dev.motor.brk();
    if (!m_set.on(Option::KraftFor2))
        m_stopForce = 10000.0;
    m_curveNo = 2;
    m_maxPoints = m_pointNo;
    m_points->count = int(std::clamp<long long>(m_pointNo, 0, RunPoints::Capacity));
    m_returnSlotOffset = 0;
    m_pointNo = 0;
    m_returnCurveStarted = true;
    // A reversed plan runs back past its start: its stop travel changes sign once.
    m_stopDistance = reversed() ? -m_stopDistance : m_stopDistance * 2.0;
    waitFor(1000, Then::ReturnPause);
}

void RunEngine::continueReturnCurve()
{
    if (!m_cancel1)
        m_dev.instruments.flushInput(ChannelA);
    if (m_set.MotorConnected && m_set.MotorTyp != 0) {
        m_dev.motor.brk();
        if (motorFree())
            m_dev.motor.goZero();
    } else if (m_set.CodeGeraet == RotaryDriveCode) {
        if (!m_dev.overload.hit() || m_dev.panel.askYesNo(TextSlot::HomeAfterOverload))
            m_dev.rotary.home();
    }
    if (!m_cancel1)
        m_dev.instruments.flushInput(ChannelA);
    m_state = State::Acquire;
}

void RunEngine::nextCycle()
{
    m_finishPending = true;
    if (mode() != 8) {
        const bool kept = m_cycleNo % m_keepEveryNth == 0 || m_cycleNo == 1;
        if (kept) {
            if (m_curveNo == 1)
                m_points->count = int(std::clamp<long long>(m_pointNo, 0, RunPoints::Capacity));
            const QString error = m_dev.store.paste(*m_points, m_curveCount, m_runAborted);
            if (!error.isEmpty())
                m_dev.panel.message({}, error);
            m_dev.store.finishMeasurement();
            if (m_set.on(Option::SaveEachLast) && 2LL * m_keepFirstLastCount < m_cycleNo) {
                const int surplus = m_dev.store.measurementCount() - m_measurementsAtStart - 2;
                if (surplus >= m_keepFirstLastCount)
                    m_dev.store.deleteMeasurementBack(m_keepFirstLastCount);
            }
            if (!m_runAborted)
                m_dev.store.appendMeasurement();
        } else {
            m_dev.store.deletePoints();
            if (m_dev.view)
                m_dev.view->runFinished();
        }
    }
    m_curveSetStored = mode() != 8;
    ++m_cycleNo;
    m_dev.panel.cycle(m_cycleNo, m_cycleCount);
    if (m_set.MotorConnected) {
        RunMotor &motor = m_dev.motor;
        motor.setAborted(false);
        motor.startCom();
        motor.afterMove();
        if (motorFree())
            motor.afterMove();
    }
    waitAfterTest(m_set.Int3, Then::NextCycle);
}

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
        if (m_set.MotorConnected && !m_set.useMotorPos) {
            motor.setAborted(false);
            motor.startCom();
            motor.afterMove();
            if (motorFree())
                motor.afterMove();
        }
    }
    m_finishPending = true;
    // Stopped between cycles: the last curve set is stored already.
    if (!m_curveSetStored) {
        if (m_curveNo == 1)
            m_points->count = int(std::clamp<long long>(m_pointNo, 0, RunPoints::Capacity));
        const QString error = m_dev.store.paste(*m_points, m_curveCount, m_runAborted);
        if (!error.isEmpty())
            m_dev.panel.message({}, error);
    }
    m_marks.time = double(m_elapsedMs) >= m_set.StopZeit * 1000.0;
    m_marks.count = m_set.MaxWerte < 0 || m_pointNo >= m_set.MaxWerte;
    m_dev.panel.stopMarks(m_marks);
    close();
}

void RunEngine::markStop(double y, double x)
{
    const double xCut = cut3(x);
    m_marks.x = m_marks.x || (reversed() ? xCut <= m_set.StopWeg : xCut >= m_set.StopWeg);
    m_marks.y = m_marks.y || std::fabs(y) >= std::fabs(m_set.StopKraft);
}

void RunEngine::close()
{
    if (m_state == State::Closed)
        return;
    m_state = State::Closed;
    setCancel1(true);
    RunStore &store = m_dev.store;
    m_lastFinished = false;
    if (store.pointCount() < 2) {
        store.deleteMeasurement();
        m_finishPending = false;
    } else if (m_finishPending) {
        store.finishMeasurement();
        m_finishPending = false;
        m_lastFinished = true;
    }
    if (m_dev.view)
        m_dev.view->runFinished();
}

void RunEngine::waitAfterTest(int seconds, Then then)
{
    // Plan values below 0 wait nothing rather than for hours.
    const int s = std::max(0, seconds);
    if (s > 0)
        setStatus(TextSlot::WaitingTime, RunColour::Red, QStringLiteral("    %1 [s] ").arg(s));
    waitFor(std::uint32_t(s) * 1000u, then);
}

void RunEngine::waitFor(std::uint32_t ms, Then then)
{
    m_waitStart = m_dev.clock.nowMs();
    m_waitMs = ms;
    m_then = then;
    m_state = State::Waiting;
}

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

void RunEngine::deviceLost(int channel, const RunReading &reading)
{
    // The status line always names the device and port; a box only when the driver showed none.
    m_lostDetail = QStringLiteral("%1: %2").arg(m_dev.instruments.describe(channel), reading.error);
    if (!reading.errorShown)
        m_dev.panel.message({}, m_lostDetail);
    if (m_inStep)
        m_pendingStop = StopKind::User;
    else
        handleStop(StopKind::User);
    // The failed step stores nothing more.
    if (channel == ChannelA) setCancel1(true); else setCancel2(true);
}

void RunEngine::stop()
{
    if (m_state == State::Idle || m_state == State::Closed || m_statusSlot == TextSlot::MeasurementFinished)
        return;
    // The drivers see the cancel flags at once, so a wait in flight ends now.
    setCancel1(true);
    if (m_set.MotorConnected)
        m_dev.motor.setAborted(true);
    if (m_inStep)
        m_pendingStop = StopKind::User;
    else
        handleStop(StopKind::User);
}

void RunEngine::hardStop()
{
    if (m_state == State::Idle || m_state == State::Closed)
        return;
    setCancel1(true);
    if (m_set.MotorConnected)
        m_dev.motor.setAborted(true);
    if (m_inStep)
        m_pendingStop = StopKind::Hard;
    else
        handleStop(StopKind::Hard);
}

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

void RunEngine::setStatus(TextSlot slot, RunColour colour, const QString &suffix)
{
    m_statusSlot = slot;
    m_dev.panel.status(slot, colour, suffix);
    if (m_dev.view)
        m_dev.view->statusChanged(slot, colour);
}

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

bool RunEngine::motorFree() const
{
    return m_set.MotorConnected && !m_dev.motor.aborted();
}

std::int64_t RunEngine::elapsedSince(std::uint32_t tick) const
{
    return std::int64_t(std::uint32_t(m_dev.clock.nowMs() - tick));
}
