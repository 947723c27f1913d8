// A motor controller of one type on a pseudo-terminal: parses the type's commands, moves a
// simulated position at the commanded speed (standstill, position and switch replies follow
// it), answers in the type's format after a delay, logs what it received, and can be made
// silent, late or hang up.
#pragma once

#include "ptydevice.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class MotorSimulator : public QObject
{
    Q_OBJECT

public:
    // Opens a pty pair for a controller of motor type `type` (0..7).
    explicit MotorSimulator(int type, QObject *parent = nullptr);
    ~MotorSimulator() override;

    bool isOpen() const { return m_pty.isOpen(); }
    // Path of the device the program opens (point VG_COM_<n> at it).
    QString slavePath() const { return m_pty.slavePath(); }
    // The line rate the program set on the device.
    int baud() const { return m_pty.baud(); }

    // --- what was received ----------------------------------------------------------
    // Every byte received, in order.
    QByteArray received() const { return m_pty.received(); }
    // The blocks as they arrived, with timestamps.
    const QList<PtyDevice::Received> &log() const { return m_pty.log(); }
    // The commands parsed so far (framing removed: "#1", "[", "]" and CR are not part).
    const QList<QByteArray> &commands() const { return m_commands; }
    void clearLog();

    // --- the model --------------------------------------------------------------------
    // The simulated position in controller steps, now.
    double positionSteps() const;
    void setPositionSteps(double steps);
    bool isMoving() const;
    // Moves toward `target` steps at the current speed, as a move command does.
    void moveTo(double target);
    // Steps per second per unit of the commanded speed value; default 1.
    void setSpeedScale(double scale) { m_speedScale = scale; }
    // Speed in steps per second until a speed command arrives; default 2000.
    void setDefaultStepsPerSecond(double v) { m_stepsPerSecond = v; }
    // Type-1 switch-input digit 0..7 (bit 0 switch 2 open, bit 1 switch 1, bit 2 switch 3)
    // while the travel switches are off; any other value is sent as it is.
    void setSwitchDigit(int digit) { m_switchDigit = digit; }
    // Travel switches: switch 1 closes at or below `lowSteps`, switch 2 at or above
    // `highSteps`; switch 3 stays as the digit gives it.
    void setTravelSwitches(double lowSteps, double highSteps);
    // The switch-input digit now.
    int switchDigit() const;
    // Type 3: how long a started program runs.
    void setProgramMs(int ms) { m_programMs = ms; }

    // --- faults ---------------------------------------------------------------------
    // Delay of every reply; default 30 ms.
    void setReplyDelayMs(int ms) { m_pty.setReplyDelayMs(ms); }
    // Every reply arrives in two blocks.
    void setSplitReplies(bool on) { m_pty.setSplitReplies(on); }
    // The next reply arrives in two halves `gapMs` apart: a pause in the middle of a reply.
    void splitNextReply(int gapMs) { m_pty.splitNextReply(gapMs); }
    // A silent controller receives and moves but never answers.
    void setSilent(bool on) { m_pty.setSilent(on); }
    // Replaces the next position reply by `text` (sent as it is), once per call.
    void queueRawReply(const QByteArray &text) { m_rawReplies.append(text); }
    // Closes the pty: the program's port sees a hang-up.
    void hangUp() { m_pty.hangUp(); }

signals:
    // A complete command was parsed.
    void commandReceived(const QByteArray &command);

private:
    void feed(char c);
    void handle(const QByteArray &command);
    void handleType0(const QByteArray &cmd);
    void handleType1(const QByteArray &cmd);
    void handleType4(const QByteArray &cmd);
    void handleType5(const QByteArray &cmd);
    void handleType6(const QByteArray &cmd);
    void handleType7(const QByteArray &cmd);
    void reply(const QByteArray &bytes, int extraDelayMs = 0) { m_pty.reply(bytes, extraDelayMs); }
    void replyPosition(const QByteArray &formatted);
    void moveBy(double delta) { moveTo(positionSteps() + delta); }
    void stop();
    void setSpeed(double value);
    int msToStandstill() const;

    qint64 now() const { return m_pty.elapsedMs(); }

    int m_type;
    PtyDevice m_pty;
    QList<QByteArray> m_commands;
    QByteArray m_line;
    int m_expectParam = 0;       // type 2: a speed byte follows
    bool m_inFrame = false;      // type 4: between "[" and "]"

    // Kinematics: moving from m_startPos at m_startMs toward m_target.
    double m_startPos = 0.0;
    qint64 m_startMs = 0;
    double m_target = 0.0;
    double m_stepsPerSecond = 2000.0;
    double m_speedScale = 1.0;
    // Type 5 and 6 prepare a move and start it with a separate command.
    double m_pending = 0.0;
    bool m_pendingAbsolute = false;
    bool m_pendingBackward = false;

    int m_switchDigit = 7;
    bool m_travelSwitches = false;
    double m_lowSteps = 0.0;
    double m_highSteps = 0.0;
    int m_programMs = 300;
    qint64 m_programEndMs = 0;
    QList<QByteArray> m_rawReplies;
};
