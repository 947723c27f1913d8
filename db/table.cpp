// The table cursor: view reading, moves, locate, pending edits, deletes with hooks.
#include "table.h"

#include "database.h"
#include "transaction.h"
#include "userdialogs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <utility>

namespace {

// Bool counts as a number, so a flag compares as 0 or 1 against a stored integer.
bool isNumeric(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Equal for locate: a number matches a number or a text that reads as that number;
// texts compare exactly.
bool sameValue(const QVariant &stored, const QVariant &wanted)
{
    // Null matches only null.
    if (stored.isNull() || wanted.isNull())
        return stored.isNull() && wanted.isNull();
    // If either side is numeric, both must convert. Stored 5 matches wanted "5.0" because both
    // read as 5; "5a" fails to convert and matches nothing.
    if (isNumeric(stored) || isNumeric(wanted)) {
        bool okA = false;
        bool okB = false;
        const double a = stored.toDouble(&okA);
        const double b = wanted.toDouble(&okB);
        return okA && okB && a == b;
    }
    return stored.toString() == wanted.toString();
}

bool matches(const QVariant &stored, const QVariant &wanted, Table::Match match)
{
    if (match == Table::Match::Exact)
        return sameValue(stored, wanted);
    // A partial match is a case-insensitive prefix test: stored "Miller" matches "mi". A null
    // stored value reads as "", which only an empty wanted text matches.
    return stored.toString().startsWith(wanted.toString(), Qt::CaseInsensitive);
}

} // namespace

Table::Table(Database &db, TableDef definition, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_def(std::move(definition))
{
    // Stored fields come first, in declared order, so field i is select column i+1, right after
    // the rowid.
    for (const FieldDef &f : m_def.fields) {
        // The key index is set only for an AutoInc key; storedIndex then refuses writes to it.
        if (f.name == m_def.keyField && f.type == FieldType::AutoInc)
            m_keyIndex = int(m_fields.size());
        m_fieldIndex.insert(f.name, int(m_fields.size()));
        m_fields.push_back({.name = f.name,
                            .type = f.type,
                            .size = f.type == FieldType::String ? f.size : 0,
                            .label = f.label,
                            .format = f.displayFormat,
                            .visible = f.visible,
                            .lookup = false});
    }
    // m_storedCount is where the lookup fields start. m_stride counts every field, stored and
    // lookup, held per cached row.
    m_storedCount = int(m_fields.size());
    m_stride = m_storedCount;
    // Lookups are taken out and re-added through addLookup. Each then gets a field after the
    // stored ones, in the same order as m_def.lookups, which value() relies on when it computes
    // index - m_storedCount.
    const std::vector<LookupDef> lookups = std::move(m_def.lookups);
    m_def.lookups.clear();
    for (const LookupDef &lookup : lookups)
        addLookup(lookup);
    m_orderName = m_def.indexInUse;
}

// The detail registers with its master, so the master's moves and writes reach masterMoved. The
// view rereads from its first row. The field lists must be of equal length.
void Table::linkToMaster(Table *master, const QStringList &masterFields, const QStringList &detailFields)
{
    Q_ASSERT(master && masterFields.size() == detailFields.size());
    m_master = master;
    m_masterFields = masterFields;
    m_detailFields = detailFields;
    master->m_details.push_back(this);
    invalidate(Reposition::First);
}

// The cached rows lack the new column, so the view is dropped. It keeps the current row by key
// when it was loaded and on a row; otherwise key 0 makes ensureLoaded fall back to the old
// position.
void Table::addLookup(const LookupDef &lookup)
{
    m_def.lookups.push_back(lookup);
    m_fieldIndex.insert(lookup.name, int(m_fields.size()));
    m_fields.push_back({.name = lookup.name,
                        .type = FieldType::String,
                        .size = 0,
                        .label = lookup.label,
                        .format = QString(),
                        .visible = lookup.visible,
                        .lookup = true});
    m_stride = int(m_fields.size());
    invalidate(Reposition::KeepKey, m_loaded && m_pos >= 0 ? currentKey() : 0);
}

// Only marks the table open and drops the cache; the rows are read on first use by ensureLoaded.
void Table::open()
{
    m_open = true;
    invalidate(Reposition::First);
    emitViewChanged();
    emitRowChanged();
}

// Refused, with the table left open, while a pending row of this table or of a detail cannot be
// posted.
bool Table::close()
{
    if (!settle())
        return false;
    m_open = false;
    invalidate(Reposition::First);
    emitViewChanged();
    return true;
}

// --- Moving ---------------------------------------------------------------------------

bool Table::settle()
{
    // Details post before their master, depth first. The first refusal stops the rest and leaves
    // their pending rows as they are.
    for (Table *detail : m_details)
        if (!detail->settle())
            return false;
    return post();
}

// Every move first writes pending rows. A refused write leaves the cursor where it was and returns
// false.
bool Table::prepareMove()
{
    if (!settle())
        return false;
    ensureLoaded();
    return true;
}

// Clamps the row into the view; an empty view gives position -1 and atEnd. rowChanged and stale
// details follow only when the current key differs. For example, next() on the last row only sets
// atEnd.
void Table::placeAt(int row, bool atEnd)
{
    const qint64 before = currentKey();
    if (m_count == 0) {
        m_pos = -1;
        m_atEnd = true;
    } else {
        m_pos = std::clamp(row, 0, m_count - 1);
        m_atEnd = atEnd;
    }
    if (currentKey() != before) {
        markDetailsStale();
        emitRowChanged();
    }
}

bool Table::first()
{
    if (!prepareMove())
        return false;
    placeAt(0, false);
    return true;
}

bool Table::last()
{
    if (!prepareMove())
        return false;
    placeAt(m_count - 1, false);
    return true;
}

bool Table::next()
{
    if (!prepareMove())
        return false;
    // With 3 rows at position 2, placeAt(3, true) clamps to 2 and sets atEnd.
    placeAt(m_pos + 1, m_pos + 1 >= m_count);
    return true;
}

bool Table::prior()
{
    if (!prepareMove())
        return false;
    // On the first row, row -1 clamps to 0; atEnd is cleared.
    placeAt(m_pos - 1, false);
    return true;
}

bool Table::moveToRow(int row)
{
    if (!prepareMove())
        return false;
    placeAt(row, false);
    return true;
}

bool Table::atEnd() const
{
    ensureLoaded();
    return m_atEnd || m_count == 0;
}

int Table::rowCount() const
{
    ensureLoaded();
    return m_count;
}

int Table::rowNumber() const
{
    ensureLoaded();
    return m_pos;
}

// Scans in view order and moves to the first row whose every named field matches. Lookup fields
// can be searched too, since their cells are cached. An empty field list matches the first row. An
// unknown name or no match leaves the cursor unmoved.
bool Table::locate(const QStringList &fields, const QVariantList &values, Match match)
{
    if (fields.size() != values.size() || !settle())
        return false;
    std::vector<int> indexes;
    for (const QString &name : fields) {
        const int index = namedIndex(name);
        if (index < 0)
            return false;
        indexes.push_back(index);
    }
    ensureLoaded();
    for (int row = 0; row < m_count; ++row) {
        bool hit = true;
        for (std::size_t i = 0; i < indexes.size() && hit; ++i)
            hit = matches(cell(row, indexes[i]), values.at(int(i)), match);
        if (hit) {
            placeAt(row, false);
            return true;
        }
    }
    return false;
}

// --- Reading --------------------------------------------------------------------------

QVariant Table::value(const QString &field) const
{
    return value(namedIndex(field));
}

// While a row is pending, stored fields come from the buffer. Lookup fields are then queried from
// the list table with the buffer's key, so a just-written key shows its new text before post.
QVariant Table::value(int index) const
{
    if (index < 0 || index >= int(m_fields.size()))
        return QVariant();
    if (m_state != State::Browse) {
        if (index < m_storedCount)
            return m_buffer.value(index);
        const LookupDef &lookup = m_def.lookups[std::size_t(index - m_storedCount)];
        return lookupValue(index - m_storedCount, value(lookup.keyField));
    }
    ensureLoaded();
    return m_pos < 0 ? QVariant() : cell(m_pos, index);
}

int Table::asInt(const QString &field) const
{
    // Rounds half away from zero: 2.5 gives 3; null gives 0.
    return int(std::lround(value(field).toDouble()));
}

// 0 stands for no row and also for a pending insert, which has no rowid yet. While editing, the
// key saved when the edit began is returned.
qint64 Table::currentKey() const
{
    if (m_state == State::Edit)
        return m_editKey;
    if (m_state == State::Insert)
        return 0;
    ensureLoaded();
    return m_pos < 0 ? 0 : m_keys[std::size_t(m_pos)];
}

QVariant Table::lookupValue(int lookup, const QVariant &key) const
{
    if (key.isNull())
        return QVariant();
    const LookupDef &def = m_def.lookups[std::size_t(lookup)];
    // LIMIT 1 takes the first list row with that key.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1")
                            .arg(schema::quoted(def.resultField), schema::quoted(def.listTable),
                                 schema::quoted(def.listKey));
    return m_db.queryValue(sql, {key});
}

// --- Editing --------------------------------------------------------------------------

void Table::edit()
{
    // Calling edit() again while a row is pending keeps the buffer as it is.
    if (m_state != State::Browse)
        return;
    ensureLoaded();
    // On an empty view, editing becomes appending a new row.
    if (m_pos < 0) {
        append();
        return;
    }
    m_buffer.clear();
    for (int i = 0; i < m_storedCount; ++i)
        m_buffer.append(cell(m_pos, i));
    // All change flags start false, so post writes only the fields set after this.
    m_changed.assign(std::size_t(m_storedCount), false);
    m_editKey = currentKey();
    m_state = State::Edit;
}

bool Table::append()
{
    // Pending rows of this table and its details are written first. The master's own pending row
    // is posted so the master has the values a detail copies.
    if (!settle())
        return false;
    if (m_master && !m_master->post())
        return false;
    // Unset fields stay out of the INSERT, so the database's defaults fill them.
    m_buffer = QVariantList(m_storedCount);
    m_changed.assign(std::size_t(m_storedCount), false);
    m_state = State::Insert;
    // Link fields are copied from the master's current row through setValue, so they are flagged
    // and inserted.
    for (int i = 0; i < m_detailFields.size(); ++i)
        setValue(m_detailFields[i], m_master->value(m_masterFields[i]));
    markDetailsStale();
    // New-row hooks run before after-insert hooks; both can set values on the pending row.
    for (const RowHook &hook : m_newRowHooks)
        hook(*this);
    for (const RowHook &hook : m_afterInsertHooks)
        hook(*this);
    emitRowChanged();
    return true;
}

int Table::namedIndex(const QString &field) const
{
    // Unknown names are warned about here. field() and label() use fieldIndex directly and stay
    // silent.
    const int index = fieldIndex(field);
    if (index < 0)
        qWarning("%s %s.%s", UnknownFieldWarning, qUtf8Printable(m_def.name), qUtf8Printable(field));
    return index;
}

int Table::storedIndex(const QString &field) const
{
    const int index = namedIndex(field);
    // Only stored fields other than the AutoInc key are writable; lookup fields give -1.
    return index >= 0 && index < m_storedCount && index != m_keyIndex ? index : -1;
}

bool Table::setValue(const QString &field, const QVariant &value)
{
    const int index = storedIndex(field);
    if (index < 0)
        return false;
    const FieldInfo &info = m_fields[std::size_t(index)];
    // A value of the wrong type returns false before any edit begins.
    const std::optional<QVariant> converted = info.storedValue(value);
    if (!converted)
        return false;
    if (m_state == State::Browse) {
        edit();
        // A new row on an empty view first writes the pending rows it depends on; when the
        // database refuses one, no row is being edited and there is nothing to set.
        if (m_state == State::Browse)
            return false;
    }
    QVariant stored = *converted;
    // Too-long text is cut to the field's size: 25 characters into a size-20 field keeps the first
    // 20.
    if (info.size > 0 && stored.typeId() == QMetaType::QString && stored.toString().size() > info.size)
        stored = stored.toString().left(info.size);
    m_buffer[index] = stored;
    m_changed[std::size_t(index)] = true;
    // A detail linked by this field rereads at once, reading the link from this pending value.
    for (Table *detail : m_details)
        if (detail->m_masterFields.contains(field))
            detail->masterMoved();
    emitValueChanged(field);
    return true;
}

QString Table::lastError() const
{
    return m_db.lastError();
}

bool Table::onDamagedFile() const
{
    return m_db.isDamaged();
}

bool Table::post()
{
    if (m_state == State::Browse)
        return true;
    QStringList names;
    QVariantList params;
    // Only flagged fields are written. An edit with no change issues no UPDATE, yet still returns
    // to browsing and signals.
    for (int i = 0; i < m_storedCount; ++i) {
        if (!m_changed[std::size_t(i)])
            continue;
        names.append(schema::quoted(m_fields[std::size_t(i)].name));
        params.append(m_buffer.at(i));
    }
    const QString table = schema::quoted(m_def.name);
    qint64 key = m_editKey;
    if (m_state == State::Edit) {
        if (!names.isEmpty()) {
            params.append(m_editKey);
            // For example, changed A and B give UPDATE t SET "A" = ?, "B" = ? WHERE rowid = ?,
            // with the key bound last.
            if (!m_db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                                  .arg(table, names.join(QStringLiteral(" = ?, "))),
                              params))
                return false;
        }
    } else {
        const QString sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u','));
        // On failure the state and buffer are kept, so the caller can retry or cancel; lastError()
        // holds the reason.
        if (!m_db.execute(sql, params))
            return false;
        // The new rowid becomes the row to stand on once the view is reread.
        key = m_db.lastInsertId();
    }
    const bool edited = m_state == State::Edit;
    const std::vector<bool> changed = std::move(m_changed);
    m_changed.clear();
    m_state = State::Browse;
    m_buffer.clear();
    // An edited row is reread in place when possible. Otherwise the whole view is reread around
    // the key, and details are marked stale.
    if (edited && rereadEditedRow(key, changed)) {
        if (detailsDependOn(changed))
            markDetailsStale();
    } else {
        invalidate(Reposition::KeepKey, key);
        markDetailsStale();
    }
    emitViewChanged();
    return true;
}

bool Table::rereadEditedRow(qint64 key, const std::vector<bool> &changed)
{
    // Only when the cached current row is the one edited and no ordering field changed; such a
    // change could move the row.
    if (!m_loaded || m_pos < 0 || m_keys[std::size_t(m_pos)] != key)
        return false;
    const QStringList ordering = orderFields();
    for (int i = 0; i < m_storedCount; ++i)
        if (changed[std::size_t(i)] && ordering.contains(m_fields[std::size_t(i)].name))
            return false;
    QVariantList params;
    sqlite3_stmt *stmt = m_db.prepared(selectSql(params, key));
    if (!stmt || !Database::bindAll(stmt, params))
        return false;
    QList<QVariant> cells;
    if (m_db.step(stmt) == SQLITE_ROW)
        readCells(stmt, cells);
    sqlite3_reset(stmt);
    // No row: the edit took it out of the master's range or the filter.
    if (cells.empty())
        return false;
    // Overwrites the row's whole stride in the cache, lookup texts included.
    std::move(cells.begin(), cells.end(), m_cells.begin() + std::ptrdiff_t(m_pos) * m_stride);
    m_atEnd = false;
    return true;
}

bool Table::valuesReachDetails(const std::function<bool(int field)> &changed) const
{
    // Without details no field is worth comparing.
    if (m_details.empty())
        return false;
    std::vector<bool> fields(static_cast<std::size_t>(m_storedCount));
    for (int field = 0; field < m_storedCount; ++field)
        fields[std::size_t(field)] = changed(field);
    return detailsDependOn(fields);
}

bool Table::detailsDependOn(const std::vector<bool> &changed) const
{
    // A detail with a lookup into this table may show text from any of its fields, so any change
    // counts. Otherwise only changed fields that link a detail count.
    for (const Table *detail : m_details)
        for (const LookupDef &lookup : detail->m_def.lookups)
            if (lookup.listTable == m_def.name)
                return true;
    for (int i = 0; i < m_storedCount; ++i) {
        if (!changed[std::size_t(i)])
            continue;
        const QString &name = m_fields[std::size_t(i)].name;
        for (const Table *detail : m_details)
            if (detail->m_masterFields.contains(name))
                return true;
    }
    return false;
}

// The cached row was never changed, so the current row shows its old values again.
void Table::cancel()
{
    if (m_state == State::Browse)
        return;
    m_state = State::Browse;
    m_buffer.clear();
    markDetailsStale();
    emitRowChanged();
}

bool Table::remove()
{
    // A pending insert has nothing in the database; removing it only cancels it.
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (!settle())
        return false;
    ensureLoaded();
    if (m_count == 0)
        return false;
    const qint64 key = currentKey();
    std::optional<Transaction> own;
    // A transaction is opened only when none is: otherwise the hooks and the delete join the
    // caller's transaction, and committing it is left to the caller.
    if (!m_db.inTransaction()) {
        own.emplace(m_db.transaction());
        if (!own->isActive())
            return false;
    }
    // A hook returning false stops the delete before the row is touched.
    for (const DeleteHook &hook : m_beforeDeleteHooks)
        if (!hook(*this))
            return false;
    if (!m_db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(schema::quoted(m_def.name)), {key}))
        return false;
    if (own && !own->commit())
        return false;
    // The cache is cut rather than reread. The next row becomes current, or the new last one: at
    // position 4 of 5 rows, the count becomes 4 and the position 3. An emptied view gives -1.
    const auto begin = m_cells.begin() + std::ptrdiff_t(m_pos) * m_stride;
    m_cells.erase(begin, begin + m_stride);
    m_keys.erase(m_keys.begin() + m_pos);
    --m_count;
    m_pos = std::min(m_pos, m_count - 1);
    m_atEnd = m_count == 0;
    markDetailsStale();
    emitViewChanged();
    emitRowChanged();
    return true;
}

bool Table::appendRows(const QStringList &fields, const std::vector<QVariantList> &rows)
{
    // Each row's values bind in `fields` order, after the link columns.
    return insertMany(fields, rows.size(), [&](sqlite3_stmt *stmt, std::size_t row, int first) {
        const QVariantList &values = rows[row];
        for (int i = 0; i < values.size(); ++i)
            if (!Database::bindValue(stmt, first + i, values.at(i)))
                return false;
        return true;
    });
}

bool Table::insertMany(const QStringList &fields, std::size_t count, const RowBinder &bindRow)
{
    if (!settle())
        return false;
    if (m_master && !m_master->post())
        return false;
    QStringList names;
    QVariantList masterValues;
    // Link fields the caller does not give are filled from the master's current row and listed
    // first. Link fields the caller gives are bound row by row.
    for (int i = 0; i < m_detailFields.size(); ++i) {
        if (fields.contains(m_detailFields[i]))
            continue;
        names.append(schema::quoted(m_detailFields[i]));
        masterValues.append(m_master->value(m_masterFields[i]));
    }
    for (const QString &f : fields)
        names.append(schema::quoted(f));
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(schema::quoted(m_def.name), names.join(u','),
                                 QStringList(names.size(), QStringLiteral("?")).join(u','));
    std::optional<Transaction> own;
    if (!m_db.inTransaction()) {
        own.emplace(m_db.transaction());
        if (!own->isActive())
            return false;
    }
    sqlite3_stmt *stmt = m_db.prepared(sql);
    // The master key is bound once: bindings outlive each reset.
    if (!stmt || !Database::bindAll(stmt, masterValues)) {
        m_db.setError();
        return false;
    }
    // SQLite parameters count from 1. With one link value, each row binds from parameter 2.
    const int first = int(masterValues.size()) + 1;
    for (std::size_t row = 0; row < count; ++row) {
        // Stops at the first failing row and returns false.
        if (!bindRow(stmt, row, first) || sqlite3_step(stmt) != SQLITE_DONE) {
            m_db.setError();
            sqlite3_reset(stmt);
            return false;
        }
        sqlite3_reset(stmt);
    }
    // The last inserted row becomes current after the reread. With count 0 nothing is inserted,
    // yet the view is still reread.
    const qint64 key = m_db.lastInsertId();
    if (own && !own->commit())
        return false;
    invalidate(Reposition::KeepKey, key);
    markDetailsStale();
    emitViewChanged();
    emitRowChanged();
    return true;
}

// --- View -----------------------------------------------------------------------------

bool Table::setFilter(const Predicate &filter)
{
    if (!settle())
        return false;
    // The new filter replaces the old one entirely; the view rereads from its first row.
    m_filter = filter;
    invalidate(Reposition::First);
    markDetailsStale();
    emitViewChanged();
    emitRowChanged();
    return true;
}

bool Table::setOrder(const QString &indexName)
{
    // Only declared index names are accepted. The current row is kept by key.
    const bool known = std::any_of(m_def.indexes.begin(), m_def.indexes.end(),
                                   [&](const IndexDef &index) { return index.name == indexName; });
    if (!known || !settle())
        return false;
    const qint64 key = currentKey();
    m_orderName = indexName;
    invalidate(Reposition::KeepKey, key);
    emitViewChanged();
    return true;
}

bool Table::refresh()
{
    if (!settle())
        return false;
    // A view not read since it changed is read on its next use anyway: reading it now only
    // to learn the current row would read it twice.
    if (m_loaded)
        invalidate(Reposition::KeepKey, currentKey());
    markDetailsStale();
    emitViewChanged();
    emitRowChanged();
    return true;
}

bool Table::refreshValues()
{
    if (!settle())
        return false;
    ensureLoaded();
    // An unchanged key list means the same rows in the same order. Then only valuesChanged is
    // signalled, so views keep their place.
    const std::vector<qint64> before = m_keys;
    // Details hang on fields of this table: the old values tell whether a link changed.
    const QList<QVariant> oldCells = m_details.empty() ? QList<QVariant>{} : m_cells;
    const qint64 key = currentKey();
    invalidate(Reposition::KeepKey, key);
    ensureLoaded();
    if (m_keys != before) {
        markDetailsStale();
        emitViewChanged();
        emitRowChanged();
        return true;
    }
    const bool reachesDetails = valuesReachDetails([&](int field) {
        // Walks one column down the flat cache: cells field, field + stride, field + 2 × stride
        // and so on.
        for (qsizetype cell = field; cell < m_cells.size(); cell += m_stride)
            if (m_cells.at(cell) != oldCells.at(cell))
                return true;
        return false;
    });
    if (reachesDetails)
        markDetailsStale();
    emitValuesChanged(everyField());
    emitRowChanged();
    return true;
}

bool Table::takeValues(const QStringList &fields, int rows, const std::function<QVariant(int row, int field)> &valueAt)
{
    // Writes the cache only, never the database. It needs a loaded view while browsing and one
    // value row per cached row. It is refused when the fields could reach a detail, and then
    // nothing is written.
    if (!m_loaded || m_state != State::Browse || rows != m_count)
        return false;
    std::vector<int> indexes;
    for (const QString &name : fields) {
        const int index = storedIndex(name);
        if (index < 0)
            return false;
        indexes.push_back(index);
    }
    if (valuesReachDetails([&](int field) { return std::ranges::find(indexes, field) != indexes.end(); }))
        return false;
    emit cellsAboutToBeWritten();
    for (int row = 0; row < rows; ++row) {
        QVariant *cells = m_cells.data() + qsizetype(row) * m_stride;
        for (std::size_t i = 0; i < indexes.size(); ++i)
            cells[indexes[i]] = valueAt(row, int(i));
    }
    emitValuesChanged(QList<int>(indexes.begin(), indexes.end()));
    emitRowChanged();
    return true;
}

bool Table::refreshCurrentRow()
{
    if (!settle())
        return false;
    ensureLoaded();
    // With no current row, or when the row is gone or an ordering field changed, the whole view is
    // reread instead.
    if (m_pos < 0)
        return refresh();
    const qint64 key = m_keys[std::size_t(m_pos)];
    QVariantList params;
    sqlite3_stmt *stmt = m_db.prepared(selectSql(params, key));
    QList<QVariant> cells;
    if (stmt && Database::bindAll(stmt, params)) {
        if (m_db.step(stmt) == SQLITE_ROW)
            readCells(stmt, cells);
        sqlite3_reset(stmt);
    }
    if (cells.empty())
        return refresh();
    const std::ptrdiff_t rowStart = std::ptrdiff_t(m_pos) * m_stride;
    const auto stored = m_cells.constBegin() + rowStart;
    std::vector<bool> changed(static_cast<std::size_t>(m_storedCount));
    const QStringList ordering = orderFields();
    for (int i = 0; i < m_storedCount; ++i) {
        // Only stored cells are compared; lookup cells are replaced without comparison.
        changed[std::size_t(i)] = cells.at(i) != stored[i];
        if (changed[std::size_t(i)] && ordering.contains(m_fields[std::size_t(i)].name))
            return refresh();
    }
    emit cellsAboutToBeWritten();
    std::move(cells.begin(), cells.end(), m_cells.begin() + rowStart);
    if (detailsDependOn(changed))
        markDetailsStale();
    emitCurrentRowReread();
    emitRowChanged();
    return true;
}

QList<QVariant> Table::cells() const
{
    ensureLoaded();
    return m_cells;
}

std::vector<QVariantList> Table::rows() const
{
    ensureLoaded();
    // Each row holds every field, lookup fields included, in field order.
    std::vector<QVariantList> snapshot;
    snapshot.reserve(std::size_t(m_count));
    const int fieldCount = int(m_fields.size());
    for (int row = 0; row < m_count; ++row) {
        QVariantList values;
        values.reserve(fieldCount);
        for (int f = 0; f < fieldCount; ++f)
            values.append(cell(row, f));
        snapshot.push_back(std::move(values));
    }
    return snapshot;
}

void Table::invalidate(Reposition reposition, qint64 key)
{
    // Only marks the view stale; ensureLoaded reads it on next use.
    m_loaded = false;
    m_reposition = reposition;
    m_keepKey = key;
}

void Table::masterMoved()
{
    invalidate(Reposition::First);
    markDetailsStale();
    emitViewChanged();
    emitRowChanged();
}

void Table::markDetailsStale()
{
    // Recurses down the whole tree of details.
    for (Table *detail : m_details)
        detail->masterMoved();
}

QStringList Table::orderFields() const
{
    // An index in use with fields decides the order; otherwise orderedBy does.
    for (const IndexDef &index : m_def.indexes)
        if (index.name == m_orderName && !index.fields.isEmpty())
            return index.fields;
    return m_def.orderedBy;
}

QString Table::orderSql() const
{
    bool descending = false;
    for (const IndexDef &index : m_def.indexes)
        if (index.name == m_orderName && !index.fields.isEmpty())
            descending = index.descending;
    QStringList parts;
    for (const QString &f : orderFields())
        parts.append(schema::quoted(f) + (descending ? QStringLiteral(" DESC") : QString()));
    // rowid breaks ties, so rows with equal values keep a fixed order. DESC applies only to the
    // index fields.
    parts.append(QStringLiteral("v.rowid"));
    return parts.join(QStringLiteral(", "));
}

QString Table::viewSql(const QStringList &columns, QVariantList &params, qint64 onlyRow) const
{
    QStringList where;
    for (int i = 0; i < m_detailFields.size(); ++i) {
        const QVariant key = m_master->value(m_masterFields[i]);
        // A master without a value shows no detail rows: WHERE 0, and no link parameters are
        // bound.
        if (key.isNull()) {
            where = QStringList{QStringLiteral("0")};
            params.clear();
            break;
        }
        where.append(QStringLiteral("v.") + schema::quoted(m_detailFields[i]) + QStringLiteral(" = ?"));
        params.append(key);
    }
    // Parameters follow placeholder order: link values, then the filter's, then the rowid.
    if (!m_filter.isEmpty())
        where.append(m_filter.sql(params));
    if (onlyRow != 0) {
        where.append(QStringLiteral("v.rowid = ?"));
        params.append(onlyRow);
    }
    return QStringLiteral("SELECT %1 FROM %2 AS v WHERE %3 ORDER BY %4")
        .arg(columns.join(QStringLiteral(", ")), schema::quoted(m_def.name),
             where.isEmpty() ? QStringLiteral("1") : where.join(QStringLiteral(" AND ")), orderSql());
}

QString Table::selectSql(QVariantList &params, qint64 onlyRow) const
{
    // rowid is column 0, then the stored fields, then one subquery per lookup, matching the order
    // of m_fields.
    QStringList columns{QStringLiteral("v.rowid")};
    for (int i = 0; i < m_storedCount; ++i)
        columns.append(QStringLiteral("v.") + schema::quoted(m_fields[std::size_t(i)].name));
    for (const LookupDef &lookup : m_def.lookups)
        columns.append(QStringLiteral("(SELECT l.%1 FROM %2 AS l WHERE l.%3 = v.%4 LIMIT 1)")
                           .arg(schema::quoted(lookup.resultField), schema::quoted(lookup.listTable),
                                schema::quoted(lookup.listKey), schema::quoted(lookup.keyField)));
    return viewSql(columns, params, onlyRow);
}

QueryResult Table::columns(const QStringList &fields) const
{
    QStringList columns;
    for (const QString &name : fields) {
        const int index = namedIndex(name);
        // Unknown or lookup fields give a default result with ok false.
        if (index < 0 || index >= m_storedCount)
            return {};
        columns.append(QStringLiteral("v.") + schema::quoted(name));
    }
    // A closed table gives ok false. An open table asked for no fields gives ok true with no rows.
    if (!m_open || columns.isEmpty())
        return {.ok = m_open, .columns = fields, .rows = {}};
    QVariantList params;
    const QString sql = viewSql(columns, params);
    QueryResult result = m_db.query(sql, params);
    result.columns = fields;
    return result;
}

void Table::ensureLoaded() const
{
    if (m_loaded)
        return;
    // Set before reading, so a failed statement leaves an empty view and is not retried until the
    // next invalidate.
    m_loaded = true;
    m_cells.clear();
    m_keys.clear();
    m_count = 0;
    if (m_open && m_db.isOpen()) {
        QVariantList params;
        const QString sql = selectSql(params);
        sqlite3_stmt *stmt = m_db.prepared(sql);
        if (stmt && Database::bindAll(stmt, params)) {
            while (m_db.step(stmt) == SQLITE_ROW) {
                m_keys.push_back(sqlite3_column_int64(stmt, 0));
                readCells(stmt, m_cells);
                ++m_count;
            }
            sqlite3_reset(stmt);
        }
    }
    int pos = 0;
    if (m_reposition == Reposition::KeepKey) {
        // The kept key's row wins. If the key is gone, the old position is clamped: from position
        // 7 with 5 rows left, row 4.
        pos = std::clamp(m_pos, 0, std::max(0, m_count - 1));
        for (int row = 0; row < m_count; ++row)
            if (m_keys[std::size_t(row)] == m_keepKey) {
                pos = row;
                break;
            }
    }
    m_pos = m_count == 0 ? -1 : pos;
    m_atEnd = m_count == 0;
}

void Table::readCells(sqlite3_stmt *stmt, QList<QVariant> &cells) const
{
    // Column 0 is the rowid, read by the caller, so cells start at column 1.
    for (int c = 1; c <= m_stride; ++c) {
        // Numbers are built in place: a curve's view holds tens of thousands of them.
        sqlite3_value *cellValue = sqlite3_column_value(stmt, c);
        switch (sqlite3_value_type(cellValue)) {
        case SQLITE_FLOAT:
            cells.emplace_back(sqlite3_value_double(cellValue));
            break;
        case SQLITE_INTEGER:
            cells.emplace_back(qlonglong(sqlite3_value_int64(cellValue)));
            break;
        case SQLITE_NULL:
            cells.emplace_back();
            break;
        default:
            // Text and blob columns go through Database::columnValue.
            cells.push_back(Database::columnValue(stmt, c));
        }
    }
}

// --- Metadata and notification ----------------------------------------------------------

FieldInfo *Table::field(const QString &name)
{
    return const_cast<FieldInfo *>(std::as_const(*this).field(name));
}

const FieldInfo *Table::field(const QString &name) const
{
    const int index = fieldIndex(name);
    return index < 0 ? nullptr : &m_fields[std::size_t(index)];
}

void Table::setLabel(const QString &name, const QString &label)
{
    // The same label again changes nothing a grid shows: no reset of its rows.
    if (FieldInfo *info = field(name); info && info->label != label) {
        info->label = label;
        emitViewChanged();
    }
}

QString Table::label(const QString &name) const
{
    const int index = fieldIndex(name);
    return index < 0 ? QString() : m_fields[std::size_t(index)].title();
}

void Table::resumeUpdates()
{
    Q_ASSERT(m_suspended > 0);
    // Nested guards count down; only the last one signals.
    if (--m_suspended > 0)
        return;
    const bool view = std::exchange(m_missedUpdate, false);
    if (!std::exchange(m_missedValues, false) && !view)
        return;
    // A missed view change wins over missed value changes. Which values changed is not kept, so
    // every field is named. rowChanged follows either one.
    if (view)
        emit viewChanged();
    else
        emit valuesChanged(everyField());
    emit rowChanged();
}

void Table::emitRowChanged()
{
    if (m_suspended > 0)
        m_missedUpdate = true;
    else
        emit rowChanged();
}

void Table::emitViewChanged()
{
    if (m_suspended > 0)
        m_missedUpdate = true;
    else
        emit viewChanged();
}

void Table::emitCurrentRowReread()
{
    // Held back, it is told by the catch-up viewChanged() with the rowChanged() that follows it.
    if (m_suspended > 0)
        m_missedUpdate = true;
    else
        emit currentRowReread();
}

void Table::emitValuesChanged(const QList<int> &fields)
{
    if (m_suspended > 0)
        m_missedValues = true;
    else
        emit valuesChanged(fields);
}

QList<int> Table::everyField() const
{
    QList<int> fields(qsizetype(m_fields.size()));
    std::iota(fields.begin(), fields.end(), 0);
    return fields;
}

void Table::emitValueChanged(const QString &field)
{
    // Held back, a single field change is caught up as a view change.
    if (m_suspended > 0)
        m_missedUpdate = true;
    else
        emit valueChanged(field);
}

void tellRefusedWrite(const Table &table)
{
    // Shows the database's last error, unless the database reports the file damaged.
    if (!table.onDamagedFile())
        showError(table.lastError());
}

bool postOrTell(Table &table)
{
    if (table.post())
        return true;
    tellRefusedWrite(table);
    return false;
}
