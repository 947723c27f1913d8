// Writes one table of values as a spreadsheet file (.xlsx): a title row, then one row
// per record; numbers stay numbers, dates (QDate) and times (QTime) become the format's
// date and time values, shown in the program's date format and as hours, minutes and
// seconds; everything else is text. The file is written beside the target and moved over
// it only when complete, so a failure leaves the old file.
#pragma once

#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

class Table;

namespace xlsxexport {

// A worksheet name the format accepts: at most 31 characters, none of []:*?/\ and not
// empty ("Sheet1" then).
QString sheetName(const QString &wanted);
// Why the workbook at `path` could not be written, in the program's words: the system's
// reason when the failed call (`failedErrno`) left one, a full disk when the disk has no
// room left, else that the file could not be written completely.
QString failureReason(const QString &path, int failedErrno);
// Writes `rows` under `titles` into sheet `sheet` of a new workbook at `path`; the error
// text when it fails.
std::optional<QString> write(const QString &path, const QString &sheet, const QStringList &titles,
                             const std::vector<QVariantList> &rows);
// Writes the rows in view of `table`, the columns `fields` under their display labels, as
// write() does; its date and time fields as dates and times.
std::optional<QString> writeTable(const QString &path, const QString &sheet, const Table &table,
                                  const QStringList &fields);
// The spreadsheet's number format of the program's date format ("dd\.mm\.yyyy" in German):
// each separator a literal, so no spreadsheet program puts its own in.
QString dateFormat();

} // namespace xlsxexport
