// Qt message boxes and file dialogs behind the UserDialogs seam.
#include "userdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// A box that waits for the user shows the arrow, also when it is asked from inside work
// that shows the wait cursor.
class ArrowWhileAsking
{
public:
    ArrowWhileAsking() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowWhileAsking() { QApplication::restoreOverrideCursor(); }
    ArrowWhileAsking(const ArrowWhileAsking &) = delete;
    ArrowWhileAsking &operator=(const ArrowWhileAsking &) = delete;
};

class QtUserDialogs final : public UserDialogs
{
public:
    void showMessage(Kind kind, const QString &text) override
    {
        const ArrowWhileAsking arrow;
        QWidget *parent = QApplication::activeWindow();
        const QString title = QApplication::applicationName();
        switch (kind) {
        case Kind::Information: QMessageBox::information(parent, title, text); break;
        case Kind::Warning: QMessageBox::warning(parent, title, text); break;
        case Kind::Error: QMessageBox::critical(parent, title, text); break;
        }
    }

    bool askYesNo(const QString &text) override
    {
        const ArrowWhileAsking arrow;
        return QMessageBox::question(QApplication::activeWindow(), QApplication::applicationName(), text,
                                     QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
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

UserDialogs *installed = nullptr;

} // namespace

UserDialogs &UserDialogs::instance()
{
    static QtUserDialogs qtDialogs;
    return installed ? *installed : qtDialogs;
}

void UserDialogs::install(UserDialogs *dialogs)
{
    installed = dialogs;
}

void showMessage(const QString &text) { UserDialogs::instance().showMessage(UserDialogs::Kind::Information, text); }
void showWarning(const QString &text) { UserDialogs::instance().showMessage(UserDialogs::Kind::Warning, text); }
void showError(const QString &text) { UserDialogs::instance().showMessage(UserDialogs::Kind::Error, text); }
bool askYesNo(const QString &text) { return UserDialogs::instance().askYesNo(text); }
