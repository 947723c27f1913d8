// Qt message boxes and file dialogs behind the UserDialogs seam.
#include "userdialogs.h"

#include "toldfaults.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// A box that waits for the user shows the arrow, also when it is asked from inside work
// that shows the wait cursor.
class ArrowWhileAsking
{
public:
    // The override is pushed onto Qt's cursor stack and popped in the destructor, so the caller's
    // wait cursor returns once the box closes; copying is deleted so one guard never pops twice.
    ArrowWhileAsking() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowWhileAsking() { QApplication::restoreOverrideCursor(); }
    ArrowWhileAsking(const ArrowWhileAsking &) = delete;
    ArrowWhileAsking &operator=(const ArrowWhileAsking &) = delete;
};

// A message box over the active window.
int execBox(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons)
{
    // The guard lives until exec returns, so the arrow lasts exactly as long as the box waits.
    const ArrowWhileAsking arrow;
    QMessageBox box(icon, QApplication::applicationName(), text, buttons, QApplication::activeWindow());
    return box.exec();
}

QMessageBox::Icon iconOf(UserDialogs::Kind kind)
{
    switch (kind) {
    case UserDialogs::Kind::Information: return QMessageBox::Information;
    case UserDialogs::Kind::Warning: return QMessageBox::Warning;
    case UserDialogs::Kind::Error: return QMessageBox::Critical;
    }
    // Reached only when kind holds a value outside the three enumerators, since each named Kind
    // returns inside the switch.
    return QMessageBox::NoIcon;
}

class QtUserDialogs final : public UserDialogs
{
public:
    void showMessage(Kind kind, const QString &text) override { execBox(iconOf(kind), text, QMessageBox::Ok); }

    void showWithoutWaiting(Kind kind, const QString &text) override
    {
        // Nothing keeps this pointer after show returns; WA_DeleteOnClose deletes the box when the
        // user closes it.
        auto *box = new QMessageBox(iconOf(kind), QApplication::applicationName(), text, QMessageBox::Ok,
                                    QApplication::activeWindow());
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
    }

    bool askYesNo(const QString &text) override
    {
        // Any result other than Yes counts as no.
        return execBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }

    QString chooseOpenFile(const QString &caption, const QString &folder, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
    }

    QString chooseSaveFile(const QString &caption, const QString &folder, const QString &filter) override
    {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, folder, filter);
    }
};

// Set by install; while null, instance falls back to the Qt implementation.
UserDialogs *installedDialogs = nullptr;

} // namespace

UserDialogs &UserDialogs::instance()
{
    static QtUserDialogs qtDialogs;
    // The Qt dialogs are built on the first call even when a test installed its own; a non-null
    // installed pointer always wins.
    return installedDialogs ? *installedDialogs : qtDialogs;
}

void UserDialogs::install(UserDialogs *dialogs)
{
    // Only the pointer is kept, so the caller must keep dialogs alive until it installs nullptr or
    // another.
    installedDialogs = dialogs;
}

namespace {

// The lasting faults a shown message carries count as told.
void show(UserDialogs::Kind kind, const QString &text)
{
    // Marking comes before the box waits, so the faults in text count as told and a later
    // showFinding that only repeats them is left out.
    toldfaults::noteShown(text);
    UserDialogs::instance().showMessage(kind, text);
}

} // namespace

void showMessage(const QString &text) { show(UserDialogs::Kind::Information, text); }
void showWarning(const QString &text) { show(UserDialogs::Kind::Warning, text); }
void showError(const QString &text) { show(UserDialogs::Kind::Error, text); }

void showFinding(const QString &text)
{
    // toBeShown also marks the lasting faults of text as told, so of two findings carrying the
    // same fault only the first reaches the user.
    if (toldfaults::toBeShown(text))
        UserDialogs::instance().showMessage(UserDialogs::Kind::Error, text);
}
bool askYesNo(const QString &text) { return UserDialogs::instance().askYesNo(text); }
