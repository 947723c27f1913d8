// Golden files of the run tests: whole exported files compared byte for byte with the
// files under tests/run/golden; VG_UPDATE_GOLDEN=1 rewrites them instead.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compares `actual` with golden file `name`; VG_UPDATE_GOLDEN=1 rewrites the golden file.
inline bool matchesGolden(const QString &name, const QByteArray &actual)
{
    const QString path = QStringLiteral(VG_GOLDEN_DIR "/") + name;
    if (qEnvironmentVariableIntValue("VG_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(actual) == actual.size();
    }
    const QByteArray expected = readAll(path);
    if (expected != actual)
        qWarning("%s differs:\n%s", qPrintable(name), actual.constData());
    return expected == actual;
}
