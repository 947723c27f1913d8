// The motor-controller simulator: pty handling, one command parser per type, the moving
// position and the replies.
#include "motorsimulator.h"

#include <algorithm>
#include <cmath>

namespace {

double numberAfter(const QByteArray &cmd, int skip)
{
    return cmd.mid(skip).trimmed().toDouble();
}

} // namespace

MotorSimulator::MotorSimulator(int type, QObject *parent)
    : QObject(parent)
    , m_type(type)
{
    // Each byte is fed on its own, so a command split over several blocks parses the same as one
    // that arrives whole, and a block can hold several commands.
    connect(&m_pty, &PtyDevice::bytesReceived, this, [this](const QByteArray &block) {
        for (const char c : block)
            feed(c);
    });
}

MotorSimulator::~MotorSimulator() = default;

void MotorSimulator::clearLog()
{
    m_pty.clearLog();
    m_commands.clear();
}

// --- kinematics -----------------------------------------------------------------------------

double MotorSimulator::positionSteps() const
{
    // Motion is linear at constant speed from m_startPos toward m_target. For example, with start
    // 0, target 1000 and 2000 steps/s: after 250 ms travelled is 500 and the position is 500;
    // after 600 ms travelled is 1200, which covers the distance, so it returns 1000 exactly.
    const double travelled = m_stepsPerSecond * static_cast<double>(now() - m_startMs) / 1000.0;
    const double distance = m_target - m_startPos;
    if (travelled >= std::abs(distance))
        return m_target;
    return m_startPos + std::copysign(travelled, distance);
}

void MotorSimulator::setPositionSteps(double steps)
{
    // With start and target equal the motor stands still; restarting the clock keeps
    // positionSteps() from counting time from an older move.
    m_startPos = m_target = steps;
    m_startMs = now();
}

bool MotorSimulator::isMoving() const
{
    // Type 3 is busy only while a started program runs; its position is not consulted.
    if (m_type == 3)
        return now() < m_programEndMs;
    // The exact comparison works because positionSteps() returns m_target itself once the travel
    // covers the distance.
    return positionSteps() != m_target;
}

void MotorSimulator::setTravelSwitches(double lowSteps, double highSteps)
{
    m_travelSwitches = true;
    m_lowSteps = lowSteps;
    m_highSteps = highSteps;
}

int MotorSimulator::switchDigit() const
{
    if (!m_travelSwitches)
        return m_switchDigit;
    const double here = positionSteps();
    // Bit 2 (switch 3) comes from the set digit, and bits 0 and 1 come from the position. With
    // digit 7, low 0 and high 1000: at 500 the result is 7; at 1000 bit 0 clears, giving 6; at 0
    // bit 1 clears, giving 5.
    int digit = m_switchDigit & 4;
    if (here < m_highSteps)
        digit |= 1;   // switch 2 open
    if (here > m_lowSteps)
        digit |= 2;   // switch 1 open
    return digit;
}

void MotorSimulator::moveTo(double target)
{
    // The move starts from wherever the motor is now, so a move issued during another move
    // continues from the current point and does not jump.
    m_startPos = positionSteps();
    m_startMs = now();
    m_target = target;
}

void MotorSimulator::stop()
{
    // Freezes the position where it is and also ends any running type-3 program.
    setPositionSteps(positionSteps());
    m_programEndMs = 0;
}

void MotorSimulator::setSpeed(double value)
{
    // Keep a stopped motor where it is while the speed changes.
    const double here = positionSteps();
    // The distance covered so far is fixed at the old speed by restarting from `here`, so a speed
    // change never moves the motor backward or forward in time.
    const double target = m_target;
    // The speed is kept at 1 step/s or more, so msToStandstill() never divides by zero and a zero
    // or negative value does not reverse the motion.
    m_stepsPerSecond = std::max(1.0, value * m_speedScale);
    m_startPos = here;
    m_startMs = now();
    m_target = target;
}

int MotorSimulator::msToStandstill() const
{
    // The remaining distance divided by the speed, rounded up: 300 steps left at 2000 steps/s
    // gives 150 ms.
    return static_cast<int>(std::ceil(std::abs(m_target - positionSteps()) / m_stepsPerSecond * 1000.0));
}

// --- receiving ------------------------------------------------------------------------------

void MotorSimulator::feed(char c)
{
    // Splits the byte stream into commands in the framing of the type and passes each complete
    // command to handle().
    switch (m_type) {
    case 2:
        // Raw bytes; $01 and $02 carry one speed byte each.
        if (m_expectParam) {
            m_expectParam = 0;
            setSpeed(static_cast<unsigned char>(c));
            handle(QByteArray(1, m_line.at(0)) + c);
            m_line.clear();
        } else if (c == '\x01' || c == '\x02') {
            m_expectParam = 1;
            m_line = QByteArray(1, c);
        } else {
            handle(QByteArray(1, c));
        }
        return;
    case 3:
        handle(QByteArray(1, c));
        return;
    case 4:
        // Type 4: '[' opens a frame, and any unframed text gathered before it is still handled. A
        // ']' outside a frame is kept as ordinary text.
        if (c == '[') {
            if (!m_line.isEmpty())
                handle(m_line);
            m_line.clear();
            m_inFrame = true;
        } else if (c == ']' && m_inFrame) {
            m_inFrame = false;
            handle(m_line);
            m_line.clear();
        } else {
            m_line += c;
        }
        return;
    default:
        // Line types: ESC (types 1, 7) and a lone blank (type 1) act at once.
        if (c == '\x1B' || (c == ' ' && m_line.isEmpty() && m_type == 1)) {
            handle(QByteArray(1, c));
        } else if (c == '\r') {
            handle(m_line);
            m_line.clear();
        } else if (c != '\n') {
            m_line += c;
        }
        return;
    }
}

void MotorSimulator::handle(const QByteArray &command)
{
    // Each command is logged and signalled before it is dispatched, including commands that no
    // handler recognizes.
    m_commands.append(command);
    emit commandReceived(command);
    switch (m_type) {
    case 0:
        handleType0(command);
        break;
    case 1:
        handleType1(command);
        break;
    case 2:
        // Type 2 single bytes: 0x91 moves 100 steps forward, 0x92 moves 100 back and 0xFF stops.
        // Speed pairs were already applied in feed().
        if (command == "\x91")
            moveBy(100);
        else if (command == "\x92")
            moveBy(-100);
        else if (command == "\xFF")
            stop();
        break;
    case 3:
        // A query answers "0" while a program runs and "1" when idle. Any single letter A..I or
        // digit 1..9 starts a program lasting m_programMs.
        if (command == "?")
            reply(isMoving() ? "0" : "1");
        else if ((command >= "A" && command <= "I") || (command >= "1" && command <= "9"))
            m_programEndMs = now() + m_programMs;
        break;
    case 4:
        handleType4(command);
        break;
    case 5:
        handleType5(command);
        break;
    case 6:
        handleType6(command);
        break;
    case 7:
        handleType7(command);
        break;
    default:
        break;
    }
}

void MotorSimulator::handleType0(const QByteArray &cmd)
{
    if (cmd.startsWith(":DR"))
        moveBy(numberAfter(cmd, 3));
    else if (cmd.startsWith(":DA"))
        moveTo(numberAfter(cmd, 3));
    else if (cmd.startsWith(":PS"))
        setPositionSteps(numberAfter(cmd, 3));
    else if (cmd == ":MS")
        // The motion-status query answers once the move has ended.
        reply("S\r", msToStandstill());
}

void MotorSimulator::handleType1(const QByteArray &cmd)
{
    // A signed line is a relative move read as a whole: "-250" moves 250 steps back.
    if (cmd.startsWith('+') || cmd.startsWith('-'))
        moveBy(cmd.toDouble());
    else if (cmd.startsWith("V "))
        setSpeed(numberAfter(cmd, 2));
    else if (cmd == "R0")
        moveTo(0);
    else if (cmd == "o")
        setPositionSteps(0);    // the current position becomes the zero (origin)
    else if (cmd == "\x1B" || cmd == " ")
        stop();
    else if (cmd == "^")
        reply(isMoving() ? "1\r\n" : "0\r\n");
    else if (cmd == "A129")
        reply("000000" + QByteArray::number(switchDigit()) + "\r\n");
    else if (cmd == "Z") {
        const qint64 steps = std::llround(positionSteps());
        // A non-negative position is zero-padded to 8 digits (1234 gives "00001234"), while a
        // negative one stays unpadded ("-1234").
        replyPosition((steps < 0 ? QByteArray::number(steps) : QByteArray::number(steps).rightJustified(8, '0')) + "\r\n");
    }
}

void MotorSimulator::handleType4(const QByteArray &cmd)
{
    // The text after the 3-character prefix is read as hex and reinterpreted as a signed 32-bit
    // value, so "1FRFFFFFF9C" moves by -100.
    const auto signedHex = [&cmd] { return static_cast<double>(static_cast<qint32>(cmd.mid(3).toUInt(nullptr, 16))); };
    if (cmd.startsWith("1FR"))
        moveBy(signedHex());
    else if (cmd.startsWith("1FA"))
        moveTo(signedHex());
    else if (cmd.startsWith("1VP"))
        setSpeed(signedHex());
    else if (cmd == "1PA") {
        // The position is sent as 8 upper-case hex digits in two's complement: -1 gives
        // "!FFFFFFFF]" and 255 gives "!000000FF]".
        const auto counts = static_cast<quint32>(static_cast<qint32>(std::llround(positionSteps())));
        replyPosition("!" + QByteArray::number(counts, 16).toUpper().rightJustified(8, '0') + "]");
    }
}

void MotorSimulator::handleType5(const QByteArray &line)
{
    // Type 5 lines must begin with "#1"; anything else is ignored. "p1" or "p2" picks a relative
    // or absolute move, "d0" or "d1" picks the direction, "s" sets the distance and "A" starts the
    // move. The direction applies only to relative moves.
    if (!line.startsWith("#1"))
        return;
    const QByteArray cmd = line.mid(2);
    if (cmd == "p1" || cmd == "p2")
        m_pendingAbsolute = cmd == "p2";
    else if (cmd == "d0" || cmd == "d1")
        m_pendingBackward = cmd == "d1";
    else if (cmd.startsWith('s'))
        m_pending = numberAfter(cmd, 1);
    else if (cmd == "A")
        m_pendingAbsolute ? moveTo(m_pending) : moveBy(m_pendingBackward ? -m_pending : m_pending);
    else if (cmd.startsWith('o'))
        setSpeed(numberAfter(cmd, 1));
    else if (cmd == "S")
        stop();
    else if (cmd == "c")
        setPositionSteps(0);
    else if (cmd == "$")
        reply(isMoving() ? "$1\r" : "$7\r");
    else if (cmd == "C")
        replyPosition("C" + QByteArray::number(std::llround(positionSteps())) + "\r");
}

void MotorSimulator::handleType6(const QByteArray &cmd)
{
    // Type 6 stores an absolute or relative move and starts it only on "smgo"; repeating "smgo"
    // repeats the last stored move.
    if (cmd.startsWith("smmva ")) {
        m_pending = numberAfter(cmd, 6);
        m_pendingAbsolute = true;
    } else if (cmd.startsWith("smmvr ")) {
        m_pending = numberAfter(cmd, 6);
        m_pendingAbsolute = false;
    } else if (cmd == "smgo") {
        m_pendingAbsolute ? moveTo(m_pending) : moveBy(m_pending);
    } else if (cmd.startsWith("smsspd ")) {
        setSpeed(numberAfter(cmd, 7));
    } else if (cmd == "smszp") {
        setPositionSteps(0);
    } else if (cmd == "smgzp") {
        moveTo(0);
    } else if (cmd == "smstp") {
        stop();
    } else if (cmd == "smstat") {
        reply(isMoving() ? "1\r" : "0\r");
    } else if (cmd == "smgap") {
        replyPosition(QByteArray::number(std::llround(positionSteps())) + "\r");
    }
}

void MotorSimulator::handleType7(const QByteArray &cmd)
{
    // Type 7 accepts both "MR=" and "MR " for a relative move. "PR AL" always reports no alarm.
    if (cmd.startsWith("MR=") || cmd.startsWith("MR "))
        moveBy(numberAfter(cmd, 3));
    else if (cmd.startsWith("VM="))
        setSpeed(numberAfter(cmd, 3));
    else if (cmd == "P=0")
        setPositionSteps(0);
    else if (cmd == "MA=0")
        moveTo(0);
    else if (cmd == "\x1B")
        stop();
    else if (cmd == "PR MV")
        reply(isMoving() ? "1\r" : "0\r");
    else if (cmd == "PR AL")
        reply("0\r");
}

// --- replying -------------------------------------------------------------------------------

void MotorSimulator::replyPosition(const QByteArray &formatted)
{
    // Queued raw texts are used first-in-first-out, one per position reply. Status replies never
    // consume them.
    reply(m_rawReplies.isEmpty() ? formatted : m_rawReplies.takeFirst());
}
