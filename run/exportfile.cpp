#include "exportfile.h"

#include "messages.h"
#include "safefilewriter.h"

#include <QFile>

#include <cerrno>

namespace exportfile {

namespace {

QString failure(const QString &path, const QString &why)
{
    return SafeFileWriter::failureMessage(path, why);
}

// Writes `bytes` straight to the file (the device is unbuffered, so a short write is seen
// here and not lost in a later flush). Empty when all bytes were written, else why not.
QString writeAll(QFileDevice &file, const QByteArray &bytes)
{
    errno = 0;
    if (file.write(bytes) == bytes.size())
        return {};
    return SafeFileWriter::reasonFor(errno, file.error() != QFileDevice::NoError ? file.errorString() : QString());
}

} // namespace

QString replace(const QString &path, const QByteArray &bytes)
{
    SafeFileWriter writer(path);
    return SafeFileWriter::writeFile(writer, bytes) ? QString() : writer.failureMessage();
}

QString append(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.exists())
        return failure(path, msgText(Msg::ReasonFileMissing));
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return failure(path, SafeFileWriter::reasonFor(errno, file.errorString()));
    const qint64 oldSize = file.size();
    const QString why = writeAll(file, bytes);
    if (why.isEmpty())
        return {};
    // Cut back what part of the line was written, so the file stays as it was.
    file.resize(oldSize);
    return failure(path, why);
}

} // namespace exportfile
