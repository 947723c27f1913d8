// A QLockFile holds the process id; a lock left by a crashed instance is taken over. Only
// "the lock is held" means another instance; any other failure to take it means the lock
// file cannot be made, and the program must not run unguarded.
#include "singleinstance.h"

#include "globals.h"
#include "messages.h"
#include "qttranslations.h"
#include "userdialogs.h"
#include "userformssettings.h"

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
        return msgText(Msg::AlreadyRunning).arg(folder);
    case State::NoLockFile:
        return msgText(Msg::NoLockFile).arg(folder, lockFileName());
    }
    return {};
}

int SingleInstance::refuse() const
{
    globals::AppDir = QDir(m_folder).absolutePath() + QLatin1Char('/');
    userforms::readLanguage();
    qttranslations::apply(globals::LangNo);
    const QString text = refusalText();
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (m_state == State::Running) {
        showMessage(text);
        return 0;
    }
    showError(text);
    return 1;
}
