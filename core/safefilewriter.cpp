// QSaveFile keeps the old file until commit(), but commit() alone is not enough: it can
// report success after its buffered flush failed, and a short write does not stop later
// writes. So each write is checked for its full length, the buffer is flushed by hand and
// the device's error state is checked before commit() may rename the temporary file.
#include "safefilewriter.h"

#include "globals.h"

#include <QDir>
#include <QFileInfo>

SafeFileWriter::SafeFileWriter(const QString &path)
    : m_path(path), m_file(path)
{
}

bool SafeFileWriter::open()
{
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return fail(QStringLiteral("cannot create the folder"));
    if (!m_file.open(QIODevice::WriteOnly))
        return fail(m_file.errorString());
    return true;
}

bool SafeFileWriter::write(const QByteArray &bytes)
{
    if (!m_error.isEmpty() || !m_file.isOpen())
        return false;
    if (m_file.write(bytes) != bytes.size())
        return fail(m_file.errorString());
    return true;
}

bool SafeFileWriter::commit()
{
    if (!m_error.isEmpty() || !m_file.isOpen())
        return false;
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        return fail(m_file.errorString());
    if (!m_file.commit())
        return fail(m_file.errorString());
    return true;
}

bool SafeFileWriter::fail(const QString &reason)
{
    if (m_error.isEmpty())
        m_error = reason.isEmpty() ? QStringLiteral("write error") : reason;
    if (m_file.isOpen())
        m_file.cancelWriting();
    return false;
}

QString SafeFileWriter::failureMessage() const
{
    return failureMessage(m_path, m_error);
}

bool SafeFileWriter::writeFile(SafeFileWriter &writer, const QByteArray &content)
{
    return writer.open() && writer.write(content) && writer.commit();
}

QString SafeFileWriter::failureMessage(const QString &path, const QString &reason)
{
    const QString file = QDir::toNativeSeparators(path);
    if (globals::isGerman(globals::LangNo)) {
        return QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden (%2). Die bisherige Datei "
                              "bleibt unverändert. Bitte Speicherplatz freigeben oder das Schreibrecht "
                              "für den Ordner prüfen.")
            .arg(file, reason);
    }
    return QStringLiteral("The file \"%1\" could not be written (%2). The previous file is kept unchanged. "
                          "Please free disk space or check the write permission of the folder.")
        .arg(file, reason);
}
