// TFormTaster5: the set-up of each device code and the channels' start commands are rows
// of steps its device row refers to (setuprows); one runner executes them. Line assembly
// follows the ports' events: a data-available event collects mapped characters (and clears
// the last completed line), the newest trigger's event completes a line.
//
// A line completed while LoopforVal/LoopforVal2 waits is handed to that wait at once, so a
// following block that arrives in the same dispatch (merged replies) cannot clear it first.
#include "formtaster5.h"

#include "assembledchar.h"
#include "busyscope.h"
#include "devicefacts.h"
#include "devicenotice.h"
#include "globals.h"
#include "heidenhain6.h"
#include "messages.h"
#include "readingrows.h"
#include "serialline.h"
#include "setuprows.h"
#include "stoptime.h"
#include "textslots.h"
#include "userdialogs.h"
#include "waitloop.h"

#include <QDir>
#include <QTimer>

ProgramWide<TFormTaster5> FormTaster5;

namespace {

using Step = SetupStep;
using K = Step::Kind;

// The Amplifier case changes nothing; setUp never gets there, because it skips all port
// configuration for amplifier rows.
void applyFraming(SerialLine &port, Framing framing)
{
    switch (framing) {
    case Framing::F8N1: port.setFraming(QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::OneStop); break;
    case Framing::F8N2: port.setFraming(QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::TwoStop); break;
    case Framing::F7E1: port.setFraming(QSerialPort::Data7, QSerialPort::EvenParity, QSerialPort::OneStop); break;
    case Framing::F7E2: port.setFraming(QSerialPort::Data7, QSerialPort::EvenParity, QSerialPort::TwoStop); break;
    case Framing::F7O1: port.setFraming(QSerialPort::Data7, QSerialPort::OddParity, QSerialPort::OneStop); break;
    case Framing::Amplifier: break;
    }
}

} // namespace

// What the window keeps per channel besides the published line state.
struct TFormTaster5::Channel {
    int number;
    SerialLine *port;
    THeidenhain6 *reader;
    ChannelLine *line;
    // True only while waitForLine runs for this channel.
    bool waiting = false;       // a LoopforVal/LoopforVal2 waits for a line
    // Set by completeLine, so the line survives a later data event in the same dispatch that
    // clears Line.
    bool caught = false;        // a line was completed for that wait
    QString caughtLine {};
};

TFormTaster5::TFormTaster5(QWidget *parent)
    : QWidget(parent),
      ApdComPort1(new SerialLine(this)),
      ApdComPort2(new SerialLine(this)),
      Heidenhain1(new THeidenhain6(ApdComPort1, this)),
      Heidenhain2(new THeidenhain6(ApdComPort2, this)),
      Timer1(new QTimer(this)),
      m_notice(new DeviceNotice([this] { return exchangeInFlight(); }, this)),
      m_channels{std::make_unique<Channel>(Channel{1, ApdComPort1, Heidenhain1, &Port1}),
                 std::make_unique<Channel>(Channel{2, ApdComPort2, Heidenhain2, &Port2})},
      m_traceFolder(QDir::currentPath())
{
    setObjectName(QStringLiteral("FormTaster5"));
    ApdComPort1->setObjectName(QStringLiteral("ApdComPort1"));
    ApdComPort2->setObjectName(QStringLiteral("ApdComPort2"));
    Heidenhain1->setObjectName(QStringLiteral("Heidenhain1"));
    Heidenhain2->setObjectName(QStringLiteral("Heidenhain2"));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Design values of the ports: COM 1 at 9600 8N1, COM 2 at 9600 7E2.
    ApdComPort1->setComNumber(1);
    ApdComPort2->setComNumber(2);
    ApdComPort2->setFraming(QSerialPort::Data7, QSerialPort::EvenParity, QSerialPort::TwoStop);
    // Configured here but not started; FormReadingChannel::setWatchdog starts and stops it.
    Timer1->setInterval(WatchdogMs);

    connect(ApdComPort1, &SerialLine::dataAvailable, this, &TFormTaster5::ApdComPort1TriggerAvail);
    connect(ApdComPort2, &SerialLine::dataAvailable, this, &TFormTaster5::ApdComPort2TriggerAvail);
    connect(ApdComPort1, &SerialLine::triggerMatched, this, &TFormTaster5::ApdComPort1TriggerData);
    connect(ApdComPort2, &SerialLine::triggerMatched, this, &TFormTaster5::ApdComPort2TriggerData);
    connect(Timer1, &QTimer::timeout, this, &TFormTaster5::Timer1Timer);
    // The reader sets the channel's cancel flag; the user learns about the loss once, after
    // the exchange it ended.
    for (SerialLine *port : {ApdComPort1, ApdComPort2})
        connect(port, &SerialLine::deviceLost, this,
                [this](const QString &message) { m_notice->post(UserDialogs::Kind::Error, message); });
    // Any of the three busy flags falling asks DeviceNotice to try. It checks exchangeInFlight
    // before showing, so notices appear only once the window and both readers are idle.
    const auto ended = [this](bool busy) {
        if (!busy)
            m_notice->exchangeEnded();
    };
    connect(this, &TFormTaster5::busyChanged, m_notice, ended);
    connect(Heidenhain1, &THeidenhain6::busyChanged, m_notice, ended);
    connect(Heidenhain2, &THeidenhain6::busyChanged, m_notice, ended);
}

TFormTaster5::~TFormTaster5()
{
    // The ports outlive this part of the window while QWidget deletes its children.
    ApdComPort1->disconnect(this);
    ApdComPort2->disconnect(this);
}

TFormTaster5::Channel &TFormTaster5::channel(int number)
{
    // Only 1 and 2 are valid, since m_channels holds exactly two entries.
    Q_ASSERT(number == 1 || number == 2);
    return *m_channels[number - 1];
}

void TFormTaster5::setAmplifier(AmplifierActivation *amplifier)
{
    m_amplifier = amplifier;
}

void TFormTaster5::setTraceFolder(const QString &folder)
{
    m_traceFolder = folder;
}

void TFormTaster5::setTracing(int number)
{
    const bool on = globals::isSet(globals::PortTraceOn);
    const QDir folder(m_traceFolder);
    if (number == 1) {
        // Channel 1's files are set only for number 1, while channel 2's are set on every call, so
        // channel 1's set-up also resets channel 2's tracing.
        ApdComPort1->setTrace({on, folder.filePath(QStringLiteral("messys.TRC")), 4000000});
        ApdComPort1->setLog({on, folder.filePath(QStringLiteral("Taster1.LOG")), 900000});
    }
    ApdComPort2->setTrace({on, folder.filePath(QStringLiteral("two.trc")), 10000});
    ApdComPort2->setLog({on, folder.filePath(QStringLiteral("Taster2.LOG")), 1000});
}

ChannelSetup TFormTaster5::initcom(int code, int comPort, int baud)
{
    return setUp(1, code, comPort, baud);
}

ChannelSetup TFormTaster5::initcom2(int code, int comPort, int baud)
{
    return setUp(2, code, comPort, baud);
}

bool TFormTaster5::lacksLineSettings(int channel, int code)
{
    const ReadingRow *reading = DeviceFacts::of(code).reading(channel);
    const bool readsPort = reading && (reading->read == ReadKind::Reader || reading->read == ReadKind::Line);
    return readsPort && !DeviceFacts::of(code).setup(channel);
}

ChannelSetup TFormTaster5::setUp(int number, int code, int comPort, int baud)
{
    // The window counts as busy for the whole set-up, so notices posted by the steps wait until it
    // ends.
    const BusyScope busy(m_busyDepth, [this](bool on) { emit busyChanged(on); });
    Channel &ch = channel(number);
    // Off until a Trigger or ListenOn step turns it on; assemble ignores characters that arrive
    // during the set-up.
    ch.line->Listening = false;
    // A set-up starts the line assembly afresh: nothing collected before it, nor the rest of a
    // reply a time-out cut, touches the lines after it.
    ch.line->Collect.clear();
    ch.line->Inner.clear();
    ch.line->Progress = {};
    setTracing(number);
    // Set before the row lookup, so even a code without a set-up row is what assembly and the
    // start commands go by.
    ch.line->DeviceCode = code;
    const SetupRow *row = DeviceFacts::of(code).setup(number);
    if (!row)
        return {};

    if (row->framing != Framing::Amplifier) {
        if (!SerialLine::isValidComNumber(comPort) || !ch.port->setComNumber(comPort))
            return {false, msgText(Msg::SerialNoSuchPort).arg(comPort)};
        // Rows with keepRate ignore `baud` and keep the port's current rate.
        if (!row->keepRate && !ch.port->setBaud(baud))
            return {false, msgText(Msg::BaudNotSupported).arg(comPort).arg(baud)};
        if (row->dtrBeforeOpen)
            ch.port->setDtr(true);
        applyFraming(*ch.port, row->framing);
        // Cleared before Init so that the steps below run. Amplifier rows skip this; their flag is
        // cleared only when activation succeeds.
        ch.reader->setCancelJob(false);
        if (!ch.reader->Init())
            return {false, ch.port->errorString()};
    }
    // Steps run in table order, and the first failed result ends the set-up. Only the Activate
    // kinds can return a failure.
    for (const Step &step : row->steps) {
        const ChannelSetup result = runStep(ch, step, comPort, baud);
        if (!result.ok)
            return result;
    }
    return {};
}

ChannelSetup TFormTaster5::runStep(Channel &ch, const Step &step, int comPort, int baud)
{
    // Sampled once per step; Flush checks again before flushing output, so a cancel raised by
    // flushing input skips the output flush.
    const bool cancelled = ch.reader->CancelJob();
    switch (step.kind) {
    case K::Start:
        if (ch.number == 1)
            SendC(ch.line->DeviceCode, comPort);
        else
            SendC2(ch.line->DeviceCode, comPort);
        break;
    case K::Flush:
        if (!cancelled)
            ch.port->flushInput();
        if (!ch.reader->CancelJob())
            ch.port->flushOutput();
        break;
    case K::FlushIn:
        if (!cancelled)
            ch.port->flushInput();
        break;
    case K::Wait:
        StopTime(step.ms);
        break;
    case K::Trigger:
        // Each trigger replaces TriggerHandle, so only the newest one completes lines;
        // completeLine discards the matches of older handles.
        ch.line->TriggerHandle = ch.port->addDataTrigger(step.bytes);
        ch.line->Listening = true;
        break;
    // Arms the trigger without starting assembly; a later ListenOn step starts it.
    case K::QuietTrigger:
        ch.line->TriggerHandle = ch.port->addDataTrigger(step.bytes);
        break;
    case K::ListenOn:
        ch.line->Listening = true;
        break;
    case K::Send:
        if (!cancelled)
            ch.port->write(step.bytes);
        break;
    case K::SendDriveNoCr:
        // Always uses port 1 and channel 1's cancel flag, whichever channel's row runs it.
        if (!Heidenhain1->CancelJob()) {
            ApdComPort1->flushInput();
            ApdComPort1->write(step.bytes);
            StopTime(10);
        }
        break;
    case K::DropRead:
        if (!cancelled)
            ch.reader->read(step.reader);
        break;
    case K::DtrOn:
        ch.port->setDtr(true);
        break;
    case K::DtrOff:
        ch.port->setDtr(false);
        break;
    case K::ResetOverload:
        MAVOverloadCount = 0;
        break;
    case K::ResetWrap:
        Wrap = CounterWrap{};
        break;
    case K::BaudSwitch:
        // Any other rate leaves the port unchanged. At 38400, the port is set to 9600, "2" is
        // written and flushed, and then the port switches to 38400.
        if (baud == 9600) {
            ch.port->setBaud(9600);
        } else if (baud == 19200 || baud == 38400) {
            ch.port->setBaud(9600);
            ch.port->write(baud == 19200 ? "1" : "2");
            ch.port->flushOutput();
            ch.port->setBaud(baud);
        }
        break;
    case K::Activate:
    case K::ActivateExtended:
        return activateAmplifier(ch, step.kind == K::ActivateExtended, comPort);
    }
    return {};
}

// One retry after a short pause; the channel's cancel flag is cleared only on success.
ChannelSetup TFormTaster5::activateAmplifier(Channel &ch, bool extended, int comPort)
{
    const auto attempt = [&] {
        // Without an amplifier, both attempts fail, so the failure notice is posted.
        if (!m_amplifier)
            return false;
        if (!extended)
            return m_amplifier->HPXactivate(comPort, 1000) == 0;
        // Stored in the member before each extended attempt.
        activationOptions = ActivationOptions{.size = 16, .bufferValues = 200, .flags = QJHPX_FLAG_BAUD, .baud = 115200};
        return m_amplifier->HPXactivateExtended(comPort, activationOptions) == 0;
    };
    bool ok = attempt();
    if (!ok) {
        // Pauses 20 ms (extended) or 50 ms before the single retry. An extended activation that
        // succeeds on the retry waits another 500 ms.
        StopTime(extended ? 20 : 50);
        ok = attempt();
        if (ok && extended)
            StopTime(500);
    }
    if (!ok) {
        const QString message = msgText(extended ? Msg::HpxInitFailedOnCom : Msg::HpxInitFailed).arg(comPort);
        m_notice->post(UserDialogs::Kind::Information, message);
        // `shown` is true because the notice is already posted, so InitCom adds no message of its
        // own.
        return {false, message, true};
    }
    ch.reader->setCancelJob(false);
    return {};
}

void TFormTaster5::SendC(int code, int comPort)
{
    Q_UNUSED(code);
    // Start rows get baud 0, which matches no BaudSwitch branch, so such a step leaves the rate
    // unchanged.
    if (Heidenhain1->CancelJob())
        return;
    if (const StartRow *row = DeviceFacts::of(Port1.DeviceCode).start(1))
        for (const Step &step : row->steps)
            runStep(channel(1), step, comPort, 0);
}

void TFormTaster5::SendC2(int code, int comPort)
{
    if (Heidenhain2->CancelJob())
        return;
    if (const StartRow *row = DeviceFacts::of(code).start(2))
        for (const Step &step : row->steps)
            runStep(channel(2), step, comPort, 0);
}

void TFormTaster5::ApdComPort1TriggerAvail(int count)
{
    assemble(1, count);
}

void TFormTaster5::ApdComPort2TriggerAvail(int count)
{
    assemble(2, count);
}

void TFormTaster5::ApdComPort1TriggerData(int handle)
{
    completeLine(1, handle);
}

void TFormTaster5::ApdComPort2TriggerData(int handle)
{
    completeLine(2, handle);
}

void TFormTaster5::assemble(int number, int count)
{
    Channel &ch = channel(number);
    // Channel 1 ignores an event with no characters. On channel 2 the loop takes nothing, and
    // taken == count then clears LineReady.
    if (ch.reader->CancelJob() || !ch.line->Listening || (number == 1 && count == 0))
        return;
    // Cleared on every data event. waitForLine keeps caughtLine for this reason.
    ch.line->Line.clear();
    const QChar ds = THeidenhain6::decimalSeparator();
    int taken = 0;
    for (; taken < count; ++taken) {
        // Channel 2 does not look at its listening flag again while it takes characters.
        if (ch.reader->CancelJob() || (number == 1 && !ch.line->Listening))
            break;
        const std::optional<char> c = ch.port->takeChar();
        // When the port has fewer characters than announced, the loop stops and LineReady stays as
        // it was.
        if (!c)
            break;
        // Every raw character is counted, so completeLine can tell whether the reply ended whole.
        ch.line->Progress.took(*c);
        // An emergency mark frees the motor and posts a notice; the character still goes through
        // the mapping below.
        if (assembly::isEmergencyMark(number, ch.line->DeviceCode, *c)) {
            MotorCapBusy = false;
            m_notice->post(UserDialogs::Kind::Information, msgText(Msg::EmergencySwitch));
        }
        if (const std::optional<QChar> mapped = assembly::assembledChar(number, ch.line->DeviceCode, *c, ds)) {
            // The dropped characters that Inner keeps between two taken characters go in before
            // the new one; a character that maps to nothing goes into Inner instead.
            ch.line->Collect.append(ch.line->Inner.beforeKept());
            ch.line->Collect.append(*mapped);
        } else {
            ch.line->Inner.dropped(*c, !ch.line->Collect.isEmpty());
        }
    }
    // Cleared only when every announced character was taken.
    if (taken == count)
        ch.line->LineReady = false;
}

void TFormTaster5::completeLine(int number, int handle)
{
    Channel &ch = channel(number);
    if (!ch.line->Listening || ch.reader->CancelJob())
        return;
    // Only the newest trigger completes a line; text ended by an older one is discarded, and
    // so is the text of a reply the watchdog cut.
    const bool whole = ch.line->Progress.endsWhole();
    // Text ended by an older trigger, or cut short by the watchdog, never becomes Line.
    if (handle == ch.line->TriggerHandle && whole) {
        ch.line->Line = ch.line->Collect;
        ch.line->LineReady = true;
        if (ch.waiting) {
            ch.caught = true;
            ch.caughtLine = ch.line->Line;
        }
    }
    // Cleared in every case, so the next line starts empty.
    ch.line->Collect.clear();
    ch.line->Inner.clear();
}

void TFormTaster5::LoopforVal(QString &target)
{
    waitForLine(1, target);
}

void TFormTaster5::LoopforVal2(QString &target)
{
    waitForLine(2, target);
}

void TFormTaster5::waitForLine(int number, QString &target)
{
    Channel &ch = channel(number);
    // A cancelled channel returns at once and leaves `target` as it was.
    if (ch.reader->CancelJob())
        return;
    target.clear();
    const BusyScope busy(m_busyDepth, [this](bool on) { emit busyChanged(on); });
    ch.waiting = true;
    ch.caught = false;
    bool assemblyOff = false;
    // Checks before dispatching, so a line completed before the wait returns at once. Dispatching
    // port events may run assemble and completeLine inside this wait.
    const auto lineOrEnd = [&] {
        if (ch.reader->CancelJob() || ch.line->LineReady || ch.caught)
            return true;
        ch.port->dispatchEvents();
        assemblyOff = number == 1 && !ch.line->Listening;
        return assemblyOff || ch.reader->CancelJob() || ch.line->LineReady || ch.caught;
    };
    WaitLoop wait;
    wait.wakeOn(ch.port, &SerialLine::inputChanged)
        .wakeOn(ch.reader, &THeidenhain6::cancelJobChanged)
        .pollEvery(THeidenhain6::WaitSliceMs);
    // A quit ends the wait and cancels the channel.
    if (wait.until(lineOrEnd) == WaitEnd::Quit)
        ch.reader->setCancelJob(true);
    // Channel 1's assembly was switched off, so the wait ends with `target` left empty.
    if (assemblyOff) {
        ch.waiting = false;
        return;
    }
    ch.waiting = false;
    // Channel 2 leaves its ready flag: a second wait returns the same line at once.
    if (number == 1)
        ch.line->LineReady = false;
    // The caught copy comes first because a later data event in the same dispatch may already have
    // cleared Line.
    target = ch.caught ? ch.caughtLine : ch.line->Line;
    ch.caught = false;
}

void TFormTaster5::Timer1Timer()
{
    if (globals::isSet(globals::MotorConnected))
        emit motorBrakeRequested();
    // The watchdog stops itself, so each start fires at most once.
    Timer1->stop();
    for (const auto &ch : m_channels)
        if (ch->waiting)
            ch->line->Progress.timedOut();
    // The wait goes on; the silence is told once the reading is over.
    m_notice->post(UserDialogs::Kind::Information, uiText(TextSlot::InstrumentSilent));
}

bool TFormTaster5::exchangeInFlight() const
{
    // Notices are held while the window or either reader is busy.
    return isBusy() || Heidenhain1->isBusy() || Heidenhain2->isBusy();
}

std::optional<DeviceNotice::Text> TFormTaster5::takeNotice()
{
    return m_notice->take();
}

TFormTaster5::Exchange::Exchange(TFormTaster5 &form)
    : m_scope(form.m_busyDepth, [&form](bool on) { emit form.busyChanged(on); })
{
}
