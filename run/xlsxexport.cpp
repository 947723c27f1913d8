#include "xlsxexport.h"

#include "messages.h"
#include "safefilewriter.h"
#include "shortdate.h"
#include "table.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTime>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>

namespace xlsxexport {

namespace {

constexpr int MaxSheetName = 31;
// Less room than this on the disk after a failed write: the disk is full.
constexpr qint64 NoRoomBytes = 64 * 1024;

// Dates and times are written as the spreadsheet's own date and time values, dates shown
// in the program's date format, times in the built-in "h:mm:ss".
struct CellFormats {
    lxw_format *date = nullptr;
    lxw_format *time = nullptr;
};

constexpr uint8_t BuiltInTime = 21;

CellFormats addCellFormats(lxw_workbook *book)
{
    CellFormats formats{workbook_add_format(book), workbook_add_format(book)};
    format_set_num_format(formats.date, dateFormat().toUtf8().constData());
    format_set_num_format_index(formats.time, BuiltInTime);
    return formats;
}

// A cell of a stored value: dates and times typed, the rest as read.
QVariant typedCell(const FieldInfo &field, const QVariant &value)
{
    if (value.isNull())
        return value;
    switch (field.type) {
    case FieldType::Date: return value.toDate();
    case FieldType::Time: return value.toTime();
    default: return value;
    }
}

// Day 0 of the spreadsheet's dates (serial numbers count days from it).
const QDate SerialDayZero(1899, 12, 30);
constexpr double MsPerDay = 86400000.0;

lxw_error writeCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const QVariant &value, const CellFormats &formats)
{
    if (value.isNull())
        return LXW_NO_ERROR;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return worksheet_write_number(sheet, row, col, value.toDouble(), nullptr);
    case QMetaType::QDate:
        return worksheet_write_number(sheet, row, col, double(SerialDayZero.daysTo(value.toDate())), formats.date);
    case QMetaType::QTime:
        return worksheet_write_number(sheet, row, col, value.toTime().msecsSinceStartOfDay() / MsPerDay, formats.time);
    default:
        return worksheet_write_string(sheet, row, col, value.toString().toUtf8().constData(), nullptr);
    }
}

} // namespace

// The library tells a failed write by its own code and English words, and the errno of the
// failed call may be gone by then.
QString failureReason(const QString &path, int failedErrno)
{
    if (failedErrno != 0) {
        const QString reason = SafeFileWriter::reasonFor(failedErrno, {});
        if (reason != msgText(Msg::ReasonIncomplete))
            return reason;
    }
    if (QStorageInfo(QFileInfo(path).absolutePath()).bytesAvailable() < NoRoomBytes)
        return msgText(Msg::ReasonDiskFull);
    return msgText(Msg::ReasonIncomplete);
}

QString dateFormat()
{
    // Qt's day, month and year letters are the spreadsheet's, months in lower case there.
    QString format;
    for (const QChar c : shortdate::format()) {
        if (c.isLetter())
            format += c.toLower();
        else
            format += u'\\' + QString(c);
    }
    return format;
}

QString sheetName(const QString &wanted)
{
    QString name = wanted;
    for (QChar &c : name) {
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = u'_';
    }
    name = name.left(MaxSheetName);
    // A name may not start or end with an apostrophe.
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    while (name.endsWith(u'\''))
        name.chop(1);
    return name.trimmed().isEmpty() ? QStringLiteral("Sheet1") : name;
}

std::optional<QString> write(const QString &path, const QString &sheet, const QStringList &titles,
                             const std::vector<QVariantList> &rows)
{
    const QString partial = path + QStringLiteral(".part");
    lxw_workbook *book = workbook_new(QFile::encodeName(partial).constData());
    if (!book)
        return SafeFileWriter::failureMessage(path, msgText(Msg::ReasonCannotCreate));
    const CellFormats formats = addCellFormats(book);
    lxw_worksheet *ws = workbook_add_worksheet(book, sheetName(sheet).toUtf8().constData());
    lxw_error error = ws ? LXW_NO_ERROR : LXW_ERROR_INVALID_SHEETNAME_CHARACTER;
    for (int col = 0; ws && error == LXW_NO_ERROR && col < titles.size(); ++col)
        error = worksheet_write_string(ws, 0, lxw_col_t(col), titles[col].toUtf8().constData(), nullptr);
    for (std::size_t r = 0; ws && error == LXW_NO_ERROR && r < rows.size(); ++r) {
        for (int col = 0; error == LXW_NO_ERROR && col < rows[r].size(); ++col)
            error = writeCell(ws, lxw_row_t(r + 1), lxw_col_t(col), rows[r][col], formats);
    }
    errno = 0;
    const lxw_error closed = workbook_close(book);
    const int closeErrno = errno;
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR) {
        QFile::remove(partial);
        return SafeFileWriter::failureMessage(path, failureReason(path, closeErrno));
    }
    // rename() replaces an existing file in one step.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(partial);
        return SafeFileWriter::failureMessage(path, msgText(Msg::ReasonCannotReplace));
    }
    return std::nullopt;
}

std::optional<QString> writeTable(const QString &path, const QString &sheet, const Table &table,
                                  const QStringList &fields)
{
    QStringList titles;
    std::vector<int> indexes;
    for (const QString &field : fields) {
        titles.append(table.label(field));
        indexes.push_back(table.fieldIndex(field));
    }
    std::vector<QVariantList> rows;
    for (const QVariantList &row : table.rows()) {
        QVariantList cells;
        for (int index : indexes)
            cells.append(typedCell(table.fields()[std::size_t(index)], row[index]));
        rows.push_back(std::move(cells));
    }
    return write(path, sheet, titles, rows);
}

} // namespace xlsxexport
