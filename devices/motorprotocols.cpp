// The motor-controller protocols: one row of line, framing and standstill rules per type,
// one row per (type, operation) that turns the operation's arguments into commands, and one
// row per read with the hook that parses its reply.
#include "motorprotocols.h"

#include "checkedinteger.h"
#include "messages.h"
#include "texthelpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

using Step = MotorStep;
using Kind = MotorStep::Kind;

// Rows are found by their `type` through rowOfType, so their order does not matter, and a code
// with no row (MotorTypNone, 99) has no rules. Fields left out keep the MotorTypeInfo defaults: no
// trigger, no collection, no framing and no standstill wait. Designated initializers must name the
// fields in declaration order, so a new field has to sit in each row at its declared place.
const std::array<MotorTypeInfo, 8> typeRows = {{
    // ASCII lines + CR; standstill is asked with ":MS" and answered by 'S' or 'Y' once the
    // move has ended.
    {.type = MotorTyp0, .baud = 9600, .suffix = "\r", .flushBefore = true, .waitBeforeMs = 20,
     .waitAfterMs = 20, .flushInAfter = true, .standstill = MotorStandstill::Answer, .pollText = ":MS",
     .standstillMarks = "SY"},
    // ASCII lines + CR, numeric replies up to LF; the only type with switch inputs.
    {.type = MotorTyp1, .trigger = "\n", .collect = MotorCollect::Numeric, .suffix = "\r",
     .flushBefore = true, .waitAfterMs = 2, .flushInAfter = true, .standstill = MotorStandstill::Poll,
     .pollText = "^\r", .standstillMarks = "0", .speedRange = MotorSpeedRange{.minimum = 1, .maximum = 400}},
    // Raw bytes, no replies.
    {.type = MotorTyp2, .waitAfterMs = 50},
    // Raw text; moved only by its stored programs.
    {.type = MotorTyp3Berger, .flushBefore = true, .waitAfterMs = 50},
    // Bracketed hexadecimal commands; replies "!" + 8 hex digits + "]".
    {.type = MotorTyp4FM, .trigger = "]", .collect = MotorCollect::HexAfterBang, .prefix = "[",
     .suffix = "]", .waitAfterMs = 5, .flushInAfter = true},
    // "#1" + text + CR at the Motor.ini rate; status "7" or "5" means standstill, after which
    // mode 6 ends the move.
    {.type = MotorTyp5, .baud = -1, .trigger = "\r", .collect = MotorCollect::Line,
     .prefix = "#1", .suffix = "\r", .flushBefore = true, .waitAfterMs = 2,
     .flushInAfter = true, .standstill = MotorStandstill::Poll, .pollText = "#1$\r", .standstillMarks = "75",
     .modeCommand = "!", .modeAfterStandstill = 6, .speedRange = MotorSpeedRange{.minimum = 10, .maximum = 3600, .step = 10}},
    // The output of a type-6 controller is not flushed before polling: the move command may
    // still be on its way.
    {.type = MotorTyp6, .baud = 38400, .trigger = "\r", .collect = MotorCollect::Numeric,
     .suffix = "\r", .flushBefore = true, .waitAfterMs = 2, .flushInAfter = true,
     .standstill = MotorStandstill::Poll, .pollText = "smstat\r", .standstillMarks = "0",
     .pollFlushesOutput = false, .speedRange = MotorSpeedRange{.minimum = 1, .maximum = 100}},
    {.type = MotorTyp7, .trigger = "\r", .suffix = "\r", .flushBefore = true, .waitAfterMs = 2,
     .flushInAfter = true, .standstill = MotorStandstill::Poll, .pollText = "PR MV\r", .standstillMarks = "0"},
}};

// The step builders set only the fields their kind uses and leave the rest at their defaults, so
// steps compare equal through the defaulted operator== whenever kind, text and ms match.
Step line(QByteArray text) { return {.kind = Kind::Line, .text = std::move(text)}; }
Step wait(int ms) { return {.kind = Kind::Wait, .ms = ms}; }
Step of(Kind kind) { return {.kind = kind}; }

QByteArray number(qint64 n) { return QByteArray::number(n); }
// Speeds and the type-4 moves are rounded here, while most moves are cut toward zero through
// stepsText.
qint64 roundHalfEven(double v) { return checkedinteger::rounded(v); }

// Type 1 needs an explicit sign: stepsText gives "-" only for backward moves, so "+" is added
// otherwise. For example, 2.5 mm at 20 steps/mm gives "50", which is sent as "+50".
QByteArray signedSteps(const MotorArgs &a)
{
    const QByteArray n = motorprotocols::stepsText(a.value, a.stepsPerMM);
    return n.startsWith('-') ? n : "+" + n;
}

QByteArray hex(qint64 value, int digits)
{
    // The cast to quint32 turns negative values into two's complement: -20 in 8 digits gives
    // "FFFFFFEC", and 80 in 4 digits gives "0050". rightJustified does not truncate, so a value
    // wider than `digits` keeps all its digits.
    return QByteArray::number(static_cast<quint32>(value), 16).toUpper().rightJustified(digits, '0');
}

// A value fitted into what the controller accepts, and the warning when it had to move.
struct Fitted {
    qint64 sent;
    QString warning;
};

Fitted fitted(Msg what, qint64 asked, qint64 low, qint64 high)
{
    // For example, asking 300 in the range 0 to 255 sends 255 with a warning that names 300 and
    // 255. An asked value already in range returns an empty warning, so MotorCommands::warning
    // stays empty.
    const qint64 sent = std::clamp(asked, low, high);
    if (sent == asked)
        return {sent, {}};
    return {sent, msgText(Msg::MotorValueFitted).arg(msgText(what)).arg(asked).arg(sent)};
}

// Used where a controller has only an upper limit, so std::clamp can never raise the value.
constexpr qint64 NoLowerBound = std::numeric_limits<qint64>::min();

using Builder = MotorCommands (*)(const MotorArgs &);

struct OpRow {
    int type;
    MotorOp op;
    Builder build;
};

// `just` builds operations that clamp nothing; `told` passes on the warning of the one value that
// was fitted.
MotorCommands just(std::vector<Step> steps) { return {.steps = std::move(steps), .warning = {}}; }
MotorCommands told(std::vector<Step> steps, const Fitted &f) { return {.steps = std::move(steps), .warning = f.warning}; }

// commands() scans these rows in order and the first (type, op) match builds the steps. A pair
// without a row, such as any type-3 operation or type-0 SetSpeed, yields empty steps and no
// warning.
const OpRow opRows[] = {
    // --- type 0 -------------------------------------------------------------------
    {MotorTyp0, MotorOp::GoA, [](const MotorArgs &a) {
         // The move text is the truncated step count; the Standstill step then waits, on type 0,
         // for the ":MS" answer.
         return just({line(":DR " + motorprotocols::stepsText(a.value, a.stepsPerMM)),
                      of(Kind::Standstill)});
     }},
    {MotorTyp0, MotorOp::GoANoAM, [](const MotorArgs &a) {
         // Every GoANoAM row starts with the same 100 ms wait and has no Standstill step, so the
         // caller returns while the motor may still move.
         return just({wait(100), line(":DR " + motorprotocols::stepsText(a.value, a.stepsPerMM))});
     }},
    {MotorTyp0, MotorOp::Zero, [](const MotorArgs &) { return just({line(":PS 0")}); }},
    {MotorTyp0, MotorOp::GoZero, [](const MotorArgs &) {
         return just({line(":DA 0"), of(Kind::Standstill)});
     }},

    // --- type 1 -------------------------------------------------------------------
    {MotorTyp1, MotorOp::GoA, [](const MotorArgs &a) {
         // The 20 ms pause comes between the move line and the first "^\r" standstill poll.
         return just({line(signedSteps(a)), wait(20), of(Kind::Standstill)});
     }},
    {MotorTyp1, MotorOp::GoANoAM, [](const MotorArgs &a) {
         return just({wait(100), line(signedSteps(a))});
     }},
    {MotorTyp1, MotorOp::GoAMicrostep, [](const MotorArgs &a) {
         return just({line(signedSteps(a)), wait(50)});
     }},
    {MotorTyp1, MotorOp::SetSpeed, [](const MotorArgs &a) {
         // For example, 10 at 27.59999 gives 275.9999, rounded to 276 and sent as "V 276". No
         // clamp applies here, so no warning.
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
         // Only the direction is sent, as one of two bytes; the distance is not, and a zero
         // distance counts as forward.
         return just({line(QByteArray(1, a.value >= 0 ? '\x91' : '\x92'))});
     }},
    {MotorTyp2, MotorOp::GoANoAM, [](const MotorArgs &a) {
         return just({wait(100), line(QByteArray(1, a.value >= 0 ? '\x91' : '\x92'))});
     }},
    {MotorTyp2, MotorOp::SetSpeed, [](const MotorArgs &a) {
         // The speed travels as one byte; a larger value would wrap into a slow speed.
         const Fitted f = fitted(Msg::MotorSpeedByte, roundHalfEven(a.value * 2.55), 0, 255);
         // The clamp to 0..255 keeps the cast to char within one byte. For example, 100 × 2.55
         // gives 255, and 120 gives 306, which is sent as 255 with a warning.
         const QByteArray b(1, static_cast<char>(f.sent));
         return told({line("\x01"), line(b), line("\x02"), line(b)}, f);
     }},
    {MotorTyp2, MotorOp::StartCom, [](const MotorArgs &) { return just({line("\xF2")}); }},
    {MotorTyp2, MotorOp::Reset, [](const MotorArgs &) { return just({line("\xFF")}); }},

    // --- type 4: bracketed hexadecimal --------------------------------------------------
    {MotorTyp4FM, MotorOp::GoA, [](const MotorArgs &a) {
         // A backward move uses the two's-complement text from hex. For example, -1 mm at 20
         // steps/mm gives -20, sent as "1FRFFFFFFEC" and framed as "[1FRFFFFFFEC]".
         return just({line("1FR" + hex(roundHalfEven(a.value * a.stepsPerMM), 8))});
     }},
    {MotorTyp4FM, MotorOp::GoANoAM, [](const MotorArgs &a) {
         return just({wait(100), line("1FR" + hex(roundHalfEven(a.value * a.stepsPerMM), 8))});
     }},
    {MotorTyp4FM, MotorOp::SetSpeed, [](const MotorArgs &a) {
         // The value is truncated first and then clamped, so 85.7 becomes 85, is sent as 80
         // ("1VP0050") and comes with a warning.
         const Fitted f = fitted(Msg::MotorSpeed, checkedinteger::truncated(a.value), 1, 80);
         return told({line("1VP" + hex(f.sent, 4))}, f);
     }},
    {MotorTyp4FM, MotorOp::SetAccel, [](const MotorArgs &a) {
         const Fitted f = fitted(Msg::MotorAcceleration, checkedinteger::truncated(a.value), 1, 80);
         return told({line("1AP" + hex(f.sent, 4))}, f);
     }},
    {MotorTyp4FM, MotorOp::GoZero, [](const MotorArgs &) { return just({line("1FA" + hex(0, 8))}); }},
    {MotorTyp4FM, MotorOp::StartCom, [](const MotorArgs &a) {
         // The FmStart kind is not a Line, so this text skips the bracket framing.
         return just({{.kind = Kind::FmStart, .text = "\x12" + a.da58Kanal}});
     }},

    // --- type 5: "#1" lines -------------------------------------------------------------
    {MotorTyp5, MotorOp::GoANoAM, [](const MotorArgs &a) {
         // Type 5 sends the distance's magnitude and its direction as separate lines. For example,
         // -2.5 mm at 20 steps/mm sends "d1" and "s50".
         QByteArray n = motorprotocols::stepsText(a.value, a.stepsPerMM);
         if (n.startsWith('-'))
             n.remove(0, 1);
         return just({wait(100), line("!1"), line("p1"), line(a.value >= 0 ? "d0" : "d1"),
                      line("s" + n), line("A")});
     }},
    {MotorTyp5, MotorOp::SetSpeed, [](const MotorArgs &a) {
         // For example, 600 gives 600 / 60 × 27.59999 = 275.9999, sent as "o276". A value of 100
         // gives 46, which is raised to 60 with a warning.
         const Fitted f = fitted(Msg::MotorSpeed, roundHalfEven(a.value / 60.0 * a.speedPer1MM), 60, 25000);
         return told({line("o" + number(f.sent))}, f);
     }},
    {MotorTyp5, MotorOp::Zero, [](const MotorArgs &) {
         // The PositionRead steps read the position through the type's own position row (the "C"
         // read) between the two "c" lines.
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
         // Only the upper limit of 255 applies; NoLowerBound leaves negative results unclamped.
         const Fitted f = fitted(Msg::MotorSpeed, roundHalfEven(a.value * a.speedPer1MM), NoLowerBound, 255);
         return told({line("smsspd " + number(f.sent))}, f);
     }},
    {MotorTyp6, MotorOp::Zero, [](const MotorArgs &) {
         // The two PositionRead steps use the type's "smgap" read between the two "smszp" lines.
         return just({line("smszp"), of(Kind::PositionRead), of(Kind::PositionRead), line("smszp")});
     }},
    {MotorTyp6, MotorOp::GoZero, [](const MotorArgs &) { return just({line("smgzp")}); }},
    {MotorTyp6, MotorOp::Break, [](const MotorArgs &) { return just({line("smstp")}); }},
    {MotorTyp6, MotorOp::LimitNormallyClosed, [](const MotorArgs &) {
         // "smstore" follows the setting after a 10 ms pause.
         return just({line("stopinv 0"), wait(10), line("smstore")});
     }},
    {MotorTyp6, MotorOp::LimitNormallyOpen, [](const MotorArgs &) {
         return just({line("stopinv 1"), wait(10), line("smstore")});
     }},

    // --- type 7 -------------------------------------------------------------------------
    {MotorTyp7, MotorOp::GoA, [](const MotorArgs &a) {
         // Backward moves are shortened by 2 % on this controller.
         double v = a.value * a.stepsPerMM;
         // For example, -10 mm at 20 steps/mm gives -200, and -200 - (-4) gives -196, sent as
         // "MR=-196". GoANoAM below sends "MR " without this shortening.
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
    // Only ASCII hex digits pass, so wider Unicode digits in a reply make parseFmPosition fail.
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// A position reply as a number: blanks around it allowed, '.' as the decimal point.
std::optional<double> toNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

struct PositionRow {
    int type;
    MotorPositionRead read;
};

// The position reads, beside the operations: the command and the hook that parses its reply.
const PositionRow positionRows[] = {
    {MotorTyp1, {.command = "Z", .pauseMs = 2, .parse = [](const QString &reply) {
         // The Numeric collection has already dropped letters, so only the leading zeros are left
         // to strip through StripLeadingZeros before the text is converted.
         QString digits = reply;
         StripLeadingZeros(digits);
         return toNumber(digits);
     }}},
    {MotorTyp4FM, {.command = "1PA", .asCommand = true, .pauseMs = 10, .countsTurns = true, .parse = [](const QString &reply) {
         qint32 counts = 0;
         // The count comes back as a signed value, so a reply of "!FFFFFFEC" gives a position of
         // -20.
         return motorprotocols::parseFmPosition(reply, counts) ? std::optional<double>(counts) : std::nullopt;
     }}},
    {MotorTyp5, {.command = "C", .parse = [](const QString &reply) {
         // Everything after the first 'C' is converted. A reply without 'C' gives nullopt, so the
         // read repeats.
         const qsizetype c = reply.indexOf(u'C');
         return c >= 0 ? toNumber(reply.mid(c + 1)) : std::nullopt;
     }}},
    {MotorTyp6, {.command = "smgap", .parse = toNumber}},
};

struct InputsRow {
    int type;
    MotorInputsRead read;
};

// Only type 1 has a row, so inputsRead returns nullptr for every other type.
const InputsRow inputsRows[] = {
    {MotorTyp1, {.command = "A129", .parse = motorprotocols::switchDigit}},
};

// The row of motor type `type` in one of the per-type tables; nullptr when it has none.
template <typename Rows>
auto rowOfType(const Rows &rows, int type) -> decltype(&*std::begin(rows))
{
    // The projection compares each row's `type`, and the first match wins. The pointer returned
    // points into a static table, so it stays valid for the whole run and is never owned by the
    // caller.
    const auto found = std::ranges::find(rows, type, [](const auto &row) { return row.type; });
    return found == std::end(rows) ? nullptr : &*found;
}

} // namespace

namespace motorprotocols {

const MotorTypeInfo *typeInfo(int type)
{
    return rowOfType(typeRows, type);
}

const MotorPositionRead *positionRead(int type)
{
    // The pointer goes to the read inside the static row, not to a copy.
    const PositionRow *row = rowOfType(positionRows, type);
    return row ? &row->read : nullptr;
}

const MotorInputsRead *inputsRead(int type)
{
    const InputsRow *row = rowOfType(inputsRows, type);
    return row ? &row->read : nullptr;
}

QByteArray framed(int type, const QByteArray &text)
{
    const MotorTypeInfo *info = typeInfo(type);
    // An unknown type gives empty bytes, so nothing is sent. For example, type 4 frames "1PA" as
    // "[1PA]", and type 5 frames "$" as "#1$\r".
    return info ? info->prefix + text + info->suffix : QByteArray();
}

MotorCommands commands(int type, MotorOp op, const MotorArgs &args)
{
    for (const OpRow &row : opRows)
        if (row.type == type && row.op == op)
            return row.build(args);
    // An empty result, with no steps and no warning, means the operation does nothing on this
    // type.
    return {};
}

QByteArray stepsText(double distance, double stepsPerMM)
{
    // For example, 1.239 mm at 100 steps/mm gives 123.9, sent as "123"; -0.6 at 10 gives "-6".
    return QByteArray::number(checkedinteger::truncated(distance * stepsPerMM));
}

QString switchDigit(const QString &reply)
{
    // The character at index 6 is the 7th; a reply shorter than 7 characters gives an empty
    // string.
    return reply.size() >= 7 ? reply.mid(6, 1) : QString();
}

bool parseFmPosition(const QString &reply, qint32 &counts)
{
    const qsizetype bang = reply.indexOf(u'!');
    // Only the first '!' is used, and it needs at least 8 characters after it. `counts` is left
    // unchanged on every false return.
    if (bang < 0 || reply.size() < bang + 9)
        return false;
    const QString digits = reply.mid(bang + 1, 8);
    if (!std::all_of(digits.begin(), digits.end(), isHexDigit))
        return false;
    // toUInt reads the eight digits as an unsigned 32-bit value, and the cast wraps it into the
    // signed range: "FFFFFFFF" becomes -1.
    counts = static_cast<qint32>(digits.toUInt(nullptr, 16));
    return true;
}

} // namespace motorprotocols
