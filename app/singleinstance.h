// The single-instance guard: one running program per working folder. Checked before
// anything else, so a second start touches no settings file and no database.
#pragma once

#include <QLockFile>
#include <QString>

class SingleInstance
{
public:
    // Takes the lock of `folder` (not created when another instance holds it).
    explicit SingleInstance(const QString &folder);

    // True when this is the only running instance for the folder.
    bool isFirst() const { return m_first; }

    // The lock file's name inside the folder.
    static QString lockFileName() { return QStringLiteral("VandorGraphM.lock"); }

private:
    QLockFile m_lock;
    bool m_first = false;
};
