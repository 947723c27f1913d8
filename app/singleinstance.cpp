// A QLockFile holds the process id; a lock left by a crashed instance is taken over.
#include "singleinstance.h"

#include <QDir>

SingleInstance::SingleInstance(const QString &folder)
    : m_lock(QDir(folder).filePath(lockFileName()))
{
    m_lock.setStaleLockTime(0);
    m_first = m_lock.tryLock(0);
}
