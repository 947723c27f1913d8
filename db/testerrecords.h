// The testers' records as the rights and the log-on need them: the twelve right flags of
// every tester, and the conversion of passwords still stored as plain text into hashes.
#pragma once

#include "rights.h"

#include <QString>
#include <QStringList>

#include <vector>

class Database;
class Table;

class TesterRecords
{
public:
    // The names of the twelve right flags of PRUEFER, right 1 first.
    static const QStringList &flagFields();
    // Every tester of `db` with its right flags; empty when the table cannot be read.
    static std::vector<rights::Tester> readRights(Database &db);
    // Replaces every non-empty Passwort that is no hash by its hash, in one transaction.
    // False (with db.lastError()) when that fails; nothing is then changed.
    static bool convertPlainPasswords(Database &db);
    // Feeds the rights with the testers of `db` and `activeCode` as the logged-on tester.
    static void feedRights(Database &db, int activeCode);
};
