// The database schema declared once, as data: every table with its fields in stored
// order, indexes, master link and lookup fields. Creating a database, checking an opened
// one and the data module all read this declaration.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

enum class FieldType { AutoInc, String, Smallint, Integer, Float, Date, Time, Boolean, Memo, Graphic };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;              // maximum length of a String field (20 when the schema states none)
    QString displayFormat;     // e.g. "0.00"; empty = default formatting
    QString label;             // default display label; the data module relabels from TEXTE
    bool visible = true;
};

struct IndexDef {
    QString name;              // name as the schema gives it; stored as "<table>_<name>"
    QStringList fields;
    bool primary = false;
    bool unique = false;
    bool descending = false;
};

// A lookup field: shows listTable.resultField of the row whose listKey equals keyField.
struct LookupDef {
    QString name;
    QString keyField;
    QString listTable;
    QString listKey;
    QString resultField;
    QString label;
    bool visible = true;
};

// A detail table shows the rows whose detailFields equal the master's masterFields.
struct MasterLink {
    QString masterTable;
    QStringList masterFields;
    QStringList detailFields;
};

struct TableDef {
    QString name;
    QString component;         // the data module's name for the table object
    QString dataSource;
    QString keyField;          // AutoInc key, or empty for tables kept in stored order
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;
    std::vector<LookupDef> lookups;
    QString indexInUse;        // the active order when the table opens; empty = orderedBy
    QStringList orderedBy;     // explicit order when no index is in use; empty = stored order
    MasterLink master;         // empty masterTable = not a detail
    bool createdWhenMissing = false; // the data module creates it from this declaration when absent
};

namespace schema {

// Every table of the database, in the order of the schema's table index.
const std::vector<TableDef> &tables();

// The declaration of one table; nullptr when the name is unknown (exact, case-sensitive).
const TableDef *table(const QString &name);

// The position of a field in table's stored order; -1 when absent (exact, case-sensitive).
int fieldIndex(const TableDef &table, const QString &field);

// Quotes an identifier for SQL ("Max. Wert" -> "\"Max. Wert\"").
QString quoted(const QString &identifier);

// The stored name of an index: table-prefixed, since SQLite index names are global.
QString storedIndexName(const TableDef &table, const IndexDef &index);

} // namespace schema
