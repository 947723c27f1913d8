// The reading engine over the device rows.
//
//   entry: channel cancelled -> Cancelled; no row -> NoValue; amplifier -> HPXread
//   attempt: before-steps, then { each-steps, read } repeated until the text length fits,
//            after-steps, decode; a failed decode follows the row's error policy, where
//            Retry starts the next attempt after a 1 ms yield.
// A cancel seen after the read stores nothing, except the "999" of the IBRi readers.
#include "instrumentreading.h"

#include "amplifierchannel.h"
#include "controlcharacters.h"
#include "devicefacts.h"
#include "messages.h"
#include "readingchannel.h"
#include "readingrows.h"
#include "replydecoder.h"
#include "wrapcorrection.h"

#include <algorithm>
#include <optional>

namespace {


using ascii::STX;
using ascii::ENQ;

// True when any step of the list has `kind`; run uses it to decide whether the reading switched
// the watchdog on and must switch it off again.
bool hasStep(const std::vector<ReadingStep> &steps, ReadingStep::Kind kind)
{
    return std::any_of(steps.begin(), steps.end(),
                       [kind](const ReadingStep &step) { return step.kind == kind; });
}

// A row whose each-steps hold a Wait of more than 0 ms already pauses on every pass, so
// readRepeated leaves out its own 1 ms yield; a Wait of 0 ms does not count.
bool waitsOnItsOwn(const std::vector<ReadingStep> &steps)
{
    return std::any_of(steps.begin(), steps.end(), [](const ReadingStep &step) {
        return step.kind == ReadingStep::Kind::Wait && step.ms > 0;
    });
}

// Runs the steps in list order. Once the channel is cancelled the send steps are skipped, while
// waits, flushes, DTR, watchdog and line steps still run, so after-steps still restore the line
// state.
void runSteps(ReadingChannel &channel, const std::vector<ReadingStep> &steps, int flag)
{
    using Kind = ReadingStep::Kind;
    for (const ReadingStep &step : steps) {
        switch (step.kind) {
        case Kind::Wait:
            channel.wait(step.ms);
            break;
        case Kind::FlushIn:
            channel.flushIn();
            break;
        case Kind::Send:
            if (!channel.cancelled())
                channel.send(step.bytes);
            break;
        case Kind::SendStx:
            if (!channel.cancelled())
                channel.send(QByteArray(1, flag != 0 ? ENQ : STX));
            break;
        case Kind::SendToPort1:
            if (!channel.cancelled())
                channel.sendToPort1(step.bytes);
            break;
        case Kind::DtrOff:
            channel.setDtr(false);
            break;
        case Kind::DtrOn:
            channel.setDtr(true);
            break;
        case Kind::WatchdogOn:
            channel.setWatchdog(true);
            break;
        case Kind::MotorCapBusy:
            channel.setMotorCapBusy(true);
            break;
        case Kind::ReadDropped:
            // Reads with the step's own reader and argument 0 and throws the result away.
            channel.read(step.reader, 0);
            break;
        case Kind::LineDropped:
            // The line is taken and dropped.
            channel.waitLine();
            break;
        case Kind::PauseLines:
            channel.pauseLines();
            break;
        case Kind::ResumeLines:
            channel.resumeLines();
            break;
        }
    }
}

// Line rows take one whole line as the main text with an empty second text; the others pass the
// caller's flag to the reader when the row says so, else the row's fixed argument.
ReplyTexts readOnce(ReadingChannel &channel, const ReadingRow &row, int flag)
{
    if (row.read == ReadKind::Line)
        return {channel.waitLine(), {}};
    return channel.read(row.reader, row.readerTakesFlag ? flag : row.readerArgument);
}

bool lengthFits(const ReadingRow &row, const QString &text)
{
    // Both bounds are inclusive: with minLength 5 and maxLength 8, "12.34" (5 characters) fits and
    // "1.2" (3) does not.
    return text.size() >= row.minLength && text.size() <= row.maxLength;
}

// Switches the watchdog off on every way out of a reading that switched it on.
class WatchdogOff
{
public:
    // With `used` false the guard does nothing.
    WatchdogOff(ReadingChannel &channel, bool used) : m_channel(channel), m_used(used) {}
    ~WatchdogOff()
    {
        if (m_used)
            m_channel.setWatchdog(false);
    }
    WatchdogOff(const WatchdogOff &) = delete;
    WatchdogOff &operator=(const WatchdogOff &) = delete;

private:
    ReadingChannel &m_channel;
    bool m_used;
};

} // namespace

InstrumentReading::InstrumentReading(ReadingChannel &channel1, ReadingChannel &channel2,
                                     AmplifierChannel &amplifier, CounterWrap &wrap,
                                     quint16 &overloadCount)
    : m_channel1(channel1), m_channel2(channel2), m_amplifier(amplifier), m_wrap(wrap),
      m_overloadCount(overloadCount)
{
}

// Channel 1 reading; the work is in run.
ReadResult InstrumentReading::TT1GetVal(int code, int comPort, double &main, double &second, int flag)
{
    return run(1, code, comPort, main, second, flag);
}

ReadResult InstrumentReading::TT2GetVal(int code, int comPort, double &main, double &second, int flag)
{
    return run(2, code, comPort, main, second, flag);
}

ReadResult InstrumentReading::run(int channelNo, int code, int comPort, double &main,
                                  double &second, int flag)
{
    // Any channel number but 2 takes channel 1.
    ReadingChannel &channel = channelNo == 2 ? m_channel2 : m_channel1;
    // A channel already cancelled runs no step and leaves main and second as they were.
    if (channel.cancelled())
        return {ReadStatus::Cancelled, {}};
    const ReadingRow *row = DeviceFacts::of(code).reading(channelNo);
    if (row == nullptr || row->read == ReadKind::None)
        return {ReadStatus::NoValue, {}};
    // Amplifier rows bypass the steps: only a read result of 1 writes main, and second stays
    // untouched.
    if (row->read == ReadKind::Amplifier) {
        double value = 0.0;
        if (m_amplifier.read(comPort, value) != 1)
            return {ReadStatus::NoValue, {}};
        main = value;
        return {ReadStatus::Ok, {}};
    }

    // Declared before the retry loop so the watchdog goes off on every return; only WatchdogOn in
    // the before- or each-steps counts, not in the after-steps.
    const WatchdogOff watchdog(channel, hasStep(row->before, ReadingStep::Kind::WatchdogOn)
                                            || hasStep(row->each, ReadingStep::Kind::WatchdogOn));
    // Repeats whole attempts, before-steps included, for as long as attempt returns nullopt (the
    // Retry policy), so a device that never converts is read until the channel is cancelled.
    for (bool first = true;; first = false) {
        if (!first)
            channel.wait(1);  // a retry yields, also when the reply is already there
        if (const std::optional<ReadResult> result = attempt(channel, *row, code, comPort, main, second, flag))
            return *result;
    }
}

std::optional<ReadResult> InstrumentReading::attempt(ReadingChannel &channel, const ReadingRow &row,
                                                     int code, int comPort, double &main,
                                                     double &second, int flag)
{
    runSteps(channel, row.before, flag);
    ReplyTexts reply;
    const bool gotReply = readRepeated(channel, row, flag, reply);
    // After-steps run before any early return, also when the motor-cap prompt ended the read.
    runSteps(channel, row.after, flag);
    if (!gotReply)
        return ReadResult{ReadStatus::NoValue, {}};
    // A cancel seen after the read stores nothing; with cancelGives999 a reply of exactly "999"
    // still sets main to 999.
    if (channel.cancelled()) {
        if (row.cancelGives999 && reply.text == QLatin1String("999"))
            main = 999.0;
        return ReadResult{ReadStatus::Cancelled, {}};
    }

    const DecodedReply decoded = replydecoder::decode(row.fields, reply);
    if (decoded.main)
        main = *decoded.main;
    if (decoded.second)
        second = decoded.converted ? wrapcorrection::apply(m_wrap, row.wrap, *decoded.second) : *decoded.second;
    if (decoded.converted)
        return ReadResult{row.fields.empty() ? ReadStatus::NoValue : ReadStatus::Ok, {}};

    switch (row.policy) {
    case ErrorPolicy::None:
    case ErrorPolicy::Ignored:
        break;
    case ErrorPolicy::Retry:
        if (!channel.cancelled())
            return std::nullopt;
        return ReadResult{ReadStatus::Cancelled, {}};
    case ErrorPolicy::Warn:
        channel.beep();
        channel.notify(UserDialogs::Kind::Warning,
                       msgText(row.warnText == WarnText::M1 ? Msg::NoValueRecognisedFirst : Msg::NoValueRecognised)
                           + msgText(Msg::SwitchAt180Computest));
        channel.stopChannel(code, comPort);
        return ReadResult{ReadStatus::Cancelled, {}};
    case ErrorPolicy::StopWarnRaw:
        // Here the channel stops before the beep, and the warning shows the raw reply followed by
        // '/'.
        channel.stopChannel(code, comPort);
        channel.beep();
        channel.notify(UserDialogs::Kind::Warning, msgText(Msg::NoValueRecognised) + reply.text + QLatin1Char('/'));
        return ReadResult{ReadStatus::Cancelled, {}};
    case ErrorPolicy::Zero:
        // Zeroes only main; second keeps what the decoder gave it.
        main = 0.0;
        break;
    case ErrorPolicy::Caller:
        return ReadResult{ReadStatus::Failed,
                          msgText(Msg::NotANumber).arg(decoded.failedText)};
    case ErrorPolicy::Beep:
        channel.beep();
        break;
    case ErrorPolicy::BeepStop:
        channel.beep();
        channel.stopChannel(code, comPort);
        return ReadResult{ReadStatus::Cancelled, {}};
    }
    return ReadResult{ReadStatus::NotConverted, {}};
}

bool InstrumentReading::readRepeated(ReadingChannel &channel, const ReadingRow &row, int flag,
                                     ReplyTexts &reply)
{
    // Without its own wait, each repeat yields 1 ms so a short or stale line does not spin.
    const bool yieldEachPass = !waitsOnItsOwn(row.each);
    for (bool first = true;; first = false) {
        if (!first && yieldEachPass)
            channel.wait(1);  // a short or stale line must not make the loop spin
        runSteps(channel, row.each, flag);
        reply = readOnce(channel, row, flag);
        if (row.beepWhenFlagged && flag != 0)
            channel.beep();
        // The overload counter is shared by both channels and is never reset here: the second
        // reply whose second text holds '*' cancels the channel.
        if (row.overloadCount && reply.second.contains(u'*') && ++m_overloadCount >= 2)
            channel.cancel();
        // A motor-cap prompt ends the read without a value; "!>" also tells the user the emergency
        // switch is on.
        if (row.motorCapPrompt && (reply.second == QLatin1String(">") || reply.second == QLatin1String("!>"))) {
            channel.setMotorCapBusy(false);
            if (reply.second == QLatin1String("!>"))
                channel.notify(UserDialogs::Kind::Information, msgText(Msg::EmergencySwitch));
            return false;
        }
        // Stops when cancelled, when minLength is 0 (any length is taken) or when the text fits;
        // otherwise it reads again, e.g. "1.2" against minLength 5.
        if (channel.cancelled() || row.minLength == 0 || lengthFits(row, reply.text))
            return true;
    }
}
