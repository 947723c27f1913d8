// The hidden window of the two measuring-instrument channels: the ports and line readers of
// channel 1 (COM A) and channel 2 (COM B), the per-device-code set-up of each channel, the
// assembly of reply lines from the ports' data events, the waits for such a line, the
// channels' start commands and the 2000 ms watchdog of the line readings.
#pragma once

#include "amplifieractivation.h"
#include "busyscope.h"
#include "devicenotice.h"
#include "innerletters.h"
#include "programwide.h"
#include "replyinprogress.h"

#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QTimer;
class SerialLine;
class THeidenhain6;
struct SetupStep;

// The line-assembly state of one channel (Port1... / Port2... of the channel window).
struct ChannelLine {
    int DeviceCode = 0;       // device code of the last set-up; selects the character mapping
    bool Listening = false;   // line assembly on
    int TriggerHandle = 0;    // handle of the newest terminator trigger
    QString Collect;          // characters collected since the last terminator
    InnerLetters Inner;       // letters and control bytes dropped inside Collect, kept once a character follows
    ReplyInProgress Progress; // the reply being collected; one the watchdog cut completes no line
    QString Line;             // the last completed line
    bool LineReady = false;   // a completed line is waiting
    QString Reply;            // the line handed out by the last wait; the readings parse it
};

// Wrap state of the counter instruments (codes 40 and 74), shared by both channels. The
// start command of those codes resets it; the first reading after that sets the baseline.
struct CounterWrap {
    double WrapLastValue = 0.0;   // the last raw second value
    int WrapCount = 0;            // net number of wraps
    bool baselineSet = false;     // false until the first reading after the start command
};

// Result of a channel set-up: ok, or the error text (port open/configure failure, or the
// amplifier activation message, which the set-up has already shown: `shown`).
struct ChannelSetup {
    bool ok = true;
    QString error;
    bool shown = false;
};

class TFormTaster5 : public QWidget
{
    Q_OBJECT

public:
    static constexpr int WatchdogMs = 2000;

    explicit TFormTaster5(QWidget *parent = nullptr);
    ~TFormTaster5() override;

    // --- components (owned by the window) ---------------------------------------------
    SerialLine *ApdComPort1;     // channel 1, trace "messys.TRC" 4 MB, log "Taster1.LOG" 900 KB
    SerialLine *ApdComPort2;     // channel 2, trace "two.trc", log "Taster2.LOG" 1000 B
    THeidenhain6 *Heidenhain1;   // reader of channel 1; its CancelJob stops channel 1
    THeidenhain6 *Heidenhain2;   // reader of channel 2
    QTimer *Timer1;              // watchdog of the line readings: start()/stop() around them

    // --- channel state ----------------------------------------------------------------
    ChannelLine Port1;           // Port1DeviceCode, Port1Listening, ... as Port1.DeviceCode ...
    ChannelLine Port2;
    quint16 MAVOverloadCount = 0;   // overload counter of code 42, reset by both set-ups
    bool MotorCapBusy = false;      // rotary drive busy; a '!' of code 21 clears it
    CounterWrap Wrap;               // WrapLastValue / WrapCount of codes 40 and 74
    ActivationOptions activationOptions{};  // filled before each extended amplifier activation

    // The amplifier library's activation calls (not owned); codes 37/77 fail without one.
    void setAmplifier(AmplifierActivation *amplifier);
    // Folder of the trace and log files (default: the current directory).
    void setTraceFolder(const QString &folder);

    // --- set-up -----------------------------------------------------------------------
    // Set up channel 1 / 2 for device `code` on COM `comPort` at `baud`: framing, trigger,
    // start command and the code's special steps. A code without a row only stores the
    // code. Failures: the port's error (not opened) or the amplifier activation message.
    ChannelSetup initcom(int code, int comPort, int baud);
    ChannelSetup initcom2(int code, int comPort, int baud);
    // True when channel `channel` (1 or 2) reads device `code` from its port but has no
    // line settings for it: set up, the port would stay closed and every reading end at once.
    static bool lacksLineSettings(int channel, int code);

    // A channel set-up, a reading or a wait for a line is in progress.
    bool isBusy() const { return m_busyDepth > 0; }
    // One reading through the channels, from its first step to its last.
    class Exchange
    {
    public:
        explicit Exchange(TFormTaster5 &form);

    private:
        BusyScope m_scope;
    };

    // What the channels have to tell the user (a lost port, a silent instrument, a reply no
    // reading can use, the drive's emergency switch): shown once the exchange is over, or
    // taken here by the exchange's caller to show in its own words.
    std::optional<DeviceNotice::Text> takeNotice();
    DeviceNotice &notices() { return *m_notice; }

    // --- waits for an assembled line --------------------------------------------------
    // Channel 1: waits for the next completed line and consumes it; returns at once with
    // `target` unchanged when cancelled on entry, with an empty `target` when line
    // assembly is off.
    void LoopforVal(QString &target);
    // Channel 2: the same without the listening test; the ready flag is not consumed, so
    // a second wait before new data returns the same line again.
    void LoopforVal2(QString &target);

    // --- start commands ---------------------------------------------------------------
    // Channel-1 start command chosen by Port1.DeviceCode (arguments ignored); nothing
    // while Heidenhain1 is cancelled.
    void SendC(int code, int comPort);
    // Channel-2 start command chosen by `code`; nothing while Heidenhain2 is cancelled.
    void SendC2(int code, int comPort);

    // --- port and timer events (connected by the constructor) --------------------------
    void ApdComPort1TriggerAvail(int count);
    void ApdComPort2TriggerAvail(int count);
    void ApdComPort1TriggerData(int handle);
    void ApdComPort2TriggerData(int handle);
    // Watchdog: brakes the motor when one is connected, switches itself off and tells the
    // UI text InstrumentSilent once the reading is over; the waiting read goes on. A reply the
    // waiting read had begun to receive is lost with the time-out: its text, up to its
    // terminator, completes no line, and the read waits for the next one.
    void Timer1Timer();

signals:
    // The watchdog asks the motor driver to stop the motor (only when MotorConnected).
    void motorBrakeRequested();
    // The channels became busy or idle.
    void busyChanged(bool busy);

private:
    struct Channel;
    Channel &channel(int number);
    void setTracing(int number);
    ChannelSetup setUp(int number, int code, int comPort, int baud);
    ChannelSetup runStep(Channel &ch, const SetupStep &step, int comPort, int baud);
    ChannelSetup activateAmplifier(Channel &ch, bool extended, int comPort);
    void assemble(int number, int count);
    void completeLine(int number, int handle);
    void waitForLine(int number, QString &target);

    bool exchangeInFlight() const;

    DeviceNotice *m_notice;
    std::array<std::unique_ptr<Channel>, 2> m_channels;
    AmplifierActivation *m_amplifier = nullptr;
    QString m_traceFolder;
    int m_busyDepth = 0;
};

// The one channel window (the channels' cancel flags live in its two readers).
extern ProgramWide<TFormTaster5> FormTaster5;
