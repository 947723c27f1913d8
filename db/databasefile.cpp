// Database creation from the schema declaration and the check of a file against it,
// on the sqlite3 C API. Every identifier in SQL text comes from the declaration and is
// quoted; names read from a file reach SQL only as bound parameters.
#include "databasefile.h"

#include "databaseerror.h"
#include "messages.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sqlite3.h>

#include <algorithm>

namespace {

// One prepared statement, finalized when it goes out of scope.
class Statement
{
public:
    // The prepare result is kept in m_rc, and on failure m_stmt stays null. bind() and next() then
    // do nothing, so a bad statement shows up only through rc(), and the destructor's
    // sqlite3_finalize is harmless on the null handle.
    Statement(sqlite3 *db, const QString &sql)
    {
        m_rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Binds only while no earlier step failed. SQLITE_TRANSIENT makes SQLite copy the text, which
    // is needed because the UTF-8 buffer is a temporary that dies at the end of this statement.
    void bind(int index, const QString &text)
    {
        if (m_rc == SQLITE_OK)
            m_rc = sqlite3_bind_text(m_stmt, index, text.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    // True while a row is available; the first failure stays in rc().
    bool next()
    {
        // SQLITE_DONE is neither OK nor ROW, so once the rows are exhausted further calls return
        // false and keep DONE in rc() instead of stepping the statement again.
        if (m_rc != SQLITE_OK && m_rc != SQLITE_ROW)
            return false;
        m_rc = sqlite3_step(m_stmt);
        return m_rc == SQLITE_ROW;
    }
    // SQLITE_DONE after the last row, otherwise the error code.
    int rc() const { return m_rc; }
    QString text(int col) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col)));
    }
    qint64 integer(int col) const { return sqlite3_column_int64(m_stmt, col); }

private:
    sqlite3_stmt *m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

// The connection of a check or a creation, closed when it goes out of scope.
class Connection
{
public:
    // sqlite3_open_v2 usually hands back a handle even when it fails, which is why failure() can
    // still read the engine's message from m_db and the destructor closes it in every case.
    Connection(const QString &path, int flags)
    {
        m_rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
    }
    ~Connection() { sqlite3_close_v2(m_db); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool isOpen() const { return m_rc == SQLITE_OK; }
    sqlite3 *handle() const { return m_db; }
    QString failure(const QString &path) const { return databaseerror::lastFailure(m_db, path); }

private:
    sqlite3 *m_db = nullptr;
    int m_rc = SQLITE_OK;
};

// Returns nothing on success, else the engine's text. sqlite3_exec's own message is preferred,
// with sqlite3_errmsg as fallback when it gave none; the message is allocated by SQLite, hence
// sqlite3_free.
std::optional<QString> exec(sqlite3 *db, const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return std::nullopt;
    const QString error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return error;
}

// The AutoInc key stored as the table's rowid: an index that is primary on just that
// field needs no index of its own.
bool isRowidIndex(const TableDef &table, const IndexDef &index)
{
    // A primary index on the single AutoInc field "Id" is the rowid and returns true. A two-field
    // primary index, or a primary index on a Text field, still needs a real index and returns
    // false.
    if (!index.primary || index.fields.size() != 1)
        return false;
    const int pos = schema::fieldIndex(table, index.fields.first());
    return pos >= 0 && table.fields[std::size_t(pos)].type == FieldType::AutoInc;
}

// Each field becomes its quoted name plus columnType(). An AutoInc field also gets PRIMARY KEY
// AUTOINCREMENT, which makes it the rowid: an AutoInc "Id" and a String "Title" give the columns
// Id INTEGER PRIMARY KEY AUTOINCREMENT and Title TEXT, with names as schema::quoted renders them.
QString createTableSql(const TableDef &table)
{
    QStringList columns;
    for (const FieldDef &field : table.fields) {
        QString column = schema::quoted(field.name) + QLatin1Char(' ') + databasefile::columnType(field.type);
        if (field.type == FieldType::AutoInc)
            column += QLatin1String(" PRIMARY KEY AUTOINCREMENT");
        columns << column;
    }
    return QLatin1String("CREATE TABLE ") + schema::quoted(table.name) + QLatin1String(" (")
        + columns.join(QLatin1String(", ")) + QLatin1Char(')');
}

// The descending flag applies to every column of the index alike. A primary index becomes a UNIQUE
// index, because only the AutoInc column is declared PRIMARY KEY in the table. The name comes from
// schema::storedIndexName, the same name checkIndexes looks up.
QString createIndexSql(const TableDef &table, const IndexDef &index)
{
    QStringList columns;
    for (const QString &field : index.fields)
        columns << schema::quoted(field) + (index.descending ? QLatin1String(" DESC") : QLatin1String(""));
    const bool unique = index.primary || index.unique;
    return QLatin1String(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ")
        + schema::quoted(schema::storedIndexName(table, index)) + QLatin1String(" ON ")
        + schema::quoted(table.name) + QLatin1String(" (") + columns.join(QLatin1String(", ")) + QLatin1Char(')');
}

// Removes the database file with its WAL, shared-memory and rollback-journal companions. create()
// calls it only after its connection is closed. Paths that do not exist are simply not removed.
void removeDatabaseFiles(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// Only status and message are set; problems and tablesToCreate stay empty.
databasefile::CheckResult failed(databasefile::Status status, const QString &message)
{
    databasefile::CheckResult result;
    result.status = status;
    result.message = message;
    return result;
}

struct Column {
    QString name;
    QString type;
    bool key = false;
};

std::vector<Column> storedColumns(sqlite3 *db, const QString &table)
{
    std::vector<Column> columns;
    Statement st(db, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1) ORDER BY cid"));
    st.bind(1, table);
    while (st.next())
        columns.push_back({st.text(0), st.text(1), st.integer(2) != 0});
    return columns;
}

// Missing, misplaced and mistyped fields of one stored table.
void checkFields(sqlite3 *db, const TableDef &table, const QString &storedName,
                 std::vector<databasefile::Problem> &problems)
{
    using databasefile::ProblemKind;
    // Names match case-insensitively. storedOrder holds the declared spelling in file order and
    // skips columns the declaration does not know, so extra columns never count as misplaced.
    const std::vector<Column> stored = storedColumns(db, storedName);
    QStringList storedOrder;  // declared fields in the order the file stores them
    for (const Column &column : stored) {
        const auto declared = std::find_if(table.fields.begin(), table.fields.end(), [&](const FieldDef &f) {
            return f.name.compare(column.name, Qt::CaseInsensitive) == 0;
        });
        if (declared != table.fields.end())
            storedOrder << declared->name;
    }
    QStringList declaredOrder;  // declared fields that the file has, in declared order
    for (const FieldDef &field : table.fields) {
        const auto column = std::find_if(stored.begin(), stored.end(), [&](const Column &c) {
            return c.name.compare(field.name, Qt::CaseInsensitive) == 0;
        });
        if (column == stored.end()) {
            problems.push_back({ProblemKind::MissingField, table.name, field.name,
                                msgText(Msg::TableLacksField).arg(table.name, field.name)});
            continue;
        }
        declaredOrder << field.name;
        // The stored type text must equal the expected one, ignoring case. For example, a Date
        // field stored as "DATE" is reported because TEXT is expected. An AutoInc field of type
        // INTEGER that is not the key gets its own message.
        const QString expected = databasefile::columnType(field.type);
        if (column->type.compare(expected, Qt::CaseInsensitive) != 0) {
            problems.push_back({ProblemKind::WrongType, table.name, field.name,
                                msgText(Msg::FieldStoredAs)
                                    .arg(field.name, table.name, column->type, expected)});
        } else if (field.type == FieldType::AutoInc && !column->key) {
            problems.push_back({ProblemKind::WrongType, table.name, field.name,
                                msgText(Msg::FieldNotCounterKey)
                                    .arg(field.name, table.name)});
        }
    }
    // Positions are compared among the shared fields only. Declared A,B,C stored as C,A,B reports
    // all three as misplaced. A stored as A,X,B with X undeclared, or with a declared field
    // missing, reports none. value() gives an empty name past the end.
    for (qsizetype i = 0; i < declaredOrder.size(); ++i) {
        if (storedOrder.value(i) != declaredOrder.at(i)) {
            problems.push_back({ProblemKind::MisplacedField, table.name, declaredOrder.at(i),
                                msgText(Msg::FieldOutOfPlace)
                                    .arg(declaredOrder.at(i), table.name)});
        }
    }
}

struct StoredIndex {
    QString table;
    bool unique = false;
};

QHash<QString, StoredIndex> storedIndexes(sqlite3 *db)
{
    QHash<QString, StoredIndex> indexes;
    Statement st(db, QStringLiteral("SELECT m.name, m.tbl_name, il.\"unique\" FROM sqlite_master AS m "
                                    "JOIN pragma_index_list(m.tbl_name) AS il ON il.name = m.name "
                                    "WHERE m.type = 'index'"));
    while (st.next())
        indexes.insert(st.text(0).toLower(), {st.text(1), st.integer(2) != 0});
    return indexes;
}

// The key columns of a stored index as "name" or "name DESC".
QStringList storedIndexColumns(sqlite3 *db, const QString &index)
{
    QStringList columns;
    Statement st(db, QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno"));
    st.bind(1, index);
    while (st.next())
        columns << st.text(0).toLower() + (st.integer(1) ? QLatin1String(" desc") : QLatin1String(""));
    return columns;
}

// For each declared index other than the rowid one, an index with the stored name must exist on
// this table; one of that name on another table counts as missing. Its columns, order, direction
// and uniqueness must then match, where a primary or unique declaration both expect a unique
// index.
void checkIndexes(sqlite3 *db, const TableDef &table, const QHash<QString, StoredIndex> &stored,
                  std::vector<databasefile::Problem> &problems)
{
    using databasefile::ProblemKind;
    for (const IndexDef &index : table.indexes) {
        if (isRowidIndex(table, index))
            continue;  // the key field's own check covers it
        const QString name = schema::storedIndexName(table, index);
        const auto it = stored.constFind(name.toLower());
        if (it == stored.constEnd() || it->table.compare(table.name, Qt::CaseInsensitive) != 0) {
            problems.push_back({ProblemKind::MissingIndex, table.name, index.name,
                                msgText(Msg::TableLacksIndex).arg(table.name, name)});
            continue;
        }
        QStringList expected;
        for (const QString &field : index.fields)
            expected << field.toLower() + (index.descending ? QLatin1String(" desc") : QLatin1String(""));
        if (storedIndexColumns(db, name) != expected || it->unique != (index.primary || index.unique)) {
            problems.push_back({ProblemKind::WrongIndex, table.name, index.name,
                                msgText(Msg::IndexDiffers)
                                    .arg(name, table.name)});
        }
    }
}

} // namespace

namespace databasefile {

// The type is both the column type written by createTableSql and the type checkFields expects. For
// example, Boolean and Smallint are stored as INTEGER, and Date, Time, String and Memo fall
// through to TEXT.
QString columnType(FieldType type)
{
    switch (type) {
    case FieldType::AutoInc:
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Boolean:
        return QStringLiteral("INTEGER");
    case FieldType::Float:
        return QStringLiteral("REAL");
    case FieldType::Graphic:
        return QStringLiteral("BLOB");
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Date:
    case FieldType::Time:
        break;
    }
    return QStringLiteral("TEXT");
}

// The savepoint makes the table and its indexes one unit. It nests inside create()'s BEGIN, or
// starts its own transaction on a connection without one. Creation stops at the first failing
// statement.
std::optional<QString> createTable(sqlite3 *db, const TableDef &table)
{
    if (auto error = exec(db, QStringLiteral("SAVEPOINT create_table")))
        return error;
    std::optional<QString> error = exec(db, createTableSql(table));
    for (const IndexDef &index : table.indexes) {
        if (error)
            break;
        if (!isRowidIndex(table, index))
            error = exec(db, createIndexSql(table, index));
    }
    if (error) {
        // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE must follow to
        // drop it. Their own errors are ignored so that the first failure is the one reported.
        exec(db, QStringLiteral("ROLLBACK TO create_table"));
        exec(db, QStringLiteral("RELEASE create_table"));
        return msgText(Msg::DatabaseCannotCreateTable).arg(table.name) + QLatin1Char('\n') + *error;
    }
    return exec(db, QStringLiteral("RELEASE create_table"));
}

// An existing path is refused, so the cleanup on failure can only delete a file made here.
std::optional<QString> create(const QString &path)
{
    if (QFileInfo::exists(path))
        return msgText(Msg::DatabaseAlreadyExists).arg(path);
    std::optional<QString> error;
    {
        // The inner block closes the connection before removeDatabaseFiles runs on failure.
        Connection connection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3 *db = connection.handle();
        if (!connection.isOpen()) {
            error = connection.failure(path);
        } else {
            // The application id goes into the header first, so the file is recognised as ours by
            // checkOwner and check. WAL mode is set before BEGIN, because SQLite cannot switch
            // into WAL inside a transaction. All tables are then created in one transaction.
            error = exec(db, QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId));
            if (!error)
                error = exec(db, QStringLiteral("PRAGMA journal_mode = WAL"));
            if (!error)
                error = exec(db, QStringLiteral("BEGIN"));
            for (const TableDef &table : schema::tables()) {
                if (error)
                    break;
                error = createTable(db, table);
            }
            if (!error)
                error = exec(db, QStringLiteral("COMMIT"));
        }
    }
    if (error) {
        removeDatabaseFiles(path);
        return msgText(Msg::DatabaseCannotCreate).arg(path) + QLatin1Char('\n') + *error;
    }
    return std::nullopt;
}

// Checks run in order: missing, folder, then anything that is not a regular file or cannot be
// opened counts as Unreadable. No SQLite connection is made.
CheckResult checkOwner(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return failed(Status::Missing, msgText(Msg::DatabaseFileMissing).arg(path));
    if (info.isDir()) {
        return failed(Status::Folder, msgText(Msg::DatabaseIsFolder).arg(path));
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return failed(Status::Unreadable, msgText(Msg::DatabaseUnreadable).arg(path));
    // The SQLite header: 16 bytes of magic text, the application id at offset 68 (big-endian).
    const QByteArray header = file.read(100);
    // A zero-length file reports NotOurs rather than NotADatabase. A header shorter than 100
    // bytes, or one without the SQLite magic, is NotADatabase.
    if (header.isEmpty())
        return failed(Status::NotOurs, msgText(Msg::DatabaseNotOurs).arg(path));
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return failed(Status::NotADatabase, databaseerror::sentence(databaseerror::Kind::NotADatabase, path));
    // Each byte goes through quint8 first, so a byte above 0x7F is not sign-extended into the
    // upper bits. Bytes 00 00 01 02 at offsets 68 to 71 give 258.
    const auto byte = [&header](int i) { return quint32(quint8(header.at(i))); };
    const quint32 applicationId = byte(68) << 24 | byte(69) << 16 | byte(70) << 8 | byte(71);
    if (applicationId != quint32(ApplicationId))
        return failed(Status::NotOurs, msgText(Msg::DatabaseNotOurs).arg(path));
    // A default CheckResult has status Ok, an empty message and no problems.
    return {};
}

CheckResult checkFile(const QString &path)
{
    // The owner is checked from the header first, so SQLite never opens, and never replays or
    // removes a journal of, a file that is not ours.
    if (CheckResult owner = checkOwner(path); !owner.ok())
        return owner;
    Connection connection(path, SQLITE_OPEN_READONLY);
    if (!connection.isOpen()) {
        return failed(Status::Unreadable, connection.failure(path));
    }
    return check(connection.handle());
}

CheckResult check(sqlite3 *db)
{
    const QString path = QString::fromUtf8(sqlite3_db_filename(db, "main"));
    qint64 applicationId = 0;
    {
        Statement st(db, QStringLiteral("PRAGMA application_id"));
        if (st.next()) {
            applicationId = st.integer(0);
        } else if (st.rc() == SQLITE_NOTADB) {
            return failed(Status::NotADatabase, databaseerror::sentence(databaseerror::Kind::NotADatabase, path));
        } else if (st.rc() != SQLITE_DONE) {
            return failed(Status::Unreadable, databaseerror::lastFailure(db, path));
        }
    }
    if (applicationId != ApplicationId)
        return failed(Status::NotOurs, msgText(Msg::DatabaseNotOurs).arg(path));

    QHash<QString, QString> storedTables;  // lower-case name -> stored name
    {
        Statement st(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (st.next())
            storedTables.insert(st.text(0).toLower(), st.text(0));
        if (st.rc() != SQLITE_DONE)
            return failed(Status::Unreadable, databaseerror::lastFailure(db, path));
    }
    const QHash<QString, StoredIndex> indexes = storedIndexes(db);

    CheckResult result;
    // Tables in the file that the declaration lacks are ignored. A missing declared table marked
    // createdWhenMissing only goes into tablesToCreate and leaves the status Ok.
    for (const TableDef &table : schema::tables()) {
        const auto stored = storedTables.constFind(table.name.toLower());
        if (stored == storedTables.constEnd()) {
            if (table.createdWhenMissing)
                result.tablesToCreate << table.name;
            else
                result.problems.push_back({ProblemKind::MissingTable, table.name, QString(),
                                           QStringLiteral("The table \"%1\" is missing.").arg(table.name)});
            continue;
        }
        checkFields(db, table, *stored, result.problems);
        checkIndexes(db, table, indexes, result.problems);
    }
    // Mismatch is set only when at least one problem was found. The message is a heading line
    // naming the file, then each problem's line in the order found.
    if (!result.problems.empty()) {
        result.status = Status::Mismatch;
        QStringList lines{msgText(Msg::DatabaseDoesNotMatch).arg(path)};
        for (const Problem &problem : result.problems)
            lines << problem.message;
        result.message = lines.join(QLatin1Char('\n'));
    }
    return result;
}

} // namespace databasefile
