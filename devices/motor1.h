// The motor driver: one serial port to the motor controller, the 1000 ms brake watchdog of
// the position read, and the operations (move, speed, zero, stop, wait for standstill, read
// position and switch inputs) that each motor type maps onto its own commands.
//
// States: offline (FOnline clear: the guarded operations do nothing) -> online after the
// caller sets FOnline and MotorOpen succeeds -> aborted (FAbort set by Close, an open
// failure or a lost device: every wait ends and nothing more is sent) -> online again when
// the caller clears FAbort.
//
// Stop (the Stop button, Esc, the hard stop) is separate and sticky: it moves the stop
// generation on, so the operation it interrupts ends after its current wait, and from then
// on only the stop commands (motorBreak, motorRESET, Motormodus, Close) reach the
// controller until the user's next command calls beginCommand. Every operation checks this
// after every wait. While an operation runs the driver is busy (isBusy, busyChanged); a
// watchdog's brake never writes into that exchange: the exchange ends after its wait,
// then the brake goes. Every wait is a WaitLoop; none spins.
#pragma once

#include "motorprotocols.h"
#include "motorreplycollector.h"
#include "programwide.h"

#include <QObject>
#include <QString>
#include <functional>

class DeviceNotice;
class SerialLine;

class TMotor1 : public QObject
{
    Q_OBJECT

public:
    explicit TMotor1(QObject *parent = nullptr);
    ~TMotor1() override;

    // --- state --------------------------------------------------------------------
    // The abort flag; setting it wakes every wait of the driver.
    bool FAbort() const { return m_abort; }
    void setFAbort(bool on);
    // The online flag: the driver is connected; clearing it ends the standstill polls.
    bool FOnline() const { return m_online; }
    void setFOnline(bool on);

    // --- Stop and busy state ----------------------------------------------------------
    // Stop, Esc or the hard stop: the operation in progress ends after its current wait;
    // only stop commands are sent until beginCommand.
    void Stop();
    // The user gave a new command: operations are accepted again after a Stop.
    void beginCommand();
    bool isStopped() const { return m_stopped; }
    // An operation is in progress (the driver is mid-exchange with the controller).
    bool isBusy() const { return m_busyDepth > 0; }
    // A watchdog asks for the brake: sent at once when idle; while busy, the exchange in
    // flight ends after its current wait and the brake follows it.
    void brakeFromWatchdog();
    // What the driver has to tell the user (the port cannot be opened or was lost, a value
    // sent clamped): shown once the exchange is over, unless its caller takes it here.
    DeviceNotice &notices() { return *m_notice; }

    QString FReply;                  // last reply; after ReadInputs the switch-input digit
    double FStepsPerMM = 0.0;        // steps per mm (or degree); 0 becomes 20.0 on open
    int FMotorTyp = MotorTypNone;
    double FLastPos = 0.0;           // last position read, mm
    double FLastTurnPos = 0.0;       // position at the last counted revolution (type 4)
    int MotorStandstill = 0;         // 1 once a type-0 controller reported standstill
    int MotorTurns = 0;              // revolutions counted by the type-4 position read
    QString MotorReplyLine;          // reply taken for ReadInputs

    // The port (for the caller's settings checks and for tests).
    SerialLine &port() { return *m_port; }

    // --- connection -----------------------------------------------------------------
    // Clears FOnline.
    void FormCreate();
    // Opens COM `com` at the type's rate. On failure: message MotorPortCannotOpen, FAbort set, FOnline
    // cleared, ComError set. Online only.
    void MotorOpen(int com);
    // Start sequence of types 2 and 4. Online only.
    void StartCom();
    // Reset of types 1 and 2. Online only.
    void motorRESET();
    // Sets FAbort, stops collecting and closes the port. Online only.
    void Close();
    // Close, online only.
    void StoPCom();

    // --- commands -------------------------------------------------------------------
    // Sends `text` with the type's framing (type 4 sends nothing: its commands go through
    // the operations).
    void MotorSendLine(const QByteArray &text);
    // Moves by `distanceMM`, then waits for standstill. Online only.
    void MotorGoA(double distanceMM);
    // Moves by `distanceMM` after a 100 ms pause, without waiting. Online, not aborted.
    void MotorGoANoAM(double distanceMM);
    // Type-1 micro-step move.
    void MotorGoAMicrostep(double distanceMM);
    // Speed in the units of the test plan. Online, not aborted; a clamped value warns.
    void SetSpeed(quint16 speed);
    // Type-4 acceleration in percent.
    void SetAccel(int percent);
    // The current position becomes zero. Online, not aborted.
    void motorZero();
    // Drives to zero. Online only.
    void motorGoZero();
    // SetSpeed, then motorGoZero. Online only.
    void MotorReferenzfahrt(quint16 speed);
    // Stops the motor. Online, not aborted.
    void motorBreak();
    // Waits until the controller reports standstill (the types whose row has a standstill
    // wait), FAbort, or the driver going offline. Online, not aborted.
    void MotorAfterMove();
    // Type 3: polls "?" until the controller reports ready, at most 101 times.
    void MotorAfterMoveBerger();
    // Type 3: ready wait, then starts program 1..9 by letter ("A".."I") or by number.
    void StartProgramBerger(int number, bool asLetter);
    // Reads the switch-input digit into FReply (the types whose row has an inputs read).
    // Online, not aborted.
    void ReadInputs();
    // Reads the position of a controller whose type has a position read, in mm, into `pos`
    // and whether it changed; re-reads until the reply converts, FAbort is set or a Stop comes. When no
    // reply converts within the 1000 ms watchdog and the motor option is on, the read
    // fails and the motor is braked. False (pos unchanged) when no position was read.
    bool TT3GetVal(int type, double &pos, bool &changed);
    // Type-4 revolution counting on position `x`.
    void GetUmdrehung(bool &changed, double x);
    // The type's mode command + `mode` (type 5: "!" + mode). Online, not aborted; also after
    // a Stop.
    void Motormodus(int mode);
    // Limit switches normally closed / normally open. Online, not aborted.
    void EndschalterOffner();
    void EndschalterSchliesser();
    // Waits `ms` milliseconds processing events; ends early on abort or Stop.
    void StopTimeM(int ms);

signals:
    // A wait should re-check its condition.
    void wake();
    // The driver became busy or idle.
    void busyChanged(bool busy);

private:
    class Exchange;
    // The operation in progress must end: aborted, stopped or braked since it began, or the
    // program is quitting.
    bool interrupted() const;
    // Waits `ms` milliseconds or until interrupted; true when the operation may go on.
    bool pause(int ms);
    // Sends `text` with the type's framing and pauses; `keepReply` keeps input that
    // arrives during the pause after it (the answer to a query).
    void sendLine(const QByteArray &text, bool keepReply = false);
    void run(MotorOp op, double value);
    // A type-4 command: input flushed first, collection paused while it goes out; the input
    // is flushed after it unless a reply is awaited.
    void sendFm(const QByteArray &text, bool flushAfter);
    void escStop();
    void blankReset();
    void fmStart(const QByteArray &bytes);
    void standstillAnswer(const MotorTypeInfo &info);
    void standstillPoll(const MotorTypeInfo &info);
    void collectWaiting(QString &into);
    // Waits until `done` or interrupted, re-checked on every wake and new input; at most
    // `timeoutMs` (WaitLoop::NoDeadline: no limit). False when it ended on its deadline.
    bool waitUntil(const std::function<bool()> &done, int timeoutMs);
    // Waits for the next reply; false when the deadline passed first.
    bool waitForReply(QString &text, int timeoutMs);
    void onDataAvailable(int count);
    void onDeviceLost(const QString &message);
    void Timer2Timer();

    SerialLine *m_port = nullptr;
    DeviceNotice *m_notice = nullptr;
    MotorReplyCollector m_collector;
    quint64 m_stopGeneration = 0;    // moves on with every Stop and watchdog brake
    quint64 m_scopeGeneration = 0;   // the generation the operation in progress began in
    bool m_scopeIsStop = false;      // the operation in progress is a stop command
    bool m_stopped = false;
    int m_busyDepth = 0;
    bool m_brakePending = false;
    bool m_abort = false;
    bool m_online = false;
    bool m_listening = false;        // MotorListening
    QString m_reply;                 // MotorReply
    bool m_replyReady = false;       // MotorReplyReady
};

// The program's motor driver; installed by whoever creates it at start-up.
inline ProgramWide<TMotor1> Motor1;
