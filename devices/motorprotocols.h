// The eight motor-controller protocols as data: per motor type its line speed, command
// framing, reply trigger, reply collection and standstill poll; per type and operation the
// commands the operation sends. Pure functions, no I/O: TMotor1 executes the steps.
#pragma once

#include <QByteArray>
#include <QString>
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
        Line,          // `text` through the type's command framing (MotorSendLine / SendLineFM)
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

// Line and framing rules of one motor type.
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
    // Standstill poll (MotorAfterMove); an empty poll text means no polling.
    QByteArray pollText {};
    QByteArray standstillMarks {};   // any of these characters in the collected reply ends the wait
};

// The arguments an operation's commands are computed from.
struct MotorArgs {
    double value = 0.0;           // distance in mm (or degrees), speed, or acceleration percent
    double stepsPerMM = 20.0;     // s: FStepsPerMM
    double speedPer1MM = 27.59999;  // k: Motor.ini SpeedPer1MMmin
    QByteArray da58Kanal = "03";  // Motor.ini DA58/Kanal
};

// The steps of one operation and a warning when a value had to be clamped.
struct MotorCommands {
    std::vector<MotorStep> steps;
    QString warning {};              // empty when every value fitted
};

namespace motorprotocols {

// The rules of motor type `type`; nullptr for 99 and unknown codes.
const MotorTypeInfo *typeInfo(int type);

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
