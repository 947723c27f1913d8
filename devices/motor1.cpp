// The motor driver: guards, framing, reply collection, standstill polls, position reads and
// the brake watchdog over one SerialLine.
#include "motor1.h"

#include "devicenotice.h"

#include "globals.h"
#include "motorini.h"
#include "serialline.h"
#include "textslots.h"
#include "userdialogs.h"
#include "waitclock.h"
#include "waitloop.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Time a position read or an inputs read waits for a reply before TT3GetVal runs the watchdog path
// or ReadInputs tells the collector it timed out.
constexpr int WatchdogMs = 1000;
// Passed as the capBytes of the port's trace file motor.TRC in MotorOpen.
constexpr int TraceCapBytes = 90000;
// Passed as the capBytes of the port's log file motor.LOG in MotorOpen.
constexpr int LogCapBytes = 100000;
// Upper bound on the ready polls of MotorAfterMoveBerger. Each poll pauses 400 ms, writes, then
// pauses 100 ms, so 101 polls end the wait after about 101 × 500 ms ≈ 50.5 s, plus write time.
constexpr int BergerPolls = 101;

// Restores the collection flag on every way out of a send.
class ListeningPause
{
public:
    // Collection is turned off for the scope, and whether it was on is remembered.
    explicit ListeningPause(bool &listening) : m_flag(listening), m_was(listening) { m_flag = false; }
    ~ListeningPause()
    {
        // Only a flag that was set is written back. When it was clear, whatever the scope left
        // stays.
        if (m_was)
            m_flag = true;
    }
    ListeningPause(const ListeningPause &) = delete;
    ListeningPause &operator=(const ListeningPause &) = delete;

private:
    bool &m_flag;
    bool m_was;
};

// Trace and log files go into globals::AppDir, or into the current directory when AppDir is empty.
QString portFile(const char *name)
{
    return QDir(globals::AppDir.isEmpty() ? QDir::currentPath() : globals::AppDir).filePath(QString::fromLatin1(name));
}

} // namespace

// One operation of the driver; the driver is busy while any runs. A stop command begins in
// the current stop generation; any other operation nested in one inherits the outer one's,
// so the nested calls of an interrupted operation end as well. The last one to end sends
// a brake a watchdog asked for meanwhile.
class TMotor1::Exchange
{
public:
    // The outer scope's generation and stop kind are saved so the destructor can hand them back
    // when a nested operation ends.
    Exchange(TMotor1 &motor, bool stopCommand)
        : m_motor(motor)
        , m_outerGeneration(motor.m_scopeGeneration)
        , m_outerStop(motor.m_scopeIsStop)
    {
        // Only the outermost operation or a stop command takes the current generation. Example:
        // Stop moves m_stopGeneration from 4 to 5 while a GoA runs in scope 4. A nested
        // MotorAfterMove keeps scope 4 and is interrupted. A nested Motormodus starts in scope 5
        // as a stop and may still send.
        if (m_motor.m_busyDepth == 0 || stopCommand) {
            m_motor.m_scopeGeneration = m_motor.m_stopGeneration;
            m_motor.m_scopeIsStop = stopCommand;
        }
        // busyChanged(true) fires only on the step from 0 to 1, so nested operations emit nothing.
        if (m_motor.m_busyDepth++ == 0)
            emit m_motor.busyChanged(true);
    }
    ~Exchange()
    {
        m_motor.m_scopeGeneration = m_outerGeneration;
        m_motor.m_scopeIsStop = m_outerStop;
        if (--m_motor.m_busyDepth > 0)
            return;
        emit m_motor.busyChanged(false);
        // The pending flag is cleared before motorBreak. motorBreak's own Exchange ends at depth 0
        // again and would otherwise brake a second time. That Exchange starts in the generation
        // the watchdog moved on to, so it is not interrupted.
        if (m_motor.m_brakePending) {
            m_motor.m_brakePending = false;
            m_motor.motorBreak();
        }
    }
    Exchange(const Exchange &) = delete;
    Exchange &operator=(const Exchange &) = delete;

private:
    TMotor1 &m_motor;
    quint64 m_outerGeneration;
    bool m_outerStop;
};

TMotor1::TMotor1(QObject *parent)
    : QObject(parent)
    , m_port(new SerialLine(this))
    , m_notice(new DeviceNotice([this] { return isBusy(); }, this))
{
    connect(m_port, &SerialLine::dataAvailable, this, &TMotor1::onDataAvailable);
    connect(m_port, &SerialLine::inputChanged, this, &TMotor1::wake);
    connect(m_port, &SerialLine::deviceLost, this, &TMotor1::onDeviceLost);
    // The notice learns that an exchange is over only when the driver goes idle, not when a nested
    // operation ends.
    connect(this, &TMotor1::busyChanged, m_notice, [this](bool busy) {
        if (!busy)
            m_notice->exchangeEnded();
    });
}

TMotor1::~TMotor1() = default;

// The wake makes every running wait re-check interrupted() at once instead of at its deadline.
void TMotor1::setFAbort(bool on)
{
    m_abort = on;
    emit wake();
}

void TMotor1::setFOnline(bool on)
{
    m_online = on;
    emit wake();
}

// Moving the generation on interrupts every scope begun before, including a stop command already
// running. m_stopped also keeps new non-stop operations from sending until beginCommand.
void TMotor1::Stop()
{
    ++m_stopGeneration;
    m_stopped = true;
    emit wake();
}

void TMotor1::beginCommand()
{
    m_stopped = false;
}

// m_stopped is left alone, so commands after the brake are accepted without beginCommand.
void TMotor1::brakeFromWatchdog()
{
    if (!isBusy()) {
        motorBreak();
        return;
    }
    // The running exchange sees interrupted() after its current wait. The outermost Exchange
    // destructor then sends the brake.
    ++m_stopGeneration;
    m_brakePending = true;
    emit wake();
}

bool TMotor1::interrupted() const
{
    // A changed generation interrupts even stop commands begun before it. m_stopped and a quit
    // interrupt only non-stop scopes.
    if (m_abort || m_stopGeneration != m_scopeGeneration)
        return true;
    // A stop command still goes out after a Stop and while the program quits.
    return !m_scopeIsStop && (m_stopped || WaitLoop::quitRequested());
}

// A pause that runs to its time returns true. One ended by abort, Stop, a brake or a quit returns
// false. ms is clamped to 0..65535.
bool TMotor1::pause(int ms)
{
    WaitLoop wait;
    wait.wakeOn(this, &TMotor1::wake);
    wait.until([this] { return interrupted(); }, std::clamp(ms, 0, 65535));
    return !interrupted();
}

// --- connection -------------------------------------------------------------------------

void TMotor1::FormCreate()
{
    setFOnline(false);
}

void TMotor1::MotorOpen(int com)
{
    if (!m_online)
        return;
    if (FStepsPerMM == 0.0)
        FStepsPerMM = 20.0;
    // A positive baud in the type's row is used as given. A negative one means the rate comes from
    // the Motor.ini text, with 19200 when that text is empty. A zero leaves the port's rate as it
    // is.
    const MotorTypeInfo *info = motorprotocols::typeInfo(FMotorTyp);
    if (info && info->baud > 0) {
        m_port->setBaud(info->baud);
    } else if (info && info->baud < 0) {
        const QString text = MotorSettings.MotorBaudText.trimmed();
        m_port->setBaud(text.isEmpty() ? 19200 : text.toInt());
    }
    m_port->setTrace({.on = true, .path = portFile("motor.TRC"), .capBytes = TraceCapBytes});
    m_port->setLog({.on = true, .path = portFile("motor.LOG"), .capBytes = LogCapBytes});
    // The open runs as a stop command, so it still goes ahead after a Stop.
    const Exchange exchange(*this, true);
    const bool opened = m_port->setComNumber(com) && m_port->open();
    pause(100);
    // isOpen is checked again after the pause, so a port that closed within it also counts as a
    // failure.
    if (!opened || !m_port->isOpen()) {
        m_notice->post(UserDialogs::Kind::Error, uiText(TextSlot::MotorPortCannotOpen));
        setFAbort(true);
        setFOnline(false);
        globals::ComError = globals::FlagTrue;
        return;
    }
    // Stale input, a previous reply and the old collector state are dropped. Nothing received
    // before the open can become a reply.
    m_port->flushInput();
    m_port->flushOutput();
    m_collector = MotorReplyCollector(FMotorTyp);
    m_reply.clear();
    m_replyReady = false;
    if (info && !info->trigger.isEmpty())
        m_port->addDataTrigger(info->trigger);
}

void TMotor1::StartCom()
{
    if (m_online)
        run(MotorOp::StartCom, 0.0);
}

void TMotor1::motorRESET()
{
    if (m_online)
        run(MotorOp::Reset, 0.0);
}

void TMotor1::Close()
{
    if (!m_online)
        return;
    // Abort is set first so every running wait ends. With collection off, onDataAvailable ignores
    // what still arrives.
    setFAbort(true);
    m_listening = false;
    m_port->close();
}

void TMotor1::StoPCom()
{
    if (m_online)
        Close();
}

// --- framing ----------------------------------------------------------------------------

void TMotor1::MotorSendLine(const QByteArray &text)
{
    // This is a non-stop scope, so after a Stop nothing is sent until beginCommand.
    const Exchange exchange(*this, false);
    sendLine(text);
}

void TMotor1::sendLine(const QByteArray &text, bool keepReply)
{
    // sendLine opens no Exchange of its own. It runs in its caller's scope and generation.
    if (interrupted())
        return;
    const MotorTypeInfo *info = motorprotocols::typeInfo(FMotorTyp);
    if (!info || FMotorTyp == MotorTyp4FM)
        return;
    // The guard restores collection on every return, including the one after an interrupted
    // pre-send wait.
    ListeningPause listeningOff(m_listening);
    if (info->flushBefore) {
        m_port->flushOutput();
        m_port->flushInput();
    }
    if (info->waitBeforeMs > 0 && !pause(info->waitBeforeMs))
        return;
    m_port->write(motorprotocols::framed(FMotorTyp, text));
    // The result of the pause is not checked. The write has happened, and the caller's next
    // interrupted() check ends the operation.
    pause(info->waitAfterMs);
    // With keepReply, an answer that arrived during the pause stays in the input for the
    // standstill wait.
    if (info->flushInAfter && !keepReply)
        m_port->flushInput();
}

void TMotor1::sendFm(const QByteArray &text, bool flushAfter)
{
    m_port->flushInput();
    m_listening = false;
    if (interrupted())
        return;
    m_port->write(motorprotocols::framed(MotorTyp4FM, text));
    // With flushAfter false, as in the position read, the reply is left in the input for the
    // collector, which is switched back on below.
    pause(5);
    if (flushAfter)
        m_port->flushInput();
    m_listening = true;
}

void TMotor1::escStop()
{
    m_listening = false;
    m_port->flushInput();
    m_port->flushOutput();
    // Collection is off around the single ESC byte, and whatever arrives in the 50 ms after it is
    // flushed, not collected.
    m_port->putChar('\x1B');
    pause(50);
    m_port->flushInput();
    m_port->flushOutput();
    m_listening = true;
}

void TMotor1::blankReset()
{
    m_port->flushOutput();
    m_port->flushInput();
    m_port->putChar(' ');
    pause(100);
    m_port->flushOutput();
    m_port->flushInput();
}

void TMotor1::fmStart(const QByteArray &bytes)
{
    m_listening = false;
    m_port->write(bytes);
    pause(2);
    m_port->flushInput();
    m_listening = true;
}

void TMotor1::run(MotorOp op, double value)
{
    // Break and Reset run as stop commands, so they still go out after a Stop.
    const Exchange exchange(*this, op == MotorOp::Break || op == MotorOp::Reset);
    if (interrupted())
        return;
    const MotorCommands commands = motorprotocols::commands(
        FMotorTyp, op,
        {.value = value, .stepsPerMM = FStepsPerMM, .speedPer1MM = MotorSettings.SpeedPer1MM,
         .da58Kanal = MotorSettings.DA58Kanal.toLatin1()});
    // A warning from the command table is posted before any step is sent.
    if (!commands.warning.isEmpty())
        m_notice->post(UserDialogs::Kind::Warning, commands.warning);
    for (const MotorStep &step : commands.steps) {
        // Checked before every step, so an interrupted move sends none of its remaining steps.
        if (interrupted())
            return;
        switch (step.kind) {
        case MotorStep::Kind::Line:
            if (FMotorTyp == MotorTyp4FM)
                sendFm(step.text, true);
            else
                sendLine(step.text);
            break;
        case MotorStep::Kind::Wait:
            pause(step.ms);
            break;
        case MotorStep::Kind::Standstill:
            MotorAfterMove();
            break;
        case MotorStep::Kind::PositionRead: {
            double pos = 0.0;
            bool changed = false;
            // The position itself is discarded here. TT3GetVal still updates FLastPos, and
            // MotorTurns for types that count turns.
            TT3GetVal(FMotorTyp, pos, changed);
            break;
        }
        case MotorStep::Kind::EscStop:
            escStop();
            break;
        case MotorStep::Kind::BlankReset:
            blankReset();
            break;
        case MotorStep::Kind::FmStart:
            fmStart(step.text);
            break;
        }
    }
}

// --- operations -------------------------------------------------------------------------

void TMotor1::MotorGoA(double distanceMM)
{
    if (m_online)
        run(MotorOp::GoA, distanceMM);
}

void TMotor1::MotorGoANoAM(double distanceMM)
{
    if (m_online && !m_abort)
        run(MotorOp::GoANoAM, distanceMM);
}

void TMotor1::MotorGoAMicrostep(double distanceMM)
{
    run(MotorOp::GoAMicrostep, distanceMM);
}

void TMotor1::SetSpeed(quint16 speed)
{
    if (m_online && !m_abort)
        run(MotorOp::SetSpeed, speed);
}

void TMotor1::SetAccel(int percent)
{
    run(MotorOp::SetAccel, percent);
}

void TMotor1::motorZero()
{
    if (m_online && !m_abort)
        run(MotorOp::Zero, 0.0);
}

void TMotor1::motorGoZero()
{
    if (m_online)
        run(MotorOp::GoZero, 0.0);
}

void TMotor1::MotorReferenzfahrt(quint16 speed)
{
    if (!m_online)
        return;
    // SetSpeed has its own online and abort guards. motorGoZero only needs online.
    SetSpeed(speed);
    motorGoZero();
}

void TMotor1::motorBreak()
{
    if (m_online && !m_abort)
        run(MotorOp::Break, 0.0);
}

void TMotor1::EndschalterOffner()
{
    if (m_online && !m_abort)
        run(MotorOp::LimitNormallyClosed, 0.0);
}

void TMotor1::EndschalterSchliesser()
{
    if (m_online && !m_abort)
        run(MotorOp::LimitNormallyOpen, 0.0);
}

void TMotor1::Motormodus(int mode)
{
    // A mode that ends a move follows the stop command, so it is sent after a Stop as well.
    const Exchange exchange(*this, true);
    const MotorTypeInfo *info = motorprotocols::typeInfo(FMotorTyp);
    if (m_online && info && !info->modeCommand.isEmpty())
        sendLine(info->modeCommand + QByteArray::number(mode));
}

// --- waits ------------------------------------------------------------------------------

bool TMotor1::waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    WaitLoop wait;
    // New input wakes the wait as well as the driver's own wake signal.
    wait.wakeOn(this, &TMotor1::wake).wakeOn(m_port, &SerialLine::inputChanged);
    return wait.until(
               [&] {
                   if (interrupted())
                       return true;
                   // Pending port events are handled inside the condition so onDataAvailable can
                   // deliver a reply. interrupted() is checked again because that handling can set
                   // abort or change the generation.
                   m_port->dispatchEvents();
                   return interrupted() || done();
               },
               timeoutMs)
        != WaitEnd::Deadline;
}

void TMotor1::StopTimeM(int ms)
{
    // A non-stop scope, so a Stop ends the wait early.
    const Exchange exchange(*this, false);
    pause(ms);
}

void TMotor1::collectWaiting(QString &into)
{
    while (!interrupted() && m_port->bytesWaiting() > 0) {
        const std::optional<char> c = m_port->takeChar();
        if (!c)
            break;
        // Only bytes above the space character are kept, dropping controls, CR/LF and blanks. For
        // example, the bytes "1\r\n" become "1".
        if (static_cast<unsigned char>(*c) > ' ')
            into += QChar::fromLatin1(*c);
    }
}

void TMotor1::MotorAfterMove()
{
    const Exchange exchange(*this, false);
    if (!m_online || interrupted())
        return;
    const MotorTypeInfo *info = motorprotocols::typeInfo(FMotorTyp);
    if (!info)
        return;
    switch (info->standstill) {
    case MotorStandstill::None:
        break;
    case MotorStandstill::Answer:
        standstillAnswer(*info);
        break;
    case MotorStandstill::Poll:
        standstillPoll(*info);
        break;
    }
}

void TMotor1::standstillAnswer(const MotorTypeInfo &info)
{
    // The answer may come within the pause after the query: it is kept, not flushed.
    sendLine(info.pollText, true);
    // The controller answers once the move has ended, however long it takes; Stop, abort
    // and quit end the wait earlier.
    waitUntil(
        [this, &info] {
            // Every waiting byte is consumed. Bytes that are not standstill marks are discarded.
            while (m_port->bytesWaiting() > 0) {
                const std::optional<char> c = m_port->takeChar();
                if (c && info.standstillMarks.contains(*c)) {
                    MotorStandstill = 1;
                    return true;
                }
            }
            // A closed port ends the wait, since no answer can come.
            return !m_port->isOpen();
        },
        WaitLoop::NoDeadline);
}

void TMotor1::standstillPoll(const MotorTypeInfo &info)
{
    m_listening = false;
    if (info.pollFlushesOutput)
        m_port->flushOutput();
    m_port->flushInput();
    // FReply is not cleared between polls: text from earlier polls stays and is searched again.
    // Unlike type 3 there is no poll limit. Only a mark, interruption or going offline ends the
    // loop.
    FReply.clear();
    for (;;) {
        if (!pause(400) || !m_online)
            break;
        m_port->write(info.pollText);
        pause(100);
        collectWaiting(FReply);
        m_port->flushOutput();
        m_port->flushInput();
        const QString reply = FReply.trimmed();
        if (interrupted() || std::any_of(info.standstillMarks.begin(), info.standstillMarks.end(),
                                   [&reply](char mark) { return reply.contains(QLatin1Char(mark)); }))
            break;
    }
    // Collection is switched back on only when the wait ended normally.
    if (!interrupted())
        m_listening = true;
    // Motormodus runs as a stop command, so the mode is sent even after a Stop ended the wait. An
    // abort still prevents it.
    if (info.modeAfterStandstill)
        Motormodus(*info.modeAfterStandstill);
}

void TMotor1::MotorAfterMoveBerger()
{
    const Exchange exchange(*this, false);
    if (FMotorTyp != MotorTyp3Berger || interrupted())
        return;
    m_port->flushOutput();
    m_port->flushInput();
    FReply.clear();
    for (int poll = 0; poll < BergerPolls; ++poll) {
        if (!pause(400) || !m_online)
            break;
        m_port->write("?");
        pause(100);
        collectWaiting(FReply);
        m_port->flushOutput();
        m_port->flushInput();
        // A '1' anywhere in the gathered text counts as ready.
        if (FReply.trimmed().contains(u'1') || interrupted())
            break;
    }
}

void TMotor1::StartProgramBerger(int number, bool asLetter)
{
    const Exchange exchange(*this, false);
    // The number must be 1..9. As a letter, 1 gives 'A' and 9 gives 'I'.
    if (FMotorTyp != MotorTyp3Berger || interrupted() || number < 1 || number > 9)
        return;
    // The program starts after the ready wait ends for any reason but interruption, including
    // after all 101 polls without a '1'.
    MotorAfterMoveBerger();
    if (interrupted())
        return;
    m_port->write(asLetter ? QByteArray(1, static_cast<char>('A' + number - 1)) : QByteArray::number(number));
    pause(10);
}

// --- replies ----------------------------------------------------------------------------

void TMotor1::onDataAvailable(int count)
{
    // Types that collect nothing leave the input to their direct reads.
    if (m_abort || !m_listening || !m_collector.collects())
        return;
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        const std::optional<char> c = m_port->takeChar();
        if (!c)
            break;
        bytes.append(*c);
    }
    // The ready flag is cleared before feeding, so only a reply completed from this chunk counts.
    // When one chunk completes several replies, the last one is kept.
    m_replyReady = false;
    const QStringList done = m_collector.feed(bytes);
    if (!done.isEmpty()) {
        m_reply = done.last();
        m_replyReady = true;
        emit wake();
    }
}

bool TMotor1::waitForReply(QString &text, int timeoutMs)
{
    // text stays empty when the wait ends because collection stopped, the port closed or the
    // operation was interrupted.
    text.clear();
    // A closed port delivers nothing more: the wait ends instead of hanging until Stop.
    const bool inTime = waitUntil([this] { return m_replyReady || !m_listening || !m_port->isOpen(); }, timeoutMs);
    if (!interrupted() && m_replyReady)
        text = m_reply;
    // True also when the wait ended without a reply, as long as the deadline did not pass.
    return inTime;
}

void TMotor1::ReadInputs()
{
    const Exchange exchange(*this, false);
    const MotorInputsRead *inputs = motorprotocols::inputsRead(FMotorTyp);
    if (!m_online || interrupted() || !inputs)
        return;
    // Pending port events are handled before the reply state is reset, so a stale reply is dropped
    // rather than taken as the answer.
    m_port->dispatchEvents();
    m_listening = true;
    FReply.clear();
    m_replyReady = false;
    m_port->write(motorprotocols::framed(FMotorTyp, inputs->command));
    // A silent controller gives an empty reply after the watchdog time instead of a hang.
    if (!waitForReply(MotorReplyLine, WatchdogMs))
        m_collector.timedOut();
    // The parser also runs on an empty line after a timeout.
    FReply = inputs->parse(MotorReplyLine);
}

bool TMotor1::TT3GetVal(int type, double &pos, bool &changed)
{
    const Exchange exchange(*this, false);
    if (interrupted())
        return false;
    m_listening = true;
    // The 3 ms pause runs before the watchdog clock starts.
    if (!pause(3))
        return false;
    const WaitClock &clock = WaitClock::current();
    const qint64 watchdogAt = clock.nowMs() + WatchdogMs;
    bool watchdogFired = false;
    // The reply, or false once the read has to end. A reply later than the watchdog time
    // brakes the motor (motor option on): the read then ends, and the late reply is
    // nobody's; the brake follows the read, never into it.
    const auto replyInto = [&](QString &line) {
        for (;;) {
            // Each try gets only what is left of the one 1000 ms budget. Example: a read starting
            // at t=0 that retries at t=700 waits at most 300 ms. After the watchdog fired, the
            // wait has no deadline.
            const int left = watchdogFired ? WaitLoop::NoDeadline
                                           : static_cast<int>(std::max<qint64>(watchdogAt - clock.nowMs(), 0));
            if (waitForReply(line, left))
                return !interrupted();
            watchdogFired = true;
            // When the motor option is on, the brake moves the generation on, so interrupted()
            // becomes true and the read ends. Otherwise the loop waits on without a deadline.
            Timer2Timer();
            if (interrupted())
                return false;
        }
    };
    const MotorPositionRead *how = motorprotocols::positionRead(type);
    if (!how)
        return false;
    std::optional<double> read;
    QString line;
    // The command is sent again until a reply parses. Input is flushed between tries so a bad
    // reply is not read twice.
    while (!read && !interrupted() && m_port->isOpen()) {
        m_replyReady = false;
        if (how->asCommand)
            sendFm(how->command, false);
        else
            m_port->write(motorprotocols::framed(type, how->command));
        if ((how->pauseMs == 0 || pause(how->pauseMs)) && replyInto(line)) {
            m_replyReady = false;
            read = how->parse(line);
        }
        if (!read && !interrupted())
            m_port->flushInput();
    }
    if (!read)
        return false;
    // Raw steps become mm. Example: 2000 steps at 20 steps/mm give pos 100.
    pos = *read / FStepsPerMM;
    if (how->countsTurns) {
        GetUmdrehung(changed, pos);
    } else {
        changed = pos != FLastPos;
        FLastPos = pos;
    }
    return true;
}

void TMotor1::GetUmdrehung(bool &changed, double x)
{
    // Only magnitudes are compared. Example: FLastTurnPos 10 and x 375 give 375 ≥ 370, so a turn
    // is counted and 375 is stored. x −400 would also count. FLastTurnPos 800 and x 430 give 430 <
    // 440, so a turn is counted as well.
    changed = x != FLastPos;
    FLastPos = x;
    const double a = std::abs(x);
    const double b = std::abs(FLastTurnPos);
    if ((a > b && a >= b + 360) || (a <= b && a < b - 360)) {
        FLastTurnPos = x;
        ++MotorTurns;
    }
}

// --- watchdog and failures ---------------------------------------------------------------

void TMotor1::Timer2Timer()
{
    // The brake is only requested when the MotorConnected flag is set. Otherwise nothing happens
    // and TT3GetVal keeps waiting.
    if (!globals::isSet(globals::MotorConnected))
        return;
    // The read ends with the brake: a reply it had begun to receive is nobody's.
    m_collector.timedOut();
    brakeFromWatchdog();
}

void TMotor1::onDeviceLost(const QString &message)
{
    // A controller that hung up ends every wait; the caller sees the driver aborted.
    m_listening = false;
    setFAbort(true);
    setFOnline(false);
    // The notice is posted after abort is set, so every wait has already been woken to end.
    m_notice->post(UserDialogs::Kind::Error, message);
}
