// The data module as the working database of the maintenance and project windows.
#pragma once

#include "workingdatabase.h"

class TDM;

class DataModuleDatabase final : public WorkingDatabase
{
public:
    // Works on `dm` (not owned; must outlive this object).
    explicit DataModuleDatabase(TDM &dm) : m_dm(dm) {}

    Database *database() override;
    void closeTables() override;
    Result<void> openWorking(const QString &path) override;

private:
    TDM &m_dm;
};
