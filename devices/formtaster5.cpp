// TFormTaster5: the set-up of each device code and the channels' start commands are rows
// of steps (designated initializers); one runner executes them. Line assembly follows the
// ports' events: a data-available event collects mapped characters (and clears the last
// completed line), the newest trigger's event completes a line.
//
// A line completed while LoopforVal/LoopforVal2 waits is handed to that wait at once, so a
// following block that arrives in the same dispatch (merged replies) cannot clear it first.
#include "formtaster5.h"

#include "assembledchar.h"
#include "busyscope.h"
#include "devicenotice.h"
#include "globals.h"
#include "heidenhain6.h"
#include "messages.h"
#include "readingrows.h"
#include "serialline.h"
#include "stoptime.h"
#include "textslots.h"
#include "userdialogs.h"
#include "waitloop.h"

#include <QDir>
#include <QTimer>
#include <algorithm>
#include <vector>

ProgramWide<TFormTaster5> FormTaster5;

namespace {

constexpr char EOT = 0x04;

enum class Framing { F8N1, F8N2, F7E1, F7E2, F7O1, Amplifier };

} // namespace

struct TFormTaster5::Step {
    enum class Kind {
        Start,          // the channel's start command
        Flush,          // discard input, then output, while not cancelled
        FlushIn,        // discard input while not cancelled
        Wait,           // wait `ms` while processing events
        Trigger,        // new data trigger on `bytes`; line assembly on
        QuietTrigger,   // new data trigger on `bytes`; line assembly unchanged
        ListenOn,       // line assembly on
        Send,           // send `bytes` on the channel's port while not cancelled
        SendDriveNoCr,  // the drive's command form on port 1: flush in, send, wait 10 ms
        DropRead,       // one read of `reader` on the channel, result dropped
        DtrOn,
        DtrOff,
        ResetOverload,  // MAVOverloadCount := 0
        ResetWrap,      // WrapLastValue, WrapCount := 0; the next reading sets the baseline
        BaudSwitch,     // code 3800: the instrument's rate switch chosen by the baud argument
        Activate,       // amplifier activation (code 37)
        ActivateExtended, // amplifier extended activation (code 77)
    };
    Kind kind;
    int ms = 0;
    QByteArray bytes {};
    Reader reader = Reader::Read10;
};

namespace {

using Step = TFormTaster5::Step;

struct SetupRow {
    std::vector<int> codes;
    Framing framing = Framing::F8N1;
    bool dtrBeforeOpen = false;   // DTR on before the port is opened
    bool keepRate = false;        // opened at the port's current rate
    std::vector<Step> steps {};
};

struct StartRow {
    std::vector<int> codes;
    std::vector<Step> steps {};
};

using K = Step::Kind;
const Step start{K::Start};
const Step flush{K::Flush};
const Step flushIn{K::FlushIn};
const Step listenOn{K::ListenOn};
Step wait(int ms) { return {K::Wait, ms}; }
Step trigger(const char *text) { return {K::Trigger, 0, text}; }
Step send(const QByteArray &text) { return {K::Send, 0, text}; }
Step driveSend(const char *text) { return {K::SendDriveNoCr, 0, text}; }
Step dropRead(Reader reader) { return {K::DropRead, 0, {}, reader}; }

// Codes 5 (both channels) and 19 (channel 2) read assembled lines: they get the CR trigger
// of their group, so their readings end instead of waiting for ever.
const std::vector<SetupRow> &channel1Rows()
{
    static const std::vector<SetupRow> rows = {
        {.codes = {1, 3, 4, 6, 7, 10, 33, 34, 39, 40, 43, 44, 45, 48, 52, 53, 54, 59, 61}, .steps = {start}},
        {.codes = {5, 22, 24, 32, 56, 79, 85}, .steps = {trigger("\r"), start}},
        {.codes = {83}, .steps = {trigger("m"), start}},
        {.codes = {51, 78}, .steps = {trigger("\n"), start}},
        {.codes = {8}, .framing = Framing::F7E2, .steps = {trigger("\n")}},
        {.codes = {9, 19}, .framing = Framing::F7E2, .steps = {trigger("\r")}},
        {.codes = {11, 13, 16, 17, 27}, .steps = {trigger("\r")}},
        {.codes = {18, 1100, 1600, 1700, 2700}},
        {.codes = {20, 5000}, .framing = Framing::F8N2},
        {.codes = {23, 25}, .framing = Framing::F7O1},
        {.codes = {75, 76}, .framing = Framing::F7O1, .steps = {trigger("\n")}},
        {.codes = {28, 29, 30, 60, 62, 800}, .framing = Framing::F7E2},
        {.codes = {31, 35, 58}},
        {.codes = {63}, .framing = Framing::F7E1},
        {.codes = {21}, .steps = {flush, wait(1000), {K::QuietTrigger, 0, "\r"}, start, wait(50)}},
        {.codes = {36, 38, 55, 69}, .steps = {flush, wait(3000), listenOn, trigger("\r"), start, wait(50)}},
        {.codes = {41}, .steps = {wait(3000), start, wait(50)}},
        {.codes = {42}, .steps = {wait(200), send("sbl? 2\r"), wait(10), dropRead(Reader::Read10),
                                  {K::ResetOverload}}},
        {.codes = {50, 81, 82}, .dtrBeforeOpen = true},
        {.codes = {57}, .steps = {send("I\r"), wait(50), flushIn, wait(200), trigger("\r")}},
        {.codes = {65, 67}, .steps = {flush, trigger("\r"), start}},
        {.codes = {66}, .steps = {flush, trigger("\n"), start}},
        {.codes = {68}, .steps = {flush, trigger("\t"), start}},
        {.codes = {71, 72}, .steps = {flush, wait(3000), start, wait(50)}},
        {.codes = {73}, .steps = {flush, wait(10)}},
        {.codes = {74}, .steps = {start, trigger("d")}},
        {.codes = {84}, .steps = {flush, wait(3000), listenOn, trigger("\n"), start, wait(50)}},
        {.codes = {3800}, .keepRate = true, .steps = {flush, {K::BaudSwitch}, wait(3000), start, wait(50)}},
        {.codes = {5100}, .steps = {send("AOUT1\r")}},
        {.codes = {37}, .framing = Framing::Amplifier, .steps = {{K::Activate}}},
        {.codes = {77}, .framing = Framing::Amplifier, .steps = {{K::ActivateExtended}}},
    };
    return rows;
}

const std::vector<SetupRow> &channel2Rows()
{
    static const std::vector<SetupRow> rows = {
        {.codes = {1, 3, 4, 6, 7, 33, 34, 39, 40, 43, 44, 45, 48, 52, 53, 54, 59, 61}, .steps = {start}},
        {.codes = {5, 10, 22, 24, 32, 56, 79}, .steps = {trigger("\r"), start}},
        {.codes = {8}, .framing = Framing::F7E2, .steps = {trigger("\n")}},
        {.codes = {9}, .framing = Framing::F7E2, .steps = {trigger("\r")}},
        {.codes = {11, 13, 16, 17, 27, 80}, .steps = {trigger("\r")}},
        {.codes = {18}},
        {.codes = {19}, .framing = Framing::F7E2, .steps = {flushIn, {K::DtrOn}, dropRead(Reader::ReadComHelios),
                                                            {K::DtrOff}, trigger("\r")}},
        {.codes = {20, 5000}, .framing = Framing::F8N2},
        {.codes = {21, 36, 38, 55}, .steps = {flush, wait(1000), trigger("\r"), start, wait(50), flushIn}},
        {.codes = {28, 29, 30, 60}, .framing = Framing::F7E2},
        {.codes = {62}, .framing = Framing::F7E2, .steps = {trigger("\r")}},
        {.codes = {31, 58}},
        {.codes = {63}, .framing = Framing::F7E1, .steps = {trigger("\r")}},
        {.codes = {41}, .steps = {wait(3000), start, wait(50)}},
        {.codes = {42}, .steps = {wait(200), send("sbl? 0\r"), {K::ResetOverload}}},
        {.codes = {57}, .steps = {send("I\r"), flushIn, dropRead(Reader::Read13), flushIn, wait(200),
                                  trigger("\r")}},
        {.codes = {65, 67, 69}, .steps = {flush, trigger("\r"), start}},
        {.codes = {66}, .steps = {flush, trigger("\n"), start}},
        {.codes = {68}, .steps = {flush, trigger("\t"), start}},
        {.codes = {37}, .framing = Framing::Amplifier, .steps = {{K::Activate}}},
        {.codes = {77}, .framing = Framing::Amplifier, .steps = {{K::ActivateExtended}}},
    };
    return rows;
}

// Start commands of the device codes that start alike on both channels.
std::vector<StartRow> withSharedStarts(std::vector<StartRow> own)
{
    own.insert(own.end(), {
        {{36, 38, 55, 56, 84}, {send("c"), wait(10), flushIn}},
        {{40, 74}, {{K::ResetWrap}}},
        {{41}, {send("sv!\r"), wait(100)}},
        {{51, 78}, {send("AOUT1\r")}},
        {{61}, {send("m"), wait(100)}},
        {{5600}, {send("c"), wait(800), send(QByteArray(1, EOT)), wait(800), send("d"), wait(500)}},
    });
    return own;
}

// Start commands: channel 1 by Port1.DeviceCode, channel 2 by the code argument.
const std::vector<StartRow> &channel1Starts()
{
    static const std::vector<StartRow> rows = withSharedStarts({
        {{21}, {driveSend("\r"), wait(50), driveSend("?"), wait(50), flushIn}},
        {{6911}, {driveSend("r"), wait(10), flushIn}},
        {{65000}, {send("c"), wait(200), dropRead(Reader::Read10), wait(50), dropRead(Reader::Read10)}},
    });
    return rows;
}

const std::vector<StartRow> &channel2Starts()
{
    static const std::vector<StartRow> rows = withSharedStarts({
        {{21}, {driveSend("?"), wait(10), flushIn}},
        {{6500}, {send("c"), wait(200), dropRead(Reader::Read10), wait(50), dropRead(Reader::Read10)}},
        {{69000}, {driveSend("r"), wait(10), flushIn}},
    });
    return rows;
}

template <typename Row>
const Row *rowFor(const std::vector<Row> &rows, int code)
{
    const auto found = std::find_if(rows.begin(), rows.end(), [code](const Row &row) {
        return std::find(row.codes.begin(), row.codes.end(), code) != row.codes.end();
    });
    return found == rows.end() ? nullptr : &*found;
}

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
    bool waiting = false;       // a LoopforVal/LoopforVal2 waits for a line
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
    const ReadingRow *reading = readingrows::find(channel, code);
    const bool readsPort = reading && (reading->read == ReadKind::Reader || reading->read == ReadKind::Line);
    return readsPort && !rowFor(channel == 1 ? channel1Rows() : channel2Rows(), code);
}

ChannelSetup TFormTaster5::setUp(int number, int code, int comPort, int baud)
{
    const BusyScope busy(m_busyDepth, [this](bool on) { emit busyChanged(on); });
    Channel &ch = channel(number);
    ch.line->Listening = false;
    setTracing(number);
    ch.line->DeviceCode = code;
    const SetupRow *row = rowFor(number == 1 ? channel1Rows() : channel2Rows(), code);
    if (!row)
        return {};

    if (row->framing != Framing::Amplifier) {
        if (!SerialLine::isValidComNumber(comPort) || !ch.port->setComNumber(comPort))
            return {false, msgText(Msg::SerialNoSuchPort).arg(comPort)};
        if (!row->keepRate && !ch.port->setBaud(baud))
            return {false, msgText(Msg::BaudNotSupported).arg(comPort).arg(baud)};
        if (row->dtrBeforeOpen)
            ch.port->setDtr(true);
        applyFraming(*ch.port, row->framing);
        ch.reader->setCancelJob(false);
        if (!ch.reader->Init())
            return {false, ch.port->errorString()};
    }
    for (const Step &step : row->steps) {
        const ChannelSetup result = runStep(ch, step, comPort, baud);
        if (!result.ok)
            return result;
    }
    return {};
}

ChannelSetup TFormTaster5::runStep(Channel &ch, const Step &step, int comPort, int baud)
{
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
        ch.line->TriggerHandle = ch.port->addDataTrigger(step.bytes);
        ch.line->Listening = true;
        break;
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
        if (!m_amplifier)
            return false;
        if (!extended)
            return m_amplifier->HPXactivate(comPort, 1000) == 0;
        activationOptions = ActivationOptions{.size = 16, .bufferValues = 200, .flags = QJHPX_FLAG_BAUD, .baud = 115200};
        return m_amplifier->HPXactivateExtended(comPort, activationOptions) == 0;
    };
    bool ok = attempt();
    if (!ok) {
        StopTime(extended ? 20 : 50);
        ok = attempt();
        if (ok && extended)
            StopTime(500);
    }
    if (!ok) {
        const QString message = msgText(extended ? Msg::HpxInitFailedOnCom : Msg::HpxInitFailed).arg(comPort);
        m_notice->post(UserDialogs::Kind::Information, message);
        return {false, message, true};
    }
    ch.reader->setCancelJob(false);
    return {};
}

void TFormTaster5::SendC(int code, int comPort)
{
    Q_UNUSED(code);
    if (Heidenhain1->CancelJob())
        return;
    if (const StartRow *row = rowFor(channel1Starts(), Port1.DeviceCode))
        for (const Step &step : row->steps)
            runStep(channel(1), step, comPort, 0);
}

void TFormTaster5::SendC2(int code, int comPort)
{
    if (Heidenhain2->CancelJob())
        return;
    if (const StartRow *row = rowFor(channel2Starts(), code))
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
    if (ch.reader->CancelJob() || !ch.line->Listening || (number == 1 && count == 0))
        return;
    ch.line->Line.clear();
    const QChar ds = THeidenhain6::decimalSeparator();
    int taken = 0;
    for (; taken < count; ++taken) {
        // Channel 2 does not look at its listening flag again while it takes characters.
        if (ch.reader->CancelJob() || (number == 1 && !ch.line->Listening))
            break;
        const std::optional<char> c = ch.port->takeChar();
        if (!c)
            break;
        if (assembly::isEmergencyMark(number, ch.line->DeviceCode, *c)) {
            MotorCapBusy = false;
            m_notice->post(UserDialogs::Kind::Information, msgText(Msg::EmergencySwitch));
        }
        if (const std::optional<QChar> mapped = assembly::assembledChar(number, ch.line->DeviceCode, *c, ds)) {
            ch.line->Collect.append(ch.line->Inner.beforeKept());
            ch.line->Collect.append(*mapped);
        } else {
            ch.line->Inner.dropped(*c, !ch.line->Collect.isEmpty());
        }
    }
    if (taken == count)
        ch.line->LineReady = false;
}

void TFormTaster5::completeLine(int number, int handle)
{
    Channel &ch = channel(number);
    if (!ch.line->Listening || ch.reader->CancelJob())
        return;
    // Only the newest trigger completes a line; text ended by an older one is discarded.
    if (handle == ch.line->TriggerHandle) {
        ch.line->Line = ch.line->Collect;
        ch.line->LineReady = true;
        if (ch.waiting) {
            ch.caught = true;
            ch.caughtLine = ch.line->Line;
        }
    }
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
    if (ch.reader->CancelJob())
        return;
    target.clear();
    const BusyScope busy(m_busyDepth, [this](bool on) { emit busyChanged(on); });
    ch.waiting = true;
    ch.caught = false;
    bool assemblyOff = false;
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
    if (wait.until(lineOrEnd) == WaitEnd::Quit)
        ch.reader->setCancelJob(true);
    if (assemblyOff) {
        ch.waiting = false;
        return;
    }
    ch.waiting = false;
    // Channel 2 leaves its ready flag: a second wait returns the same line at once.
    if (number == 1)
        ch.line->LineReady = false;
    target = ch.caught ? ch.caughtLine : ch.line->Line;
    ch.caught = false;
}

void TFormTaster5::Timer1Timer()
{
    if (globals::isSet(globals::MotorConnected))
        emit motorBrakeRequested();
    Timer1->stop();
    // The wait goes on; the silence is told once the reading is over.
    m_notice->post(UserDialogs::Kind::Information, uiText(TextSlot::InstrumentSilent));
}

bool TFormTaster5::exchangeInFlight() const
{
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
