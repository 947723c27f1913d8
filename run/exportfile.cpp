#include "exportfile.h"

#include <QFile>
#include <QSaveFile>

namespace exportfile {

namespace {

QString failure(const QString &path, const QString &why)
{
    return QStringLiteral("%1: %2").arg(path, why);
}

} // namespace

QString replace(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return failure(path, why);
    }
    if (!file.commit())
        return failure(path, file.errorString());
    return {};
}

QString append(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.exists())
        return failure(path, QStringLiteral("the file does not exist"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return failure(path, file.errorString());
    const qint64 oldSize = file.size();
    if (file.write(bytes) == bytes.size() && file.flush())
        return {};
    const QString why = file.errorString();
    file.resize(oldSize);
    return failure(path, why);
}

} // namespace exportfile
