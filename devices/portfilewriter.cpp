// Capped, time-stamped trace and log files of the serial ports.
#include "portfilewriter.h"

#include <QDateTime>

void PortFileWriter::configure(const PortFile &file)
{
    if (file.on == m_file.on && file.path == m_file.path && file.capBytes == m_file.capBytes)
        return;
    m_out.close();
    m_file = file;
}

void PortFileWriter::append(const QString &line)
{
    if (!isOn())
        return;
    const QByteArray text = (QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz "))
                             + line + QLatin1Char('\n')).toUtf8();
    if (!m_out.isOpen()) {
        m_out.setFileName(m_file.path);
        if (!m_out.open(QIODevice::Append | QIODevice::WriteOnly))
            return;
    }
    if (m_out.size() + text.size() > m_file.capBytes) {
        if (!m_out.resize(0))
            return;
        m_out.seek(0);
    }
    if (text.size() <= m_file.capBytes)
        m_out.write(text);
    m_out.flush();
}
