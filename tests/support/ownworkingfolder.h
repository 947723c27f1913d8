// Test fixture: a fresh temporary folder is the current folder for the lifetime of the
// object, and the folder before it is current again afterwards, also when a check failed.
// Windows that keep their settings in the program's folder take the current one, and would
// otherwise leave their files in the build folder.
#pragma once

#include <QDir>
#include <QTemporaryDir>

class OwnWorkingFolder
{
public:
    OwnWorkingFolder()
        : m_before(QDir::currentPath()), m_entered(m_folder.isValid() && QDir::setCurrent(m_folder.path()))
    {
    }
    ~OwnWorkingFolder() { QDir::setCurrent(m_before); }
    OwnWorkingFolder(const OwnWorkingFolder &) = delete;
    OwnWorkingFolder &operator=(const OwnWorkingFolder &) = delete;

    // False when the folder could not be made or entered.
    bool entered() const { return m_entered; }

private:
    const QString m_before;
    QTemporaryDir m_folder;  // removed once the folder before it is current again
    const bool m_entered;
};
