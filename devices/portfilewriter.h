// A trace or log file of a serial port: text lines appended with a time stamp, the file
// started afresh before it would grow past its size cap, nothing written while it is off.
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
    // True when lines are written (on, with a path and a cap).
    bool isOn() const { return m_file.on && !m_file.path.isEmpty() && m_file.capBytes > 0; }

    // Appends one time-stamped line; restarts the file empty when the line would pass the cap.
    void append(const QString &line);

private:
    PortFile m_file;
    QFile m_out;
};
