// vg_makedb: builds the delivered database from the schema declaration and the reviewable
// row files of data/tables. Usage: vg_makedb <output file> <folder of .tsv files>.
// Each <Table>.tsv is UTF-8: a header line of field names, then one row per line, values
// separated by tabs; '#' starts a comment line; an empty value stores NULL; "\t", "\n"
// and "\\" stand for a tab, a line break and a backslash. Any bad value stops the build.
#include "databasefile.h"
#include "schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTextStream>
#include <QTime>

#include <sqlite3.h>

#include <cstdio>
#include <optional>

namespace {

// main prints the message; an empty std::optional<Failure> means success.
struct Failure {
    QString message;
};

QString unescape(const QString &raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        const QChar next = raw.at(++i);
        out += next == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
             : next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                                        : next;
    }
    return out;
}

// Binds one text value of the file as the declared field's type; the error when it does not fit.
std::optional<QString> bindValue(sqlite3_stmt *st, int index, const FieldDef &field, const QString &text)
{
    // NULL is bound before any type check, so an empty cell is never rejected, whatever the
    // field's type or size.
    if (text.isEmpty()) {
        sqlite3_bind_null(st, index);
        return std::nullopt;
    }
    bool ok = true;
    switch (field.type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::Smallint:
    // All integer kinds parse as 64-bit numbers. Smallint must also lie within 16 bits and Boolean
    // must be 0 or 1: "2" fails in a Boolean field, while "-32768" passes in a Smallint.
    case FieldType::Boolean: {
        const qlonglong value = text.toLongLong(&ok);
        if (ok && field.type == FieldType::Smallint)
            ok = value >= -32768 && value <= 32767;
        if (ok && field.type == FieldType::Boolean)
            ok = value == 0 || value == 1;
        if (ok)
            sqlite3_bind_int64(st, index, value);
        break;
    }
    case FieldType::Float: {
        const double value = text.toDouble(&ok);  // C locale: '.' is the decimal point
        if (ok)
            sqlite3_bind_double(st, index, value);
        break;
    }
    // Date and Time are only validated here; below they are bound as the file's own text,
    // unchanged.
    case FieldType::Date:
        ok = QDate::fromString(text, Qt::ISODate).isValid();
        break;
    case FieldType::Time:
        ok = QTime::fromString(text, Qt::ISODate).isValid();
        break;
    case FieldType::String:
        // The size is counted in UTF-16 code units: with size 10, an 11-character value fails.
        ok = text.size() <= field.size;
        break;
    case FieldType::Memo:
        break;
    case FieldType::Graphic:
        ok = false;  // pictures are not part of the delivered rows
        break;
    }
    if (!ok)
        return QStringLiteral("\"%1\" does not fit the field \"%2\"").arg(text, field.name);
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the QByteArray from
    // toUtf8() is a temporary that is gone after this statement.
    if (field.type == FieldType::Date || field.type == FieldType::Time || field.type == FieldType::String
        || field.type == FieldType::Memo) {
        sqlite3_bind_text(st, index, text.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    return std::nullopt;
}

// Loads one row file into its table.
std::optional<Failure> loadTable(sqlite3 *db, const TableDef &table, const QString &path)
{
    QFile file(path);
    // Text mode turns CRLF into line breaks, so files saved with either line end split the same
    // way.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Failure{QStringLiteral("%1: %2").arg(path, file.errorString())};
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);

    std::vector<const FieldDef *> columns;
    sqlite3_stmt *st = nullptr;
    int lineNo = 0;
    std::optional<Failure> failure;
    while (!in.atEnd() && !failure) {
        const QString line = in.readLine();
        ++lineNo;
        // lineNo also counts skipped lines, so messages name the real file line. A line of only
        // tabs, which would be a row of all NULLs, counts as blank and is skipped.
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        const auto where = QStringLiteral("%1:%2: ").arg(path).arg(lineNo);
        // The first line that is neither comment nor blank is the header. Its order sets the
        // column order of the one prepared INSERT, so fields may come in any order, and fields
        // left out are not named in the INSERT.
        if (columns.empty()) {
            QStringList names, marks;
            for (const QString &name : cells) {
                const int pos = schema::fieldIndex(table, name);
                if (pos < 0) {
                    failure = Failure{where + QStringLiteral("no field \"%1\" in table \"%2\"").arg(name, table.name)};
                    break;
                }
                columns.push_back(&table.fields[std::size_t(pos)]);
                names << schema::quoted(name);
                marks << QStringLiteral("?");
            }
            if (failure)
                break;
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(schema::quoted(table.name), names.join(QStringLiteral(", ")),
                                         marks.join(QStringLiteral(", ")));
            if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
                failure = Failure{where + QString::fromUtf8(sqlite3_errmsg(db))};
            continue;
        }
        // Each row must have exactly as many cells as the header: a trailing tab adds one cell,
        // and the build stops.
        if (std::size_t(cells.size()) != columns.size()) {
            failure = Failure{where + QStringLiteral("%1 values for %2 fields").arg(cells.size()).arg(columns.size())};
            break;
        }
        // Reset lets the one statement run again; every column is bound anew for each row, so no
        // value carries over.
        sqlite3_reset(st);
        for (std::size_t i = 0; i < columns.size() && !failure; ++i) {
            if (auto error = bindValue(st, int(i) + 1, *columns[i], unescape(cells.at(qsizetype(i)))))
                failure = Failure{where + *error};
        }
        if (!failure && sqlite3_step(st) != SQLITE_DONE)
            failure = Failure{where + QString::fromUtf8(sqlite3_errmsg(db))};
    }
    // st is still null when no header was read or the prepare failed; finalising a null statement
    // does nothing.
    sqlite3_finalize(st);
    return failure;
}

// Creates `output` from the declaration and loads every row file of `rowsDir`.
std::optional<Failure> build(const QString &output, const QString &rowsDir)
{
    if (auto error = databasefile::create(output))
        return Failure{*error};
    sqlite3 *db = nullptr;
    std::optional<Failure> failure;
    if (sqlite3_open_v2(QFile::encodeName(output).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        failure = Failure{QString::fromUtf8(sqlite3_errmsg(db))};
    // All tables load in one transaction, which COMMIT writes at once.
    if (!failure)
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);

    QSet<QString> known;
    // Tables load in schema order, and a table without its .tsv file stays empty; known collects
    // the file names the schema expects.
    for (const TableDef &table : schema::tables()) {
        known << table.name + QStringLiteral(".tsv");
        const QString path = QDir(rowsDir).filePath(table.name + QStringLiteral(".tsv"));
        if (!failure && QFile::exists(path))
            failure = loadTable(db, table, path);
    }
    // A .tsv that names no table stops the build, so a misspelled file name does not quietly drop
    // its rows. The comparison is case-sensitive.
    for (const QString &name : QDir(rowsDir).entryList({QStringLiteral("*.tsv")}, QDir::Files)) {
        if (!failure && !known.contains(name))
            failure = Failure{QStringLiteral("%1: no table of that name").arg(QDir(rowsDir).filePath(name))};
    }
    if (!failure && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        failure = Failure{QString::fromUtf8(sqlite3_errmsg(db))};
    // The connection is closed on failure too; main then removes the partial file.
    sqlite3_close_v2(db);
    return failure;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The list includes the program's own name, so 3 means two arguments.
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vg_makedb <output file> <folder of .tsv files>\n");
        return 2;
    }
    const QString output = args.at(1);
    // Built beside the target and renamed at the end, so a failed build leaves no file.
    const QString partial = output + QStringLiteral(".part");
    // Leftovers of an earlier run (the file and its -wal and -shm companions) are removed, so the
    // build starts from nothing.
    for (const QString &path : {partial, partial + QStringLiteral("-wal"), partial + QStringLiteral("-shm")})
        QFile::remove(path);
    auto failure = build(partial, args.at(2));
    if (!failure) {
        // QFile::rename does not replace an existing file, so the old output is removed first.
        QFile::remove(output);
        if (!QFile::rename(partial, output))
            failure = Failure{QStringLiteral("cannot write %1").arg(output)};
    }
    if (failure) {
        QFile::remove(partial);
        std::fprintf(stderr, "vg_makedb: %s\n", qPrintable(failure->message));
        return 1;
    }
    return 0;
}
