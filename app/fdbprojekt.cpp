// Database file selection and copy through the dialog seam and the working database.
#include "fdbprojekt.h"

#include "database.h"
#include "databasefile.h"
#include "globals.h"
#include "messages.h"
#include "userdialogs.h"
#include "userformssettings.h"
#include "workingdatabase.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// The file filter of the database dialogs.
QString databaseFilter()
{
    // Only *.abs files are offered; the text before the pattern is the database file name in the
    // current language.
    return msgText(Msg::DatabaseFileName) + QStringLiteral(" (*.abs)");
}

} // namespace

TFDBProjekt::TFDBProjekt(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("FDBProjekt"));
}

QString TFDBProjekt::noDatabaseChosenText(int langNo)
{
    return msgText(Msg::NoDatabaseChosen, langNo);
}

bool TFDBProjekt::openDatabase()
{
    const QString chosen = UserDialogs::instance().chooseOpenFile(uiText(TextSlot::OpenDatabaseCommand), QFileInfo(globals::DatabaseFile).absolutePath(),
                                                                  databaseFilter());
    if (chosen.isEmpty()) {
        // Cancelling matters only while no database is open: then the message is shown and
        // AppClosing is set; with a database open the cancel just returns false.
        if (globals::isSet(globals::NoDatabase)) {
            showError(noDatabaseChosenText(globals::LangNo));
            globals::AppClosing = globals::FlagTrue;
        }
        return false;
    }
    // The file is checked before switchTo, so an unusable pick never replaces the open working
    // database.
    const databasefile::CheckResult check = databasefile::checkFile(chosen);
    if (!check.ok()) {
        showError(QStringLiteral("%1\n\n%2").arg(QFileInfo(chosen).fileName(), check.message));
        return false;
    }
    return switchTo(chosen);
}

bool TFDBProjekt::copyDatabase()
{
    Database *db = m_working ? m_working->database() : nullptr;
    if (!db)
        return false;
    const QString target = UserDialogs::instance().chooseSaveFile(
        uiText(TextSlot::CopyDatabaseCommand) + uiText(TextSlot::CopyDatabaseTitleEnd), QFileInfo(globals::DatabaseFile).absolutePath(), databaseFilter());
    if (target.isEmpty())
        return false;
    const QString working = db->path();
    const QFileInfo targetInfo(target);
    // The absolute path catches a target not yet created; the canonical comparison, which needs an
    // existing file, catches the working file reached through another path or a link.
    if (targetInfo.absoluteFilePath() == working
        || (targetInfo.exists() && targetInfo.canonicalFilePath() == QFileInfo(working).canonicalFilePath())) {
        showError(QStringLiteral("%1\n\n%2").arg(target, msgText(Msg::CopyOntoItself)));
        return false;
    }

    // The tables are closed before copyTo, and AppClosing stays raised only for the copy itself;
    // the cursor and the flag are restored before any error is shown.
    globals::AppClosing = globals::FlagTrue;
    m_working->closeTables();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool copied = db->copyTo(target);
    // The copy's error text is taken at once, before the reopen below touches the database.
    const QString copyError = db->lastError();
    QApplication::restoreOverrideCursor();
    globals::AppClosing = globals::FlagFalse;
    if (!copied) {
        showError(copyError);
        // After a failed copy the previous file is opened again; if that fails too, its error is
        // shown as a second message.
        if (const Result<void> reopened = m_working->openWorking(working))
            emit databaseChanged();
        else
            showError(reopened.error());
        return false;
    }
    return switchTo(target);
}

bool TFDBProjekt::switchTo(const QString &path)
{
    if (!m_working)
        return false;
    // The previous path is kept so that a failed open can fall back to it; with no database open
    // there is nothing to return to.
    const QString previous = m_working->database() ? m_working->database()->path() : QString();
    if (const Result<void> opened = m_working->openWorking(path); !opened) {
        showError(opened.error());
        if (!previous.isEmpty() && m_working->openWorking(previous))
            emit databaseChanged();
        return false;
    }
    // DatabaseFile takes the path the opened database reports, and that value is what gets written
    // to the settings.
    globals::DatabaseFile = m_working->database()->path();
    userforms::writeDatabaseFile();
    globals::NoDatabase = globals::FlagFalse;
    emit databaseChanged();
    return true;
}
