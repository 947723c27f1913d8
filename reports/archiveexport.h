// The archive's exports of the samples in view (the selection as it stands): a text file of
// ten lines per sample and a spreadsheet of seventeen typed columns. Both read a snapshot of
// the view; the table's cursor does not move.
#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

class Database;
class Table;

namespace archiveexport {

// The text export: for every sample ten lines, each ended by CR LF, UTF-8: number, plan
// name, the plan's text, supplier, department, the plan's step, date, tester, verdict and
// remark. The plan fields come from each sample's own plan. Dates in the locale's short
// format with a four-digit year, numbers with its decimal separator. Nothing (and `error`
// set) when the plans cannot be read from `db`.
std::optional<QByteArray> textLines(const Table &samples, Database &db, const QLocale &locale, QString *error);

// The spreadsheet's columns, in order.
const QStringList &spreadsheetFields();
// Writes the samples in view as sheet "ARCHIV" of a new workbook at `path`: a title row of
// the fields' display labels, then one row per sample; the key is a number, date and time
// are the format's date and time values, the rest text. The error text when it fails.
std::optional<QString> writeSpreadsheet(const Table &samples, const QString &path);

} // namespace archiveexport
