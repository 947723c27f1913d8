// Test fixture: the program started as a user starts it, in a working folder of its own
// on a fresh database that holds the given rows: every window created and wired, the main
// window shown with its first activation done, dialogs scripted, texts numbered. Verify
// ok() after construction. Freed in reverse: the program, the dialogs, the folder.
#pragma once

#include "database.h"
#include "databasefile.h"
#include "formstart.h"
#include "globals.h"
#include "scripteddialogs.h"
#include "startupsequence.h"
#include "uitexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

class StartedProgram
{
public:
    struct Row {
        QString sql;
        QVariantList values;
    };

    explicit StartedProgram(const QList<Row> &rows)
    {
        if (!QDir::setCurrent(m_dir.path()))
            return;
        QDir().mkpath(QStringLiteral("Data"));
        fillNumberedUiTexts();
        const QString path = QDir::current().absoluteFilePath(QStringLiteral("Data/standard.abs"));
        if (databasefile::create(path))
            return;
        {
            Database db;
            if (!db.open(path))
                return;
            for (const Row &row : rows)
                if (!db.execute(row.sql, row.values)) {
                    qWarning("%s", qPrintable(row.sql));
                    return;
                }
        }
        m_startup = std::make_unique<StartupSequence>();
        m_startup->createAll();
        FormStart->setLogonDialog([] { globals::LogonText = QStringLiteral("Tester"); });
        QSignalSpy shown(FormStart, &TFormStart::shown);
        FormStart->show();
        if (shown.count() != 1 && !shown.wait(2000))
            return;
        fillNumberedUiTexts();
        // The activation that follows the first showing has run.
        QCoreApplication::processEvents();
        dialogs.shown.clear();
        m_ok = true;
    }
    static QList<Row> rowsOf(const QStringList &statements)
    {
        QList<Row> rows;
        for (const QString &sql : statements)
            rows.append({sql, {}});
        return rows;
    }

    ~StartedProgram()
    {
        m_startup.reset();
        QDir::setCurrent(QDir::tempPath());
    }
    StartedProgram(const StartedProgram &) = delete;
    StartedProgram &operator=(const StartedProgram &) = delete;

    bool ok() const { return m_ok; }

    ScriptedDialogs dialogs;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<StartupSequence> m_startup;
    bool m_ok = false;
};
