// Capped, time-stamped trace and log files of the serial ports.
#include "portfilewriter.h"

#include "safefilewriter.h"
#include "userdialogs.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cerrno>

void PortFileWriter::configure(const PortFile &file)
{
    if (file.on == m_file.on && file.path == m_file.path && file.capBytes == m_file.capBytes)
        return;
    m_out.close();
    m_file = file;
    m_failed = false;
}

void PortFileWriter::append(const QString &line)
{
    if (!isOn())
        return;
    const QByteArray text = (QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz "))
                             + line + QLatin1Char('\n')).toUtf8();
    if (!m_out.isOpen()) {
        m_out.setFileName(m_file.path);
        // Unbuffered: a failed write leaves nothing behind that a later call would retry.
        errno = 0;
        if (!m_out.open(QIODevice::Append | QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            fail(SafeFileWriter::reasonFor(errno, m_out.errorString()));
            return;
        }
    }
    if (const QString reason = writeLine(text); !reason.isEmpty())
        fail(reason);
}

QString PortFileWriter::writeLine(const QByteArray &text)
{
    if (m_out.size() + text.size() > m_file.capBytes) {
        errno = 0;
        if (!m_out.resize(0))
            return SafeFileWriter::reasonFor(errno, m_out.errorString());
        m_out.seek(0);
    }
    if (text.size() > m_file.capBytes)
        return {};
    const qint64 before = m_out.size();
    errno = 0;
    if (m_out.write(text) == text.size())
        return {};
    const QString reason = SafeFileWriter::reasonFor(errno, m_out.errorString());
    // Take back the part of the line that reached the file.
    m_out.unsetError();
    m_out.resize(before);
    return reason;
}

void PortFileWriter::fail(const QString &reason)
{
    m_failed = true;
    const QString message = SafeFileWriter::failureMessage(m_file.path, reason);
    m_out.close();
    // Told from the event loop, not from inside the port's input or output.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [message] { showError(message); }, Qt::QueuedConnection);
}
