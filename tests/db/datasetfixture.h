// A small database for the dataset tests: a list of samples ("probe"), their points
// ("punkt", detail by Code) and a lookup list ("art"), created with raw SQL in a
// temporary folder, with the TableDefs that describe them.
#pragma once

#include "database.h"
#include "schema.h"

#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace fixture {

// Creates the file `path` with `sql` (several statements); false on any error.
inline bool createFile(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

inline const char *schemaSql()
{
    return R"(
CREATE TABLE probe (Code INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Sort REAL, Mark TEXT, Art TEXT);
CREATE INDEX probe_IName ON probe (Name);
CREATE TABLE punkt (Nummer INTEGER PRIMARY KEY AUTOINCREMENT, Code REAL, Pos INTEGER, Y REAL);
CREATE INDEX punkt_ICodePos ON punkt (Code, Pos);
CREATE TABLE art (Code INTEGER PRIMARY KEY, Text TEXT);
INSERT INTO art VALUES (1, 'Zug'), (2, 'Druck');
INSERT INTO probe (Name, Sort, Mark, Art) VALUES ('Beta', 2, NULL, '2'), ('alpha', 3, '', '1'),
    ('Gamma', 1, ' ', '7'), ('Delta', 4, 'x', NULL);
INSERT INTO punkt (Code, Pos, Y) VALUES (1, 2, 1.25), (1, 1, 1.0), (1, 3, 1.5), (2, 1, 2.0), (4, 1, 4.0);
)";
}

inline TableDef probeDef()
{
    TableDef def;
    def.name = QStringLiteral("probe");
    def.keyField = QStringLiteral("Code");
    def.fields = {{.name = "Code", .type = FieldType::AutoInc},
                  {.name = "Name", .type = FieldType::String, .size = 8, .label = "Name der Probe"},
                  {.name = "Sort", .type = FieldType::Float, .displayFormat = "0.00"},
                  {.name = "Mark", .type = FieldType::String, .size = 4},
                  {.name = "Art", .type = FieldType::String, .size = 6}};
    def.indexes = {{.name = "idxPrimaryKey", .fields = {"Code"}, .primary = true},
                   {.name = "IName", .fields = {"Name"}},
                   {.name = "ISortDesc", .fields = {"Sort"}, .descending = true}};
    def.lookups = {{.name = "LookArt", .keyField = "Art", .listTable = "art", .listKey = "Code", .resultField = "Text"}};
    return def;
}

inline TableDef punktDef()
{
    TableDef def;
    def.name = QStringLiteral("punkt");
    def.keyField = QStringLiteral("Nummer");
    def.fields = {{.name = "Nummer", .type = FieldType::AutoInc},
                  {.name = "Code", .type = FieldType::Float},
                  {.name = "Pos", .type = FieldType::Integer},
                  {.name = "Y", .type = FieldType::Float}};
    def.indexes = {{.name = "ICodePos", .fields = {"Code", "Pos"}}};
    def.indexInUse = QStringLiteral("ICodePos");
    def.master = {.masterTable = "probe", .masterFields = {"Code"}, .detailFields = {"Code"}};
    return def;
}

// A temporary folder holding the fixture file "test.db".
struct Files {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("test.db"));
    bool ok = dir.isValid() && createFile(path, QString::fromLatin1(schemaSql()));
};

// Row count of `table` straight from the file's connection.
inline int count(Database &db, const QString &table, const QString &where = QStringLiteral("1"))
{
    return db.queryValue(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(schema::quoted(table), where)).toInt();
}

} // namespace fixture
