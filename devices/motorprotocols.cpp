// The motor-controller protocols: one row of line and framing rules per type, and one row
// per (type, operation) that turns the operation's arguments into commands.
#include "motorprotocols.h"

#include "checkedinteger.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Step = MotorStep;
using Kind = MotorStep::Kind;

const std::array<MotorTypeInfo, 8> typeRows = {{
    // ASCII lines + CR; standstill is asked with ":MS" and read character by character.
    {.type = MotorTyp0, .baud = 9600, .suffix = "\r", .flushBefore = true, .waitBeforeMs = 20,
     .waitAfterMs = 20, .flushInAfter = true},
    // ASCII lines + CR, numeric replies up to LF; the only type with switch inputs.
    {.type = MotorTyp1, .trigger = "\n", .collect = MotorCollect::Numeric, .suffix = "\r",
     .flushBefore = true, .waitAfterMs = 2, .flushInAfter = true, .pollText = "^\r",
     .standstillMarks = "0"},
    // Raw bytes, no replies.
    {.type = MotorTyp2, .waitAfterMs = 50},
    // Raw text; moved only by its stored programs.
    {.type = MotorTyp3Berger, .flushBefore = true, .waitAfterMs = 50},
    // Bracketed hexadecimal commands; replies "!" + 8 hex digits + "]".
    {.type = MotorTyp4FM, .trigger = "]", .collect = MotorCollect::HexAfterBang, .prefix = "[",
     .suffix = "]", .waitAfterMs = 5, .flushInAfter = true},
    // "#1" + text + CR at the Motor.ini rate; status "7" or "5" means standstill.
    {.type = MotorTyp5, .baud = -1, .trigger = "\r", .collect = MotorCollect::Line,
     .prefix = "#1", .suffix = "\r", .flushBefore = true, .waitAfterMs = 2,
     .flushInAfter = true, .pollText = "#1$\r", .standstillMarks = "75"},
    {.type = MotorTyp6, .baud = 38400, .trigger = "\r", .collect = MotorCollect::Numeric,
     .suffix = "\r", .flushBefore = true, .waitAfterMs = 2, .flushInAfter = true,
     .pollText = "smstat\r", .standstillMarks = "0"},
    {.type = MotorTyp7, .trigger = "\r", .suffix = "\r", .flushBefore = true, .waitAfterMs = 2,
     .flushInAfter = true, .pollText = "PR MV\r", .standstillMarks = "0"},
}};

Step line(QByteArray text) { return {.kind = Kind::Line, .text = std::move(text)}; }
Step wait(int ms) { return {.kind = Kind::Wait, .ms = ms}; }
Step of(Kind kind) { return {.kind = kind}; }

QByteArray number(qint64 n) { return QByteArray::number(n); }
qint64 roundHalfEven(double v) { return checkedinteger::rounded(v); }

QByteArray signedSteps(const MotorArgs &a)
{
    const QByteArray n = motorprotocols::stepsText(a.value, a.stepsPerMM);
    return n.startsWith('-') ? n : "+" + n;
}

QByteArray hex(qint64 value, int digits)
{
    return QByteArray::number(static_cast<quint32>(value), 16).toUpper().rightJustified(digits, '0');
}

QString clampWarning(const char *what, qint64 asked, qint64 sent)
{
    return QCoreApplication::translate("TMotor1", "%1 %2 is out of range; %3 is sent.")
        .arg(QString::fromLatin1(what))
        .arg(asked)
        .arg(sent);
}

using Builder = MotorCommands (*)(const MotorArgs &);

struct OpRow {
    int type;
    MotorOp op;
    Builder build;
};

MotorCommands just(std::vector<Step> steps) { return {.steps = std::move(steps), .warning = {}}; }

const OpRow opRows[] = {
    // --- type 0 -------------------------------------------------------------------
    {MotorTyp0, MotorOp::GoA, [](const MotorArgs &a) {
         return just({line(":DR " + motorprotocols::stepsText(a.value, a.stepsPerMM)),
                      of(Kind::Standstill)});
     }},
    {MotorTyp0, MotorOp::GoANoAM, [](const MotorArgs &a) {
         return just({wait(100), line(":DR " + motorprotocols::stepsText(a.value, a.stepsPerMM))});
     }},
    {MotorTyp0, MotorOp::Zero, [](const MotorArgs &) { return just({line(":PS 0")}); }},
    {MotorTyp0, MotorOp::GoZero, [](const MotorArgs &) {
         return just({line(":DA 0"), of(Kind::Standstill)});
     }},

    // --- type 1 -------------------------------------------------------------------
    {MotorTyp1, MotorOp::GoA, [](const MotorArgs &a) {
         return just({line(signedSteps(a)), wait(20), of(Kind::Standstill)});
     }},
    {MotorTyp1, MotorOp::GoANoAM, [](const MotorArgs &a) {
         return just({wait(100), line(signedSteps(a))});
     }},
    {MotorTyp1, MotorOp::GoAMicrostep, [](const MotorArgs &a) {
         return just({line(signedSteps(a)), wait(50)});
     }},
    {MotorTyp1, MotorOp::SetSpeed, [](const MotorArgs &a) {
         return just({line("V " + number(roundHalfEven(a.value * a.speedPer1MM)))});
     }},
    {MotorTyp1, MotorOp::Zero, [](const MotorArgs &) {
         return just({line("o"), wait(10), line("Z"), wait(20), line("Z"), wait(20), line("Z"),
                      wait(20), line("o"), wait(10)});
     }},
    {MotorTyp1, MotorOp::GoZero, [](const MotorArgs &) { return just({line("R0")}); }},
    {MotorTyp1, MotorOp::Break, [](const MotorArgs &) { return just({of(Kind::EscStop)}); }},
    {MotorTyp1, MotorOp::Reset, [](const MotorArgs &) { return just({of(Kind::BlankReset)}); }},
    {MotorTyp1, MotorOp::LimitNormallyClosed, [](const MotorArgs &) {
         return just({line("l1"), line("S")});
     }},
    {MotorTyp1, MotorOp::LimitNormallyOpen, [](const MotorArgs &) {
         return just({line("l0"), line("S")});
     }},

    // --- type 2: raw bytes ----------------------------------------------------------
    {MotorTyp2, MotorOp::GoA, [](const MotorArgs &a) {
         return just({line(QByteArray(1, a.value >= 0 ? '\x91' : '\x92'))});
     }},
    {MotorTyp2, MotorOp::GoANoAM, [](const MotorArgs &a) {
         return just({wait(100), line(QByteArray(1, a.value >= 0 ? '\x91' : '\x92'))});
     }},
    {MotorTyp2, MotorOp::SetSpeed, [](const MotorArgs &a) {
         // The speed travels as one byte; a larger value would wrap into a slow speed.
         const qint64 asked = roundHalfEven(a.value * 2.55);
         const qint64 sent = std::clamp<qint64>(asked, 0, 255);
         const QByteArray b(1, static_cast<char>(sent));
         MotorCommands c = just({line("\x01"), line(b), line("\x02"), line(b)});
         if (sent != asked)
             c.warning = clampWarning("Speed byte", asked, sent);
         return c;
     }},
    {MotorTyp2, MotorOp::StartCom, [](const MotorArgs &) { return just({line("\xF2")}); }},
    {MotorTyp2, MotorOp::Reset, [](const MotorArgs &) { return just({line("\xFF")}); }},

    // --- type 4: bracketed hexadecimal --------------------------------------------------
    {MotorTyp4FM, MotorOp::GoA, [](const MotorArgs &a) {
         return just({line("1FR" + hex(roundHalfEven(a.value * a.stepsPerMM), 8))});
     }},
    {MotorTyp4FM, MotorOp::GoANoAM, [](const MotorArgs &a) {
         return just({wait(100), line("1FR" + hex(roundHalfEven(a.value * a.stepsPerMM), 8))});
     }},
    {MotorTyp4FM, MotorOp::SetSpeed, [](const MotorArgs &a) {
         return just({line("1VP" + hex(std::clamp<qint64>(checkedinteger::truncated(a.value), 1, 80), 4))});
     }},
    {MotorTyp4FM, MotorOp::SetAccel, [](const MotorArgs &a) {
         return just({line("1AP" + hex(std::clamp<qint64>(checkedinteger::truncated(a.value), 1, 80), 4))});
     }},
    {MotorTyp4FM, MotorOp::GoZero, [](const MotorArgs &) { return just({line("1FA" + hex(0, 8))}); }},
    {MotorTyp4FM, MotorOp::StartCom, [](const MotorArgs &a) {
         return just({{.kind = Kind::FmStart, .text = "\x12" + a.da58Kanal}});
     }},

    // --- type 5: "#1" lines -------------------------------------------------------------
    {MotorTyp5, MotorOp::GoANoAM, [](const MotorArgs &a) {
         QByteArray n = motorprotocols::stepsText(a.value, a.stepsPerMM);
         if (n.startsWith('-'))
             n.remove(0, 1);
         return just({wait(100), line("!1"), line("p1"), line(a.value >= 0 ? "d0" : "d1"),
                      line("s" + n), line("A")});
     }},
    {MotorTyp5, MotorOp::SetSpeed, [](const MotorArgs &a) {
         const qint64 c = std::clamp<qint64>(roundHalfEven(a.value / 60.0 * a.speedPer1MM), 60, 25000);
         return just({line("o" + number(c))});
     }},
    {MotorTyp5, MotorOp::Zero, [](const MotorArgs &) {
         return just({line("c"), of(Kind::PositionRead), of(Kind::PositionRead), line("c"),
                      of(Kind::PositionRead)});
     }},
    {MotorTyp5, MotorOp::GoZero, [](const MotorArgs &) {
         return just({line("!1"), line("p2"), line("s0"), line("A")});
     }},
    {MotorTyp5, MotorOp::Break, [](const MotorArgs &) { return just({line("S"), line("!6")}); }},
    {MotorTyp5, MotorOp::LimitNormallyClosed, [](const MotorArgs &) {
         return just({line("e0"), line(">")});
     }},
    {MotorTyp5, MotorOp::LimitNormallyOpen, [](const MotorArgs &) {
         return just({line("e1"), line(">")});
     }},

    // --- type 6: "sm" commands ----------------------------------------------------------
    {MotorTyp6, MotorOp::GoA, [](const MotorArgs &a) {
         return just({line("smmva " + motorprotocols::stepsText(a.value, a.stepsPerMM)), line("smgo"),
                      of(Kind::Standstill)});
     }},
    {MotorTyp6, MotorOp::GoANoAM, [](const MotorArgs &a) {
         return just({wait(100), line("smmvr " + motorprotocols::stepsText(a.value, a.stepsPerMM)),
                      line("smgo")});
     }},
    {MotorTyp6, MotorOp::SetSpeed, [](const MotorArgs &a) {
         return just({line("smsspd " + number(std::min<qint64>(roundHalfEven(a.value * a.speedPer1MM), 255)))});
     }},
    {MotorTyp6, MotorOp::Zero, [](const MotorArgs &) {
         return just({line("smszp"), of(Kind::PositionRead), of(Kind::PositionRead), line("smszp")});
     }},
    {MotorTyp6, MotorOp::GoZero, [](const MotorArgs &) { return just({line("smgzp")}); }},
    {MotorTyp6, MotorOp::Break, [](const MotorArgs &) { return just({line("smstp")}); }},
    {MotorTyp6, MotorOp::LimitNormallyClosed, [](const MotorArgs &) {
         return just({line("stopinv 0"), wait(10), line("smstore")});
     }},
    {MotorTyp6, MotorOp::LimitNormallyOpen, [](const MotorArgs &) {
         return just({line("stopinv 1"), wait(10), line("smstore")});
     }},

    // --- type 7 -------------------------------------------------------------------------
    {MotorTyp7, MotorOp::GoA, [](const MotorArgs &a) {
         // Backward moves are shortened by 2 % on this controller.
         double v = a.value * a.stepsPerMM;
         if (v < 0)
             v = v - v / 100 * 2;
         return just({line("MR=" + number(checkedinteger::truncated(v))), of(Kind::Standstill)});
     }},
    {MotorTyp7, MotorOp::GoANoAM, [](const MotorArgs &a) {
         return just({wait(100), line("MR " + motorprotocols::stepsText(a.value, a.stepsPerMM))});
     }},
    {MotorTyp7, MotorOp::SetSpeed, [](const MotorArgs &a) {
         return just({line("VM=" + number(roundHalfEven(a.value * a.speedPer1MM)))});
     }},
    {MotorTyp7, MotorOp::Zero, [](const MotorArgs &) { return just({line("P=0"), wait(10)}); }},
    {MotorTyp7, MotorOp::GoZero, [](const MotorArgs &) {
         return just({line("MA=0"), of(Kind::Standstill)});
     }},
    {MotorTyp7, MotorOp::Break, [](const MotorArgs &) { return just({of(Kind::EscStop)}); }},
};

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

} // namespace

namespace motorprotocols {

const MotorTypeInfo *typeInfo(int type)
{
    for (const MotorTypeInfo &row : typeRows)
        if (row.type == type)
            return &row;
    return nullptr;
}

QByteArray framed(int type, const QByteArray &text)
{
    const MotorTypeInfo *info = typeInfo(type);
    return info ? info->prefix + text + info->suffix : QByteArray();
}

MotorCommands commands(int type, MotorOp op, const MotorArgs &args)
{
    for (const OpRow &row : opRows)
        if (row.type == type && row.op == op)
            return row.build(args);
    return {};
}

QByteArray stepsText(double distance, double stepsPerMM)
{
    return QByteArray::number(checkedinteger::truncated(distance * stepsPerMM));
}

QString switchDigit(const QString &reply)
{
    return reply.size() >= 7 ? reply.mid(6, 1) : QString();
}

bool parseFmPosition(const QString &reply, qint32 &counts)
{
    const qsizetype bang = reply.indexOf(u'!');
    if (bang < 0 || reply.size() < bang + 9)
        return false;
    const QString digits = reply.mid(bang + 1, 8);
    if (!std::all_of(digits.begin(), digits.end(), isHexDigit))
        return false;
    counts = static_cast<qint32>(digits.toUInt(nullptr, 16));
    return true;
}

} // namespace motorprotocols
