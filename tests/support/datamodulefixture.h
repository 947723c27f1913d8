// Base of the window tests' fixtures: a fresh database from the schema in a temporary
// AppDir, the data module over it, UI texts "text <slot>" and scripted message boxes.
// Subclasses add their rows with execute() and insert(), then call openAll().
#pragma once

#include "databasefile.h"
#include "globals.h"
#include "mustwrite.h"
#include "scripteddialogs.h"
#include "standin.h"
#include "tdm.h"
#include "uitexts.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

class DataModuleFixture
{
public:
    explicit DataModuleFixture(const QString &fileName)
    {
        globals::AppDir = m_dir.path() + QStringLiteral("/");
        const QString path = m_dir.filePath(fileName);
        if (const auto error = databasefile::create(path))
            qFatal("create failed: %s", qPrintable(*error));
        fillNumberedUiTexts();
        dm = std::make_unique<StandIn<TDM>>(DM);
        if (!dm->a5.open(path))
            qFatal("open failed: %s", qPrintable(dm->a5.lastError()));
    }

    // Runs each statement; a failing one ends the test program.
    void execute(const QStringList &statements)
    {
        for (const QString &sql : statements)
            mustExecute(dm->a5, sql);
    }

    // Inserts one row of `table` with the given field values, bound.
    void insert(const QString &table, const QVariantMap &fields)
    {
        QStringList names;
        QStringList marks;
        QVariantList values;
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            names.append('"' + it.key() + '"');
            marks.append(QStringLiteral("?"));
            values.append(it.value());
        }
        const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                .arg(table, names.join(u','), marks.join(u','));
        mustExecute(dm->a5, sql, values);
    }

    // Opens every table of the data module.
    void openAll()
    {
        if (!dm->OpenAll())
            qFatal("OpenAll failed: %s", qPrintable(dm->lastError()));
    }

private:
    QTemporaryDir m_dir;  // first: outlives the data module and its lock file

public:
    ScriptedDialogs dialogs;
    std::unique_ptr<TDM> dm;
};
