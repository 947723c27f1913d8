// libxlsxwriter reports file errors only when the workbook is closed; the close is
// therefore the commit point, and the finished file is renamed over the target.
#include "pointsworkbook.h"

#include "curvestore.h"
#include "database.h"
#include "messages.h"
#include "safefilewriter.h"
#include "xlsxexport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>

namespace {

// Null values leave the cell empty; a value QVariant can convert to double is written as a number
// and anything else as UTF-8 text, so the text "12.5" lands as the number 12.5.
void writePointCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const QVariant &value)
{
    if (value.isNull())
        return;
    bool number = false;
    const double asNumber = value.toDouble(&number);
    if (number)
        worksheet_write_number(sheet, row, col, asNumber, nullptr);
    else
        worksheet_write_string(sheet, row, col, value.toString().toUtf8().constData(), nullptr);
}

} // namespace

QStringList PointsWorkbook::fields()
{
    return {QStringLiteral("MainID"), QStringLiteral("LnrStatMat"), QStringLiteral("LaufendeNr"),
            QStringLiteral("Tiefe"),  QStringLiteral("Haerte"),     QStringLiteral("Tiefe2"),
            QStringLiteral("Haerte2")};
}

QString PointsWorkbook::write(Database &db, qint64 statMatLnr, const QStringList &titles, const QString &path)
{
    const QStringList columns = fields();
    // All points are read before any file is made, so a failing query leaves the target untouched
    // and returns the database's message.
    const QueryResult points = curvestore::readFields(db, statMatLnr, columns);
    if (!points.ok)
        return db.lastError();

    // The part file lies in the target's folder so the final rename stays in one file system;
    // while auto-removal is on, every early return deletes it.
    QTemporaryFile part(QFileInfo(path).absolutePath() + QStringLiteral("/.XXXXXX.xlsx"));
    if (!part.open())
        return SafeFileWriter::failureMessage(path, SafeFileWriter::reasonFor(errno, part.errorString()));
    // Only the name is kept; the workbook writes to that name itself.
    part.close();
    lxw_workbook *book = workbook_new(QFile::encodeName(part.fileName()).constData());
    if (book == nullptr)
        return SafeFileWriter::failureMessage(path, msgText(Msg::ReasonCannotCreate));
    lxw_worksheet *sheet = workbook_add_worksheet(book, "KraftWeg");
    for (int col = 0; col < columns.size(); ++col) {
        const QString title = titles.value(col);
        // A title missing from `titles`, or empty, falls back to the field name; row 0 holds the
        // titles, so point i goes to row i + 1.
        writePointCell(sheet, 0, lxw_col_t(col), title.isEmpty() ? columns.at(col) : title);
    }
    for (std::size_t row = 0; row < points.rows.size(); ++row) {
        for (int col = 0; col < columns.size(); ++col)
            writePointCell(sheet, lxw_row_t(row + 1), lxw_col_t(col), points.rows[row].value(col));
    }
    // Cleared so that the reason read after the close reflects only that call.
    errno = 0;
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        return SafeFileWriter::failureMessage(path, xlsxexport::failureReason(path, errno));
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return SafeFileWriter::failureMessage(path, msgText(Msg::ReasonCannotReplace));
    part.setAutoRemove(false);
    return {};
}
