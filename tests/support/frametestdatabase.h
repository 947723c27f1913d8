// Test fixture of the program frame's tests: a temporary folder as AppDir holding a
// database created from the schema, opened as the working database, with a few rows.
#pragma once

#include "database.h"
#include "databasefile.h"
#include "transaction.h"
#include "globals.h"
#include "workingdatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class FrameTestDatabase final : public WorkingDatabase
{
public:
    FrameTestDatabase()
    {
        globals::AppDir = m_dir.path();
        QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
    }

    // Creates a database file `name` in Data/ and returns its path (empty on failure).
    QString createFile(const QString &name = QStringLiteral("standard.abs"))
    {
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("Data/") + name);
        const auto error = databasefile::create(path);
        if (error)
            qWarning("create failed: %s", qPrintable(*error));
        return error ? QString() : path;
    }

    // Creates and opens the working database; false on failure.
    bool createAndOpen()
    {
        const QString path = createFile();
        return !path.isEmpty() && openWorking(path).ok();
    }

    QString folder() const { return m_dir.path(); }
    Database &db() { return m_db; }
    int rowCount(const QString &table)
    {
        return m_db.queryValue(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
    }

    // WorkingDatabase
    Database *database() override { return m_db.isOpen() ? &m_db : nullptr; }
    void closeTables() override { ++tablesClosed; }
    Result<void> openWorking(const QString &path) override
    {
        ++opened;
        m_db.close();
        if (m_db.open(path))
            return {};
        return Failure{m_db.lastError()};
    }

    int tablesClosed = 0;
    int opened = 0;

private:
    QTemporaryDir m_dir;
    Database m_db;
};
