// The eight motor-controller protocols as data: per motor type its line speed, command
// framing, reply trigger, reply collection, standstill wait and speed range; per type and
// operation the commands the operation sends; per type the position and switch-input reads
// with the hook that parses their reply. Pure functions, no I/O: TMotor1 executes the steps.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// Motor type codes (Motor.ini `Motor/Typ`, settings record `MotorTyp`).
constexpr int MotorTyp0 = 0;
constexpr int MotorTyp1 = 1;
constexpr int MotorTyp2 = 2;
constexpr int MotorTyp3Berger = 3;
constexpr int MotorTyp4FM = 4;
constexpr int MotorTyp5 = 5;
constexpr int MotorTyp6 = 6;
constexpr int MotorTyp7 = 7;
constexpr int MotorTypNone = 99;

// The operations that every type maps onto its own commands.
enum class MotorOp {
    GoA,                    // move by a distance, then wait for standstill
    GoANoAM,                // move by a distance without waiting
    GoAMicrostep,           // type-1 micro-step move
    SetSpeed,
    SetAccel,
    Zero,                   // current position becomes zero
    GoZero,                 // drive to the zero position
    Break,                  // stop the motor
    StartCom,               // start sequence after opening
    Reset,
    LimitNormallyClosed,    // EndschalterOffner
    LimitNormallyOpen,      // EndschalterSchliesser
};

// One thing an operation does, in order.
struct MotorStep {
    enum class Kind {
        Line,          // `text` through the type's command framing (type 4: bracketed)
        Wait,          // `ms` milliseconds, processing events
        Standstill,    // MotorAfterMove
        PositionRead,  // TT3GetVal with the driver's type
        EscStop,       // ESC sent directly, between flushes
        BlankReset,    // a single blank sent directly, between flushes
        FmStart,       // byte $12 + DA58 channel text sent directly
    };
    Kind kind = Kind::Line;
    QByteArray text {};
    int ms = 0;

    bool operator==(const MotorStep &) const = default;
};

// How replies between data triggers are collected.
enum class MotorCollect {
    None,          // nothing is collected; replies complete empty
    Numeric,       // characters from blank to '9' only
    Line,          // everything except CR and LF
    HexAfterBang,  // "!" and the hexadecimal digits after it
};

// How a type tells that a move has ended.
enum class MotorStandstill {
    None,     // it does not tell: the wait returns at once
    Poll,     // `pollText` is sent every 500 ms until the reply holds a standstill mark
    Answer,   // `pollText` is sent once as a command; the controller answers a mark when still
};

// The speed range the plan editor offers for a type, in the plan's units.
struct MotorSpeedRange {
    int minimum = 0;
    int maximum = 0;
    int step = 1;
};

// The facts of one motor type: line, framing, reply collection, standstill wait, modes and
// the plan editor's speed range.
struct MotorTypeInfo {
    int type = MotorTypNone;
    int baud = 0;                 // 0 = keep the port's rate; -1 = Motor.ini MotorBaud
    QByteArray trigger {};           // data trigger completing a reply; empty = none
    MotorCollect collect = MotorCollect::None;
    // Command framing (MotorSendLine).
    QByteArray prefix {};
    QByteArray suffix {};
    bool flushBefore = false;     // flush output and input before sending
    int waitBeforeMs = 0;
    int waitAfterMs = 0;
    bool flushInAfter = false;
    // Standstill wait (MotorAfterMove). Poll: `pollText` is the raw bytes sent; Answer: the
    // command text, framed like any other.
    MotorStandstill standstill = MotorStandstill::None;
    QByteArray pollText {};
    QByteArray standstillMarks {};   // any of these characters in the reply ends the wait
    bool pollFlushesOutput = true;   // the output is flushed before the first poll
    // Operating modes: `modeCommand` + the mode number; empty = the type has none.
    QByteArray modeCommand {};
    std::optional<int> modeAfterStandstill {};   // set once the poll ends (even after a Stop)
    // The plan editor's speed and handling-speed range; none keeps the editor's own.
    std::optional<MotorSpeedRange> speedRange {};
};

// A read of the controller: a command, then one reply the hook turns into a value.
struct MotorPositionRead {
    QByteArray command {};           // framed like the type's commands
    bool asCommand = false;          // sent through the command path (input flushed, collection paused)
    int pauseMs = 0;                 // before the reply is awaited
    bool countsTurns = false;        // the position is an angle whose full turns are counted
    // The position in steps; nullopt when the reply does not convert (the read repeats).
    std::optional<double> (*parse)(const QString &reply) = nullptr;
};

struct MotorInputsRead {
    QByteArray command {};           // framed like the type's commands
    // The switch-input state as the window shows it; empty when the reply is too short.
    QString (*parse)(const QString &reply) = nullptr;
};

// The arguments an operation's commands are computed from.
struct MotorArgs {
    double value = 0.0;           // distance in mm (or degrees), speed, or acceleration percent
    double stepsPerMM = 20.0;     // s: FStepsPerMM
    double speedPer1MM = 27.59999;  // k: Motor.ini SpeedPer1MMmin
    QByteArray da58Kanal = "03";  // Motor.ini DA58/Kanal
};

// The steps of one operation and a warning when a value had to be clamped into what the
// controller accepts: every clamp tells, none is silent.
struct MotorCommands {
    std::vector<MotorStep> steps;
    QString warning {};              // empty when every value fitted
};

namespace motorprotocols {

// The rules of motor type `type`; nullptr for MotorTypNone and unknown codes.
const MotorTypeInfo *typeInfo(int type);

// The position read of `type`; nullptr when the type has none.
const MotorPositionRead *positionRead(int type);

// The switch-input read of `type`; nullptr when the type has none.
const MotorInputsRead *inputsRead(int type);

// The bytes of `text` framed as a command of `type` (type 4: "[" + text + "]").
QByteArray framed(int type, const QByteArray &text);

// The steps of `op` on motor type `type` (empty when the type does nothing for it).
MotorCommands commands(int type, MotorOp op, const MotorArgs &args);

// n = Int(x * s), cut toward zero, as decimal text ("-120").
QByteArray stepsText(double distance, double stepsPerMM);

// The switch-input digit of a type-1 "A129" reply: its 7th character; empty when shorter.
QString switchDigit(const QString &reply);

// Type-4 position reply: the 8 hexadecimal digits after "!" as a signed 32-bit count.
// False when the reply has no "!" followed by 8 hexadecimal digits.
bool parseFmPosition(const QString &reply, qint32 &counts);

} // namespace motorprotocols
