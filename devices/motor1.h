// The motor driver: one serial port to the motor controller, the 1000 ms brake watchdog of
// the position read, and the operations (move, speed, zero, stop, wait for standstill, read
// position and switch inputs) that each motor type maps onto its own commands.
//
// States: offline (FOnline clear: the guarded operations do nothing) -> online after the
// caller sets FOnline and MotorOpen succeeds -> aborted (FAbort set by Close, a Stop, an
// open failure or a lost device: every wait ends and nothing more is sent) -> online again
// when the caller clears FAbort. Every wait is a nested event loop; none spins.
#pragma once

#include "motorprotocols.h"
#include "motorreplycollector.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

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
    // Opens COM `com` at the type's rate. On failure: message slot 263, FAbort set, FOnline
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
    // Sends `text` with the type's framing (type 4 sends nothing: see SendLineFM).
    void MotorSendLine(const QByteArray &text);
    // Type-4 command "[" + command (+ value as `digits` upper-case hex digits, 4 or 8) + "]".
    void SendLineFM(const QByteArray &command, int digits, qint64 value);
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
    // Waits until the controller reports standstill (types 0, 1, 5, 6, 7), FAbort, or the
    // driver going offline. Online, not aborted.
    void MotorAfterMove();
    // Type 3: polls "?" until the controller reports ready, at most 101 times.
    void MotorAfterMoveBerger();
    // Type 3: ready wait, then starts program 1..9 by letter ("A".."I") or by number.
    void StartProgramBerger(int number, bool asLetter);
    // Type 1: reads the switch-input digit into FReply. Online, not aborted.
    void ReadInputs();
    // Reads the position of a type 1, 4, 5 or 6 controller in mm into `pos` and whether it
    // changed; re-reads until the reply converts or FAbort is set. Arms the brake watchdog
    // while it waits. False (pos unchanged) when no position was read.
    bool TT3GetVal(int type, double &pos, bool &changed);
    // Type-4 revolution counting on position `x`.
    void GetUmdrehung(bool &changed, double x);
    // Type 5: "!" + mode. Online, not aborted.
    void Motormodus(int mode);
    // Limit switches normally closed / normally open. Online, not aborted.
    void EndschalterOffner();
    void EndschalterSchliesser();
    // Waits for the next complete reply into `text`; returns early with an empty text when
    // collection is off; nothing when aborted.
    void LoopforVal3(QString &text);
    // Waits `ms` milliseconds processing events.
    void StopTimeM(int ms);

signals:
    // A wait should re-check its condition.
    void wake();

private:
    void run(MotorOp op, double value);
    void sendFm(const QByteArray &text, bool flushAfter);
    void escStop();
    void blankReset();
    void fmStart(const QByteArray &bytes);
    void standstillPoll(const MotorTypeInfo &info);
    void collectWaiting(QString &into);
    // Runs a nested event loop until `done`, re-checked on every wake.
    void waitUntil(const std::function<bool()> &done);
    void onDataAvailable(int count);
    void onDeviceLost(const QString &message);
    void Timer2Timer();

    SerialLine *m_port = nullptr;
    QTimer m_watchdog;
    MotorReplyCollector m_collector;
    bool m_abort = false;
    bool m_online = false;
    bool m_listening = false;        // MotorListening
    QString m_reply;                 // MotorReply
    bool m_replyReady = false;       // MotorReplyReady
};

// The program's motor driver; installed by whoever creates it at start-up.
inline TMotor1 *Motor1 = nullptr;
