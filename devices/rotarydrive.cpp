// The rotary drive's commands: pure rules for turns, display limits and limit bytes, and
// the operations that send them on port 1 around the channel window's line assembly.
#include "rotarydrive.h"

#include "checkedinteger.h"
#include "controlcharacters.h"
#include "devicefacts.h"

#include "formtaster5.h"
#include "globals.h"
#include "heidenhain6.h"
#include "messages.h"
#include "serialline.h"
#include "stoptime.h"
#include "texthelpers.h"
#include "textslots.h"
#include "userdialogs.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// One turn is 360 × 100000 hundred-thousandths of a degree.
constexpr qint64 FullTurn = 36000000;    // hundred-thousandths of a degree
using ascii::ESC;

// The drive's numbers: blanks around them allowed, '.' as the decimal point.
std::optional<double> toNumber(const QString &text)
{
    bool ok = false;
    // The C locale is used, so '.' is the decimal point whatever the user's locale is.
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

// --- pure rules -----------------------------------------------------------------------------

std::optional<std::vector<RotaryDrive::TurnCommand>> RotaryDrive::turnCommands(double angle, double countsPerDegree)
{
    const double scaled = std::nearbyint(angle * 100000.0);
    // The negated range test also rejects NaN, since NaN fails both comparisons.
    if (!(scaled >= std::numeric_limits<qint32>::min() && scaled <= std::numeric_limits<qint32>::max()))
        return std::nullopt;
    const auto n = static_cast<qint64>(scaled);
    // Worked example: 450° gives n 45000000, turns 1 and rest 9000000; with 1000 counts per degree
    // steps is 90000, so "u1", "x90000". -450° gives "u1", "x-90000".
    const qint64 r = n % FullTurn;   // keeps the sign of n
    const qint64 steps = checkedinteger::truncated(static_cast<double>(r) * countsPerDegree / 100000.0);

    std::vector<TurnCommand> out;
    // Exactly ±1° takes a single c+ or c- command, but only after the range check above.
    if (angle == 1.0 || angle == -1.0) {
        out.push_back({.text = angle > 0 ? "c+" : "c-", .readLine = false});
        return out;
    }
    const auto turns = static_cast<qint64>(std::trunc(angle / 360.0));
    out.push_back({.text = "u" + QByteArray::number(std::abs(turns)), .readLine = true});
    // A whole number of turns still sends its zero rest, signed like the angle.
    const QByteArray rest = (r == 0 && angle <= 0) ? "x-" + QByteArray::number(steps) : "x" + QByteArray::number(steps);
    out.push_back({.text = rest, .readLine = true});
    return out;
}

std::optional<RotaryDrive::Limits> RotaryDrive::limitsFromDisplay(const QString &line)
{
    QString t = line.left(6);
    const qsizetype p = t.indexOf(u'.') + 1;   // 1-based; 0 when absent
    Limits limits;
    // The point's 1-based place gives the decimals: "12.345" gives 3, "123.45" gives 2, "1234.5"
    // gives 1, and anything else gives 0.
    limits.decimals = p == 3 ? 3 : p == 4 ? 2 : p == 5 ? 1 : 0;
    StripLeadingZeros(t);
    const std::optional<double> v = toNumber(t);
    if (!v)
        return std::nullopt;
    // This is 90 % of the value: a display of 100 gives 90.
    limits.limit = *v - *v / 100 * 10;
    return limits;
}

RotaryDrive::LimitBytes RotaryDrive::limitBytes(const QString &side, double value)
{
    // Rounding comes before clamping: 70000.4 gives 70000, sent as 65535; -3 gives 0. Both set
    // `clamped`.
    const double rounded = std::nearbyint(value);
    // nan passes std::clamp unchanged; it is sent as 0.
    const double clamped = std::isnan(rounded) ? 0.0 : std::clamp(rounded, 0.0, 65535.0);
    const WordBytes bytes = WordToBytes(static_cast<quint16>(clamped));
    LimitBytes out;
    out.clamped = clamped != rounded || std::isnan(value);
    // Each byte is preceded by ESC, and each byte waits 50 ms: the side selector (0x0B for "L",
    // 0x0A otherwise), then the low byte, then the high byte.
    out.steps = {{ESC, 50},
                 {side == u"L" ? '\x0B' : '\x0A', 50},
                 {ESC, 50},
                 {static_cast<char>(bytes.low), 50},
                 {ESC, 50},
                 {static_cast<char>(bytes.high), 50}};
    return out;
}

std::vector<RotaryDrive::LimitStep> RotaryDrive::limitModeBytes(int mode)
{
    // Every mode other than 1 and 4 sends 5.
    const char modeByte = mode == 1 ? '\x01' : mode == 4 ? '\x04' : '\x05';
    return {{ESC, 50}, {'\x06', 50}, {ESC, 50}, {modeByte, 50}};
}

// --- operations -------------------------------------------------------------------------------

RotaryDrive::RotaryDrive(TFormTaster5 &channels)
    : m_channels(channels)
    , m_port(*channels.ApdComPort1)
    , m_haltOnCancel(QObject::connect(channels.Heidenhain1, &THeidenhain6::cancelJobChanged,
                                      [this](bool on) { haltOnCancel(on); }))
{
}

RotaryDrive::~RotaryDrive()
{
    // The connection's lambda captures `this`, so it is cut here; otherwise a later cancel would
    // call into a destroyed object.
    QObject::disconnect(m_haltOnCancel);
}

void RotaryDrive::haltOnCancel(bool cancelled)
{
    // The blank is written with no cancel check, because it is sent just as the channel becomes
    // cancelled, and only when port 1 drives a rotary drive on an open port.
    if (cancelled && DeviceFacts::of(m_channels.Port1.DeviceCode).family == DeviceFamily::RotaryDrive
        && m_port.isOpen())
        m_port.write(" ");
}

bool RotaryDrive::cancelled() const
{
    return m_channels.Heidenhain1->CancelJob();
}

void RotaryDrive::flushIn()
{
    // Once the channel is cancelled, input is no longer discarded.
    if (!cancelled())
        m_port.flushInput();
}

void RotaryDrive::MotorCapSendLine(const QByteArray &text)
{
    flushIn();
    if (!cancelled())
        m_port.write(text + '\r');
    StopTime(10);
}

void RotaryDrive::MotorCapSendReadLine(const QByteArray &text)
{
    flushIn();
    // After the command, input that arrives within 50 ms is discarded, so its reply is never read.
    StopTime(50);
    if (!cancelled())
        m_port.write(text + '\r');
    StopTime(50);
    flushIn();
}

bool RotaryDrive::MotorCApGetPosition(double &value, double &counts)
{
    ChannelLine &line = m_channels.Port1;
    // Reply is cleared before the cancel check, so even a cancelled call leaves no old text.
    line.Reply.clear();
    if (cancelled())
        return false;
    flushIn();
    StopTime(10);
    m_port.flushOutput();
    // Listening is switched on before "m" is written, so the reply is assembled into Port1.Reply.
    line.Listening = true;
    if (!cancelled())
        m_port.write("m");
    StopTime(10);
    m_channels.LoopforVal(line.Reply);
    const qsizetype hash = line.Reply.indexOf(u'#');
    line.Listening = false;
    if (cancelled())
        return false;
    // The reply is value#counts: "12.5#360" gives value 12.5 and counts 360. Without a '#' the
    // counts are missing and the reading fails.
    QString countsText = hash < 0 ? QString() : line.Reply.mid(hash + 1);
    StripZerosAfterSign(countsText);
    const std::optional<double> v = toNumber(hash < 0 ? line.Reply : line.Reply.left(hash));
    const std::optional<double> c = hash < 0 ? std::nullopt : toNumber(countsText);
    if (!v || !c) {
        m_channels.notices().post(UserDialogs::Kind::Error, uiText(TextSlot::CheckInstrument));
        // Cancelling channel 1 makes later operations skip their sends.
        m_channels.Heidenhain1->setCancelJob(true);
        return false;
    }
    value = *v;
    counts = *c;
    StopTime(50);
    flushIn();
    return true;
}

bool RotaryDrive::MotorCApGetWinkel(double &countsPerDegree)
{
    ChannelLine &line = m_channels.Port1;
    line.Listening = true;
    line.Reply.clear();
    if (cancelled())
        return false;
    flushIn();
    StopTime(100);
    if (!cancelled())
        m_port.write("s");
    m_channels.LoopforVal(line.Reply);
    QString text = line.Reply;
    StripLeadingZeros(text);
    line.Listening = false;
    const std::optional<double> perRevolution = cancelled() ? std::nullopt : toNumber(text);
    if (!perRevolution)
        return false;
    // With MotorCapType 1, a reply of 720000 gives 360000 per revolution and 1000 counts per
    // degree; any other type gives 2000.
    const double counts = globals::MotorCapType == 1 ? *perRevolution / 2 : *perRevolution;
    countsPerDegree = counts / 360;
    flushIn();
    return true;
}

bool RotaryDrive::MotorCapGo(double angle, double countsPerDegree)
{
    const std::optional<std::vector<TurnCommand>> commands = turnCommands(angle, countsPerDegree);
    if (!commands)
        return false;
    // readLine on the first command means the two commands u and x; otherwise there is a single c+
    // or c-.
    if (commands->front().readLine) {
        MotorCapSendReadLine(commands->at(0).text);
        flushIn();
        // A cancel after the turn count still returns true, and the rest command is not sent.
        if (cancelled())
            return true;
        flushIn();
        MotorCapSendReadLine(commands->at(1).text);
        flushIn();
        return true;
    }
    MotorCapSendLine(commands->front().text);
    if (!cancelled()) {
        flushIn();
        // MotorCapBusy is set only on the c+/c- path.
        m_channels.MotorCapBusy = true;
        flushIn();
    }
    return true;
}

void RotaryDrive::MotorCapHome()
{
    // The 1 s pause comes before the cancel check, so a cancel during it sends no "H".
    StopTime(1000);
    if (cancelled())
        return;
    flushIn();
    m_port.write("H");
    StopTime(10);
}

std::optional<RotaryDrive::Limits> RotaryDrive::MCGetKommaForLimits()
{
    ChannelLine &line = m_channels.Port1;
    StopTime(10);
    line.Listening = true;
    if (cancelled())
        return std::nullopt;
    flushIn();
    // A carriage return now ends the line holding the display that BS requests.
    replaceTrigger("\r");
    if (!cancelled())
        m_port.write("\x08");
    StopTime(10);
    m_channels.LoopforVal(line.Reply);
    const QString shown = line.Reply.left(6);
    line.Listening = false;
    flushIn();
    replaceTrigger("\r");
    const std::optional<Limits> limits = cancelled() ? std::nullopt : limitsFromDisplay(shown);
    line.Listening = false;
    StopTime(10);
    // Line assembly is left on, as callers expect after this call.
    line.Listening = true;
    return limits;
}

void RotaryDrive::replaceTrigger(const QByteArray &text)
{
    // Only the newest trigger completes a line; an older one on the same text would end
    // the line first and leave the newest an empty one, so it goes.
    const int previous = m_channels.Port1.TriggerHandle;
    m_channels.Port1.TriggerHandle = m_port.addDataTrigger(text);
    // The new trigger is added before the old one is removed; a handle of 0 or less means there
    // was none.
    if (previous > 0)
        m_port.removeDataTrigger(previous);
}

void RotaryDrive::sendSteps(const std::vector<LimitStep> &steps)
{
    for (const LimitStep &step : steps) {
        // A cancel between bytes stops the sequence where it is; the remaining bytes are not sent.
        if (cancelled())
            return;
        m_port.putChar(step.byte);
        StopTime(step.waitMs);
    }
}

void RotaryDrive::MCSetLimitsModus(int mode)
{
    // Line assembly is off while raw bytes go out; a cancel returns with it still off.
    m_channels.Port1.Listening = false;
    if (cancelled())
        return;
    sendSteps(limitModeBytes(mode));
    m_channels.Port1.Listening = true;
}

void RotaryDrive::MCSetLimits(const QString &side, double value)
{
    m_channels.Port1.Listening = false;
    if (cancelled())
        return;
    const LimitBytes bytes = limitBytes(side, value);
    // The warning shows the value asked for and the clamped value that is sent.
    if (bytes.clamped)
        m_channels.notices().post(UserDialogs::Kind::Warning,
                                  msgText(Msg::RotaryLimitClamped)
                                      .arg(value)
                                      .arg(std::clamp(std::nearbyint(value), 0.0, 65535.0)));
    sendSteps(bytes.steps);
    m_channels.Port1.Listening = true;
}
