// A trace or log file of a serial port: text lines appended with a time stamp, the file
// started afresh before it would grow past its size cap, nothing written while it is off.
// A line that cannot be written whole (full disk, no permission) is taken back, so the file
// keeps what it held; the file is then left alone until it is configured again, and the
// user is told once which file failed and what to do.
#pragma once

#include "serialline.h"

#include <QFile>
#include <QString>

class PortFileWriter
{
public:
    // Switches to `file` (closing the previous one); nothing is written while it is off.
    void configure(const PortFile &file);
    const PortFile &file() const { return m_file; }
    // True when lines are written (on, with a path and a cap, and no write has failed).
    bool isOn() const { return m_file.on && !m_file.path.isEmpty() && m_file.capBytes > 0 && !m_failed; }

    // Appends one time-stamped line; restarts the file empty when the line would pass the cap.
    void append(const QString &line);

private:
    // Writes one line, restarting the file first when the cap asks for it; the reason of a
    // failure, or empty.
    QString writeLine(const QByteArray &text);
    void fail(const QString &reason);

    PortFile m_file;
    QFile m_out;
    bool m_failed = false;
};
