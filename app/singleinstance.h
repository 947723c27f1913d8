// The single-instance guard: one running program per working folder. Checked before
// anything else, so a second start touches no settings file and no database. A start
// that must end tells the user why in a message window, since the program is started
// from a desktop and nobody reads its terminal.
#pragma once

#include <QLockFile>
#include <QString>

class SingleInstance
{
public:
    enum class State {
        First,       // this start holds the folder's lock
        Running,     // another instance holds the lock
        NoLockFile,  // the lock file cannot be made (folder not writable, missing ...)
    };

    // Takes the lock of `folder` (not created when another instance holds it).
    explicit SingleInstance(const QString &folder);

    State state() const { return m_state; }
    // True when this is the only running instance for the folder.
    bool isFirst() const { return m_state == State::First; }

    // For a start that must end: why, naming the folder and what to do, in the current
    // language; empty for the first.
    QString refusalText() const;
    // For a start that must end: reads the language from the folder's settings file (German
    // when there is none; nothing is written), shows refusalText() on stderr and in a
    // message window and returns the exit code (0 when another instance runs, 1 when there
    // is no lock).
    int refuse() const;

    // The lock file's name inside the folder.
    static QString lockFileName() { return QStringLiteral("VandorGraphM.lock"); }

private:
    QString m_folder;
    QLockFile m_lock;
    State m_state = State::First;
};
