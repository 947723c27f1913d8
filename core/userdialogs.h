// The one seam through which the program shows message boxes and file dialogs.
// The program installs the Qt implementation; tests install a scripted one, so no
// test ever blocks on a modal window.
#pragma once

#include <QString>

class UserDialogs
{
public:
    enum class Kind { Information, Warning, Error };

    virtual ~UserDialogs() = default;

    // Shows `text` and returns when the user has acknowledged it.
    virtual void showMessage(Kind kind, const QString &text) = 0;
    // Shows `text` and returns at once; the windows behind stay usable, so that a motor that
    // is still moving can be stopped while the box is up. For telling what a device did
    // instead of what was asked, never for what needs an answer.
    virtual void showWithoutWaiting(Kind kind, const QString &text) = 0;
    // Asks a yes/no question; true = yes.
    virtual bool askYesNo(const QString &text) = 0;
    // File pickers; an empty result means the user cancelled.
    virtual QString chooseOpenFile(const QString &caption, const QString &folder, const QString &filter) = 0;
    virtual QString chooseSaveFile(const QString &caption, const QString &folder, const QString &filter) = 0;

    // The installed instance (the Qt one unless a test installed another).
    static UserDialogs &instance();
    // Installs `dialogs` (not owned; nullptr restores the Qt implementation).
    static void install(UserDialogs *dialogs);
};

// Short forms for the common case: the answer to what the user did, always shown, also when
// it repeats a fault told before (a refused START, save, deletion or export).
void showMessage(const QString &text);
void showWarning(const QString &text);
void showError(const QString &text);
// What the program found by itself (the background check, a read, its own start-up checks):
// left out when it only repeats a lasting fault the user was told of.
void showFinding(const QString &text);
bool askYesNo(const QString &text);
