// Opening another file checks it as the data module does at start-up, then opens all tables.
#include "datamoduledatabase.h"

#include "databasefile.h"
#include "tdm.h"

Database *DataModuleDatabase::database()
{
    return m_dm.a5.isOpen() ? &m_dm.a5 : nullptr;
}

void DataModuleDatabase::closeTables()
{
    m_dm.CloseAll();
}

bool DataModuleDatabase::openWorking(const QString &path, QString &error)
{
    m_dm.CloseAll();
    m_dm.a5.close();
    const auto ours = [](Database &db) {
        const databasefile::CheckResult checked = databasefile::check(db.handle());
        return checked.ok() ? QString() : checked.message;
    };
    if (!m_dm.a5.open(path, ours)) {
        error = m_dm.a5.lastError();
        return false;
    }
    if (!m_dm.OpenAll()) {
        error = m_dm.lastError();
        m_dm.CloseAll();
        m_dm.a5.close();
        return false;
    }
    return true;
}
