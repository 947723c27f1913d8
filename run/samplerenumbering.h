// `CopyChargenNr`: numbers the measurements of one sample 1..n again after one was
// deleted or the sample was copied.
#pragma once

#include <QString>
#include <QtGlobal>

class Database;

class SampleRenumbering
{
public:
    // Sets LnrMessung := 1, 2, ... n over the sample's measurements in Lnr order; a sample
    // without measurements gets skalen.Anzahl := 0 instead. Runs in the caller's
    // transaction; false on failure, the database's lastError() telling why.
    static bool CopyChargenNr(Database &db, qint64 mainId);
};
