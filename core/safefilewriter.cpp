// QSaveFile keeps the old file until commit(), but commit() alone is not enough: it can
// report success after its buffered flush failed, and a short write does not stop later
// writes. So each write is checked for its full length, the buffer is flushed by hand and
// the device's error state is checked before commit() may rename the temporary file.
#include "safefilewriter.h"

#include "messages.h"
#include "toldfaults.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

SafeFileWriter::SafeFileWriter(const QString &path)
    : m_path(path), m_file(path)
{
}

bool SafeFileWriter::open()
{
    errno = 0;
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return fail(errno, msgText(Msg::ReasonCannotCreateFolder));
    if (!m_file.open(QIODevice::WriteOnly))
        return fail(errno, m_file.errorString());
    return true;
}

bool SafeFileWriter::write(const QByteArray &bytes)
{
    if (!m_error.isEmpty() || !m_file.isOpen())
        return false;
    errno = 0;
    if (m_file.write(bytes) != bytes.size())
        return fail(errno, m_file.errorString());
    return true;
}

bool SafeFileWriter::commit()
{
    if (!m_error.isEmpty() || !m_file.isOpen())
        return false;
    errno = 0;
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        return fail(errno, m_file.errorString());
    if (!m_file.commit())
        return fail(errno, m_file.errorString());
    return true;
}

bool SafeFileWriter::fail(int errnum, const QString &systemText)
{
    if (m_error.isEmpty()) {
        const QString reason = reasonFor(errnum, systemText);
        m_error = reason.isEmpty() ? msgText(Msg::ReasonIncomplete) : reason;
        m_diskFull = isDiskFull(errnum);
    }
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
    const QString text = msgText(Msg::FileNotWritten).arg(QDir::toNativeSeparators(path), reason);
    // Shown, it tells that the disk is full for every file on it (the settings at the close).
    if (reason == msgText(Msg::ReasonDiskFull))
        toldfaults::noteDiskFullText(path, text);
    return text;
}

bool SafeFileWriter::isDiskFull(int errnum)
{
    return errnum == ENOSPC || errnum == EFBIG || errnum == EDQUOT;
}

QString SafeFileWriter::reasonFor(int errnum, const QString &systemText)
{
    if (isDiskFull(errnum))
        return msgText(Msg::ReasonDiskFull);
    switch (errnum) {
    case EACCES:
    case EPERM:
        return msgText(Msg::ReasonNoPermission);
    case EROFS:
        return msgText(Msg::ReasonReadOnlyFileSystem);
    case EIO:
        return msgText(Msg::ReasonDiskError);
    case ENOENT:
    case ENOTDIR:
        return msgText(Msg::ReasonFolderMissing);
    default:
        return systemText.isEmpty() ? msgText(Msg::ReasonIncomplete) : systemText;
    }
}
