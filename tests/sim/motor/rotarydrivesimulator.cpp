// The rotary drive simulator's command parser and replies.
#include "rotarydrivesimulator.h"

RotaryDriveSimulator::RotaryDriveSimulator(QObject *parent)
    : QObject(parent)
{
    connect(&m_pty, &PtyDevice::bytesReceived, this, [this](const QByteArray &block) {
        for (const char c : block)
            feed(c);
    });
}

void RotaryDriveSimulator::feed(char c)
{
    // The byte after ESC is a parameter (limit side, mode or a limit byte), never a command.
    if (m_afterEsc) {
        m_afterEsc = false;
        return;
    }
    if (c == '\x1B') {
        m_afterEsc = true;
        return;
    }
    if (!m_line.isEmpty()) {
        if (c == '\r') {
            command(m_line);
            m_line.clear();
        } else {
            m_line += c;
        }
        return;
    }
    switch (c) {
    case 'm':
        m_pty.reply(m_position + '\r');
        break;
    case 's':
        m_pty.reply(m_revolution + '\r');
        break;
    case '\x08':
        m_pty.reply(m_display + '\r');
        break;
    case 'H':
        m_pty.reply(">", m_moveMs);
        break;
    case 'u':
    case 'x':
    case 'c':
        m_line += c;
        break;
    default:
        break;   // CR, '?', the halt blank and the mode bytes need no answer
    }
}

void RotaryDriveSimulator::command(const QByteArray &line)
{
    if (line.startsWith('x') || line == "c+" || line == "c-")
        m_pty.reply(">", m_moveMs);
}
