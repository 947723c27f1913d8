// A QLockFile holds the process id; a lock left by a crashed instance is taken over. Only
// "the lock is held" means another instance; any other failure to take it means the lock
// file cannot be made, and the program must not run unguarded.
#include "singleinstance.h"

#include "userdialogs.h"

#include <QDir>

#include <cstdio>

SingleInstance::SingleInstance(const QString &folder)
    : m_folder(folder), m_lock(QDir(folder).filePath(lockFileName()))
{
    m_lock.setStaleLockTime(0);
    if (m_lock.tryLock(0))
        m_state = State::First;
    else
        m_state = m_lock.error() == QLockFile::LockFailedError ? State::Running : State::NoLockFile;
}

QString SingleInstance::refusalText() const
{
    const QString folder = QDir::toNativeSeparators(m_folder);
    switch (m_state) {
    case State::First:
        break;
    case State::Running:
        return QStringLiteral("VandorGraphM läuft bereits in diesem Ordner (%1). Bitte das laufende Programm "
                              "verwenden.\n\nVandorGraphM is already running in this folder (%1). Please use the "
                              "running program.")
            .arg(folder);
    case State::NoLockFile:
        return QStringLiteral("VandorGraphM kann im Ordner %1 die Sperrdatei %2 nicht anlegen. Bitte das Programm "
                              "in einem Ordner mit Schreibrecht starten oder das Schreibrecht für den Ordner "
                              "erteilen.\n\nVandorGraphM cannot create the lock file %2 in the folder %1. Please "
                              "start the program in a folder with write permission, or grant write permission "
                              "for this folder.")
            .arg(folder, lockFileName());
    }
    return {};
}

int SingleInstance::refuse() const
{
    const QString text = refusalText();
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (m_state == State::Running) {
        showMessage(text);
        return 0;
    }
    showError(text);
    return 1;
}
