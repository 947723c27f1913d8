// The motor driver: guards, framing, reply collection, standstill polls, position reads and
// the brake watchdog over one SerialLine.
#include "motor1.h"

#include "globals.h"
#include "motorini.h"
#include "serialline.h"
#include "stoptime.h"
#include "texthelpers.h"
#include "userdialogs.h"

#include <QDir>
#include <QEventLoop>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int WatchdogMs = 1000;
constexpr int TraceCapBytes = 90000;
constexpr int LogCapBytes = 100000;
constexpr int BergerPolls = 101;
constexpr int SlotPortError = 263;

// Restores the collection flag on every way out of a send.
class ListeningPause
{
public:
    explicit ListeningPause(bool &listening) : m_flag(listening), m_was(listening) { m_flag = false; }
    ~ListeningPause()
    {
        if (m_was)
            m_flag = true;
    }
    ListeningPause(const ListeningPause &) = delete;
    ListeningPause &operator=(const ListeningPause &) = delete;

private:
    bool &m_flag;
    bool m_was;
};

QString portFile(const char *name)
{
    return QDir(globals::AppDir.isEmpty() ? QDir::currentPath() : globals::AppDir).filePath(QString::fromLatin1(name));
}

// A position reply as a number: blanks around it allowed, '.' as the decimal point.
std::optional<double> toNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

TMotor1::TMotor1(QObject *parent)
    : QObject(parent)
    , m_port(new SerialLine(this))
{
    m_watchdog.setInterval(WatchdogMs);
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &TMotor1::Timer2Timer);
    connect(m_port, &SerialLine::dataAvailable, this, &TMotor1::onDataAvailable);
    connect(m_port, &SerialLine::inputChanged, this, &TMotor1::wake);
    connect(m_port, &SerialLine::deviceLost, this, &TMotor1::onDeviceLost);
}

TMotor1::~TMotor1() = default;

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
    const MotorTypeInfo *info = motorprotocols::typeInfo(FMotorTyp);
    if (info && info->baud > 0) {
        m_port->setBaud(info->baud);
    } else if (info && info->baud < 0) {
        const QString text = MotorSettings.MotorBaudText.trimmed();
        m_port->setBaud(text.isEmpty() ? 19200 : text.toInt());
    }
    m_port->setTrace({.on = true, .path = portFile("motor.TRC"), .capBytes = TraceCapBytes});
    m_port->setLog({.on = true, .path = portFile("motor.LOG"), .capBytes = LogCapBytes});
    const bool opened = m_port->setComNumber(com) && m_port->open();
    StopTime(100);
    if (!opened || !m_port->isOpen()) {
        showError(globals::DictText[SlotPortError]);
        setFAbort(true);
        setFOnline(false);
        globals::ComError = globals::FlagTrue;
        return;
    }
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
    if (m_abort)
        return;
    const MotorTypeInfo *info = motorprotocols::typeInfo(FMotorTyp);
    if (!info || FMotorTyp == MotorTyp4FM)
        return;
    ListeningPause pause(m_listening);
    if (info->flushBefore) {
        m_port->flushOutput();
        m_port->flushInput();
    }
    if (info->waitBeforeMs > 0)
        StopTime(info->waitBeforeMs);
    m_port->write(motorprotocols::framed(FMotorTyp, text));
    StopTime(info->waitAfterMs);
    if (info->flushInAfter)
        m_port->flushInput();
}

void TMotor1::SendLineFM(const QByteArray &command, int digits, qint64 value)
{
    QByteArray text = command;
    if (digits == 4 || digits == 8)
        text += QByteArray::number(static_cast<quint32>(value), 16).toUpper().rightJustified(digits, '0');
    sendFm(text, digits == 0 || digits == 4 || digits == 8);
}

void TMotor1::sendFm(const QByteArray &text, bool flushAfter)
{
    m_port->flushInput();
    m_listening = false;
    if (m_abort)
        return;
    m_port->write(motorprotocols::framed(MotorTyp4FM, text));
    StopTime(5);
    if (flushAfter)
        m_port->flushInput();
    m_listening = true;
}

void TMotor1::escStop()
{
    m_listening = false;
    m_port->flushInput();
    m_port->flushOutput();
    m_port->putChar('\x1B');
    StopTime(50);
    m_port->flushInput();
    m_port->flushOutput();
    m_listening = true;
}

void TMotor1::blankReset()
{
    m_port->flushOutput();
    m_port->flushInput();
    m_port->putChar(' ');
    StopTime(100);
    m_port->flushOutput();
    m_port->flushInput();
}

void TMotor1::fmStart(const QByteArray &bytes)
{
    m_listening = false;
    m_port->write(bytes);
    StopTime(2);
    m_port->flushInput();
    m_listening = true;
}

void TMotor1::run(MotorOp op, double value)
{
    const MotorCommands commands = motorprotocols::commands(
        FMotorTyp, op,
        {.value = value, .stepsPerMM = FStepsPerMM, .speedPer1MM = MotorSettings.SpeedPer1MM,
         .da58Kanal = MotorSettings.DA58Kanal.toLatin1()});
    if (!commands.warning.isEmpty())
        showWarning(commands.warning);
    for (const MotorStep &step : commands.steps) {
        if (m_abort)
            return;
        switch (step.kind) {
        case MotorStep::Kind::Line:
            if (FMotorTyp == MotorTyp4FM)
                sendFm(step.text, true);
            else
                MotorSendLine(step.text);
            break;
        case MotorStep::Kind::Wait:
            StopTime(step.ms);
            break;
        case MotorStep::Kind::Standstill:
            MotorAfterMove();
            break;
        case MotorStep::Kind::PositionRead: {
            double pos = 0.0;
            bool changed = false;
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
    if (m_online && !m_abort && FMotorTyp == MotorTyp5)
        MotorSendLine("!" + QByteArray::number(mode));
}

// --- waits ------------------------------------------------------------------------------

void TMotor1::waitUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    const QMetaObject::Connection c = connect(this, &TMotor1::wake, &loop, &QEventLoop::quit);
    while (!done()) {
        m_port->dispatchEvents();
        if (done())
            break;
        loop.exec();
    }
    disconnect(c);
}

void TMotor1::StopTimeM(int ms)
{
    StopTime(ms);
}

void TMotor1::collectWaiting(QString &into)
{
    while (!m_abort && m_port->bytesWaiting() > 0) {
        const std::optional<char> c = m_port->takeChar();
        if (!c)
            break;
        if (static_cast<unsigned char>(*c) > ' ')
            into += QChar::fromLatin1(*c);
    }
}

void TMotor1::MotorAfterMove()
{
    if (!m_online || m_abort)
        return;
    const MotorTypeInfo *info = motorprotocols::typeInfo(FMotorTyp);
    if (!info)
        return;
    if (FMotorTyp == MotorTyp0) {
        MotorSendLine(":MS");
        // The controller answers once the move has ended.
        waitUntil([this] {
            while (!m_abort && m_port->bytesWaiting() > 0) {
                const std::optional<char> c = m_port->takeChar();
                if (c && (*c == 'S' || *c == 'Y')) {
                    MotorStandstill = 1;
                    return true;
                }
            }
            return m_abort || !m_port->isOpen();
        });
        return;
    }
    if (!info->pollText.isEmpty())
        standstillPoll(*info);
}

void TMotor1::standstillPoll(const MotorTypeInfo &info)
{
    m_listening = false;
    if (FMotorTyp != MotorTyp6)
        m_port->flushOutput();
    m_port->flushInput();
    FReply.clear();
    for (;;) {
        StopTime(400);
        if (!m_online || m_abort)
            break;
        m_port->write(info.pollText);
        StopTime(100);
        collectWaiting(FReply);
        m_port->flushOutput();
        m_port->flushInput();
        const QString reply = FReply.trimmed();
        if (m_abort || std::any_of(info.standstillMarks.begin(), info.standstillMarks.end(),
                                   [&reply](char mark) { return reply.contains(QLatin1Char(mark)); }))
            break;
    }
    if (!m_abort)
        m_listening = true;
    if (FMotorTyp == MotorTyp5)
        Motormodus(6);
}

void TMotor1::MotorAfterMoveBerger()
{
    if (FMotorTyp != MotorTyp3Berger)
        return;
    m_port->flushOutput();
    m_port->flushInput();
    FReply.clear();
    for (int poll = 0; poll < BergerPolls; ++poll) {
        StopTime(400);
        if (!m_online || m_abort)
            break;
        m_port->write("?");
        StopTime(100);
        collectWaiting(FReply);
        m_port->flushOutput();
        m_port->flushInput();
        if (FReply.trimmed().contains(u'1') || m_abort)
            break;
    }
}

void TMotor1::StartProgramBerger(int number, bool asLetter)
{
    if (FMotorTyp != MotorTyp3Berger || m_abort || number < 1 || number > 9)
        return;
    MotorAfterMoveBerger();
    if (m_abort)
        return;
    m_port->write(asLetter ? QByteArray(1, static_cast<char>('A' + number - 1)) : QByteArray::number(number));
    StopTime(10);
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
    m_replyReady = false;
    const QStringList done = m_collector.feed(bytes);
    if (!done.isEmpty()) {
        m_reply = done.last();
        m_replyReady = true;
        emit wake();
    }
}

void TMotor1::LoopforVal3(QString &text)
{
    if (m_abort)
        return;
    text.clear();
    // A closed port delivers nothing more: the wait ends instead of hanging until Stop.
    waitUntil([this] { return m_abort || m_replyReady || !m_listening || !m_port->isOpen(); });
    if (!m_abort && m_replyReady)
        text = m_reply;
}

void TMotor1::ReadInputs()
{
    if (!m_online || m_abort || FMotorTyp != MotorTyp1)
        return;
    m_port->dispatchEvents();
    m_listening = true;
    FReply.clear();
    m_replyReady = false;
    m_port->write("A129\r");
    LoopforVal3(MotorReplyLine);
    FReply = motorprotocols::switchDigit(MotorReplyLine);
}

bool TMotor1::TT3GetVal(int type, double &pos, bool &changed)
{
    if (m_abort)
        return false;
    m_listening = true;
    StopTime(3);
    m_watchdog.start();
    std::optional<double> read;
    QString line;
    while (!read && !m_abort && m_port->isOpen()) {
        m_replyReady = false;
        switch (type) {
        case MotorTyp1:
            m_port->write("Z\r");
            StopTime(2);
            LoopforVal3(line);
            StripLeadingZeros(line);
            read = toNumber(line);
            break;
        case MotorTyp4FM: {
            SendLineFM("1PA", 1, 0);
            StopTime(10);
            LoopforVal3(line);
            m_replyReady = false;
            qint32 counts = 0;
            if (motorprotocols::parseFmPosition(line, counts))
                read = counts;
            break;
        }
        case MotorTyp5: {
            m_port->write("#1C\r");
            LoopforVal3(line);
            const qsizetype c = line.indexOf(u'C');
            if (c >= 0)
                read = toNumber(line.mid(c + 1));
            break;
        }
        case MotorTyp6:
            m_port->write("smgap\r");
            LoopforVal3(line);
            read = toNumber(line);
            break;
        default:
            m_watchdog.stop();
            return false;
        }
        if (!read && !m_abort)
            m_port->flushInput();
    }
    m_watchdog.stop();
    if (!read)
        return false;
    pos = *read / FStepsPerMM;
    if (type == MotorTyp4FM) {
        GetUmdrehung(changed, pos);
    } else {
        changed = pos != FLastPos;
        FLastPos = pos;
    }
    return true;
}

void TMotor1::GetUmdrehung(bool &changed, double x)
{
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
    m_watchdog.stop();
    if (globals::isSet(globals::MotorConnected))
        motorBreak();
}

void TMotor1::onDeviceLost(const QString &message)
{
    // A controller that hung up ends every wait; the caller sees the driver aborted.
    m_listening = false;
    setFAbort(true);
    setFOnline(false);
    showError(message);
}
