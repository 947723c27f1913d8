// A cursor over the view of one table: the rows it shows (its master's range, narrowed
// by its filter, in its active order), a current row, named fields and a pending edit.
//
// Invariants:
//  - A pending edit or insert is posted, never dropped, before the table moves, before
//    its master moves, before a filter, order or refresh change and before an append.
//    Only cancel() drops it.
//  - The view is read in one query, lazily, on the first access after it changed; a
//    detail whose master moved is re-read only when it is used. A posted edit that
//    changes no ordering field and keeps its row in view re-reads that row alone, and
//    leaves the details alone unless they are linked by a changed field or look this
//    table up.
//  - next() past the last row sets atEnd(); the row stays the last. Any positioning
//    clears it; an empty view is at its end.
//  - Reads see the pending values; with no current row a field reads null.
//  - Reading, writing, locating or listing a field by a name the table does not have
//    warns with UnknownFieldWarning, the table and the field; fieldIndex() and field()
//    are the silent probes.
#pragma once

#include "fieldinfo.h"
#include "predicate.h"
#include "queryresult.h"
#include "schema.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QVariant>

#include <functional>
#include <vector>

class Database;
struct sqlite3_stmt;

// Start of the warning for a field name the table does not have.
inline constexpr char UnknownFieldWarning[] = "Unknown field:";

class Table : public QObject
{
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };
    enum class Match { Exact, PrefixIgnoreCase };
    using RowHook = std::function<void(Table &)>;
    // Runs before the current row is deleted, inside the delete's transaction; false
    // (with Database::lastError() set) rolls the whole delete back.
    using DeleteHook = std::function<bool(Table &)>;

    // A table over `definition` (its stored fields and lookups); closed until open().
    Table(Database &db, TableDef definition, QObject *parent = nullptr);

    // --- Set-up ---
    const TableDef &definition() const { return m_def; }
    QString tableName() const { return m_def.name; }
    // Shows only the rows whose `detailFields` equal `master`'s current `masterFields`,
    // following every move of the master. `master` must outlive this table.
    void linkToMaster(Table *master, const QStringList &masterFields, const QStringList &detailFields);
    Table *master() const { return m_master; }
    // Adds a read-only field showing listTable.resultField of the row whose listKey
    // equals keyField (keys of different types compare as numbers; no match = null).
    void addLookup(const LookupDef &lookup);
    void onNewRow(RowHook hook) { m_newRowHooks.push_back(std::move(hook)); }
    void afterInsert(RowHook hook) { m_afterInsertHooks.push_back(std::move(hook)); }
    void beforeDelete(DeleteHook hook) { m_beforeDeleteHooks.push_back(std::move(hook)); }

    // --- Opening ---
    void open();
    // Posts a pending edit, then closes; a closed table shows no rows. False (still
    // open, edit pending) when the post fails.
    bool close();
    bool isOpen() const { return m_open; }

    // --- Moving (each posts a pending edit first; returns false when that fails) ---
    bool first();
    bool last();
    bool next();
    bool prior();
    // Goes to row `row` (0-based) of the view, clamped to the view.
    bool moveToRow(int row);
    bool atEnd() const;
    bool isEmpty() const { return rowCount() == 0; }
    // Rows in view (master range and filter).
    int rowCount() const;
    // The current row's 0-based position in the view; -1 when the view is empty.
    int rowNumber() const;
    // Searches the view from its first row; on a match goes there and returns true, on a
    // miss returns false and the cursor stays.
    bool locate(const QStringList &fields, const QVariantList &values, Match match = Match::Exact);
    bool locate(const QString &field, const QVariant &value, Match match = Match::Exact)
    {
        return locate(QStringList{field}, QVariantList{value}, match);
    }

    // --- Reading the current row (pending values included) ---
    QVariant value(const QString &field) const;
    QVariant value(int fieldIndex) const;
    bool isNull(const QString &field) const { return value(field).isNull(); }
    double asDouble(const QString &field) const { return value(field).toDouble(); }
    int asInt(const QString &field) const;
    QString asText(const QString &field) const { return value(field).toString(); }
    // The rowid of the current row (the AutoInc key where there is one); 0 when none.
    qint64 currentKey() const;

    // --- Editing ---
    State state() const { return m_state; }
    // Starts editing the current row; on an empty view starts a new row instead, unless a
    // pending row it depends on cannot be written (the table stays browsing then).
    void edit();
    // Posts a pending edit and starts a new row: a detail's row takes the master key,
    // then the new-row hooks run, then the after-insert hooks.
    bool append();
    // Sets a stored field of the pending row (starting an edit when browsing). Typed text
    // is converted to the field's type (FieldInfo::storedValue); strings are cut to the
    // field's size. False, with nothing changed, for unknown, key and lookup fields, for
    // text that is no value of the field's type, and when no edit could be started.
    bool setValue(const QString &field, const QVariant &value);
    // Writes the pending edit or new row; true when nothing is pending. On failure the
    // edit stays pending and Database::lastError() tells why.
    [[nodiscard]] bool post();
    // Why the last write through this table (or any other on its database) failed.
    QString lastError() const;
    // Whether the database file was found damaged: every write is refused then.
    bool onDamagedFile() const;
    // Drops the pending edit or new row.
    void cancel();
    // Deletes the current row after the delete hooks, in one transaction (joining the
    // caller's when one is active); the cursor goes to the next row, or to the new last
    // row. Refused (false) on an empty view. A pending new row is cancelled instead.
    [[nodiscard]] bool remove();
    // Appends `rows` (values in the order of `fields`) with one prepared statement in one
    // transaction; a detail's rows take the master key. No new-row hooks run. The cursor
    // goes to the last appended row.
    [[nodiscard]] bool appendRows(const QStringList &fields, const std::vector<QVariantList> &rows);

    // --- View ---
    // Posts, narrows the view to `filter` (within the master range) and goes to the first row.
    bool setFilter(const Predicate &filter);
    bool clearFilter() { return setFilter(Predicate()); }
    const Predicate &filter() const { return m_filter; }
    // Posts and switches the active order to the declared index `indexName`, keeping
    // the current row. False for an unknown index.
    bool setOrder(const QString &indexName);
    QString order() const { return m_orderName; }
    // Posts and re-reads the view, keeping the current row by key.
    bool refresh();
    // Posts and reads the view again at once, keeping the current row by key: for rows whose
    // values were changed by SQL outside the table. When the view still holds the same rows
    // in the same order, sends valuesChanged() of every field and rowChanged(), and the
    // details stay as they are; otherwise it is a refresh().
    bool refreshValues();
    // Takes the values of `fields` that SQL outside the table wrote into every row of the view,
    // from the writer instead of reading them: `valueAt(row, i)` is row `row`'s new value of
    // fields[i]. The writer knows that the view still holds its `rows` rows in their order.
    // Sends valuesChanged() of `fields` and rowChanged(). False, nothing taken, when the view
    // is not read yet, holds another number of rows, has a pending edit or a field is unknown
    // or links the details: the caller then reads the values again.
    bool takeValues(const QStringList &fields, int rows, const std::function<QVariant(int row, int field)> &valueAt);
    // Posts and reads the current row alone again (changed by SQL outside the table); sends
    // currentRowReread() and rowChanged(). The details are read anew only when a field that links
    // them changed; a row that left the view, or a changed ordering field, makes it a refresh().
    bool refreshCurrentRow();
    // A snapshot of the view: every row's fields (stored, then lookups) in field order.
    // The cursor does not move.
    std::vector<QVariantList> rows() const;
    // The view's cells, row after row, fields().size() to a row: shared with the table, so the
    // snapshot costs no copy however many rows it holds. The cursor does not move.
    QList<QVariant> cells() const;
    // The stored `fields` of every row in view, in view order, read by one query that
    // leaves the cursor and the cached view alone (for statistics over many rows); pending
    // values are not included. Not ok for an unknown or lookup field; empty when closed.
    QueryResult columns(const QStringList &fields) const;

    // --- Field metadata ---
    const std::vector<FieldInfo> &fields() const { return m_fields; }
    // Index of `field` in fields(); -1 when unknown (no warning).
    int fieldIndex(const QString &field) const { return m_fieldIndex.value(field, -1); }
    // The metadata of `field`; nullptr when unknown.
    FieldInfo *field(const QString &field);
    const FieldInfo *field(const QString &field) const;
    void setLabel(const QString &field, const QString &label);
    QString label(const QString &field) const;

    // --- Display updates ---
    // Nesting counter: while suspended no rowChanged/valueChanged/valuesChanged/viewChanged/
    // currentRowReread is sent; the last resume sends one catch-up viewChanged and rowChanged, or only
    // valuesChanged and rowChanged when nothing but values changed. Prefer SuspendUpdates.
    void suspendUpdates() { ++m_suspended; }
    void resumeUpdates();
    bool updatesSuspended() const { return m_suspended > 0; }

signals:
    // The current row changed (a move, a master move, a cancel).
    void rowChanged();
    // A field of the pending row was set.
    void valueChanged(const QString &field);
    // The rows in view are the same, in the same order; the values of `fields` (indexes into
    // fields()) were read anew or taken from their writer.
    void valuesChanged(const QList<int> &fields);
    // The rows in view changed (re-read, filter, order, post, delete, master move).
    void viewChanged();
    // The current row was read anew in place; the rows in view are the same, in the same order.
    void currentRowReread();
    // The cells are about to be written in place (values taken from their writer, the current
    // row read anew): a holder of a cells() snapshot that lets it go now spares the table a copy
    // of every cell. Sent whether updates are suspended or not; the change itself is announced
    // as ever.
    void cellsAboutToBeWritten();

private:
    enum class Reposition { First, KeepKey };
    // Binds row `row` to the statement's parameters from index `first` on.
    using RowBinder = std::function<bool(sqlite3_stmt *, std::size_t row, int first)>;

    bool insertMany(const QStringList &fields, std::size_t count, const RowBinder &bindRow);

    bool settle();
    // Posts pending edits and reads the view; false when a post fails.
    bool prepareMove();
    // Makes `row` (clamped to the view) current; details follow when the row changed.
    void placeAt(int row, bool atEnd);
    void invalidate(Reposition reposition, qint64 key = 0);
    // After an edit of the current row was written: reads that row alone back into the
    // cached view when none of `changed` orders the view and the row still belongs to it;
    // false when the whole view must be read anew.
    bool rereadEditedRow(qint64 key, const std::vector<bool> &changed);
    // True when one of the `changed` stored fields links a detail to this table, or a
    // detail shows a lookup into this table.
    bool detailsDependOn(const std::vector<bool> &changed) const;
    // Values of the rows in view changed in place (the same rows, in the same order): true
    // when the details depend on a stored field that `changed(field)` (its index) says changed.
    bool valuesReachDetails(const std::function<bool(int field)> &changed) const;
    QStringList orderFields() const;
    void masterMoved();
    void markDetailsStale();
    void ensureLoaded() const;
    // The view's query of `columns` (SQL expressions over the row alias v): its master
    // range and filter, in its active order; with `onlyRow` just that rowid, if in view.
    QString viewSql(const QStringList &columns, QVariantList &params, qint64 onlyRow = 0) const;
    QString selectSql(QVariantList &params, qint64 onlyRow = 0) const;
    // Appends the cells of the statement's current row (columns 1..stride) to `cells`.
    void readCells(sqlite3_stmt *stmt, QList<QVariant> &cells) const;
    QString orderSql() const;
    const QVariant &cell(int row, int field) const { return m_cells.at(qsizetype(row) * m_stride + field); }
    QVariant lookupValue(int lookup, const QVariant &key) const;
    // fieldIndex that warns (UnknownFieldWarning, table and field) when the name is unknown:
    // a misspelt name would otherwise read as null and write nothing without a word.
    int namedIndex(const QString &field) const;
    int storedIndex(const QString &field) const;
    void emitRowChanged();
    void emitViewChanged();
    void emitValueChanged(const QString &field);
    void emitValuesChanged(const QList<int> &fields);
    QList<int> everyField() const;
    void emitCurrentRowReread();

    Database &m_db;
    TableDef m_def;
    std::vector<FieldInfo> m_fields;        // stored fields, then lookups
    QHash<QString, int> m_fieldIndex;
    int m_storedCount = 0;
    int m_stride = 0;                       // cells per row: every field
    int m_keyIndex = -1;                    // the AutoInc key among the stored fields

    Table *m_master = nullptr;
    QStringList m_masterFields;
    QStringList m_detailFields;
    std::vector<Table *> m_details;

    std::vector<RowHook> m_newRowHooks;
    std::vector<RowHook> m_afterInsertHooks;
    std::vector<DeleteHook> m_beforeDeleteHooks;

    bool m_open = false;
    Predicate m_filter;
    QString m_orderName;

    mutable bool m_loaded = false;
    mutable QList<QVariant> m_cells;        // row after row; shared with snapshots
    mutable std::vector<qint64> m_keys;     // rowid of each row
    mutable int m_count = 0;
    mutable int m_pos = -1;
    mutable bool m_atEnd = true;
    mutable Reposition m_reposition = Reposition::First;
    mutable qint64 m_keepKey = 0;

    State m_state = State::Browse;
    QVariantList m_buffer;
    std::vector<bool> m_changed;
    qint64 m_editKey = 0;

    int m_suspended = 0;
    bool m_missedUpdate = false;
    bool m_missedValues = false;    // only valuesChanged was held back
};

// Tells the user why a write through `table` failed, unless the file is damaged: the damage
// was told once when it was found, and it refuses every write since.
void tellRefusedWrite(const Table &table);
// Posts `table`'s pending edit on the user's behalf: a write the database refuses is told
// (tellRefusedWrite), and the edit stays pending to be mended or dropped. False then.
bool postOrTell(Table &table);
