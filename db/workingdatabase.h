// What the maintenance and project windows need from the owner of the working database
// (the data module in the program, a plain connection in tests).
#pragma once

#include "result.h"

#include <QString>

class Database;

class WorkingDatabase
{
public:
    virtual ~WorkingDatabase() = default;

    // The working connection; nullptr when none is open.
    virtual Database *database() = 0;
    // Posts every pending edit and closes every table; the connection stays open.
    virtual void closeTables() = 0;
    // Closes the working database and opens the file `path` with all its tables. On
    // failure nothing is open and the result tells why.
    virtual Result<void> openWorking(const QString &path) = 0;
};
