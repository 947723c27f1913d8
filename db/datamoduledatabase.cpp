// Opening another file checks it as the data module does at start-up, then opens all tables.
#include "datamoduledatabase.h"

#include "tdm.h"

Database *DataModuleDatabase::database()
{
    return m_dm.a5.isOpen() ? &m_dm.a5 : nullptr;
}

void DataModuleDatabase::closeTables()
{
    m_dm.CloseAll();
}

Result<void> DataModuleDatabase::openWorking(const QString &path)
{
    m_dm.CloseAll();
    m_dm.a5.close();
    if (!m_dm.openFile(path))
        return Failure{m_dm.lastError()};
    return {};
}
