// A rotary drive controller on a pseudo-terminal: answers "m" with its measured value and
// angle counts, "s" with its counts per revolution and BS with its display line, announces
// the end of a turn ("u"/"x", "c+"/"c-") and of homing ("H") with the prompt '>', and logs
// what it received (including the ESC limit sequences).
#pragma once

#include "ptydevice.h"

#include <QByteArray>
#include <QObject>

class RotaryDriveSimulator : public QObject
{
    Q_OBJECT

public:
    explicit RotaryDriveSimulator(QObject *parent = nullptr);

    PtyDevice &pty() { return m_pty; }
    QByteArray received() const { return m_pty.received(); }

    // Reply to "m", without the CR (e.g. "12.5,+0001234").
    void setPositionReply(const QByteArray &text) { m_position = text; }
    // Reply to "s", without the CR.
    void setRevolutionReply(const QByteArray &text) { m_revolution = text; }
    // Reply to BS, without the CR (e.g. "12.500").
    void setDisplay(const QByteArray &text) { m_display = text; }
    // How long a turn or homing takes before the prompt; default 200 ms.
    void setMoveMs(int ms) { m_moveMs = ms; }

private:
    void feed(char c);
    void command(const QByteArray &line);

    PtyDevice m_pty;
    QByteArray m_line;
    bool m_afterEsc = false;
    QByteArray m_position = "0.0,+0000000";
    QByteArray m_revolution = "0003600";
    QByteArray m_display = "00.000";
    int m_moveMs = 200;
};
