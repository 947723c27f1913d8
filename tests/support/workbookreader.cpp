/*
 * Runs an external Python reader on the file and turns the JSON it prints into sheets of cells and
 * number formats. read() is the only part that touches the file; text(), rowsWithValues() and
 * row() only look at the cells map it filled. Cell names such as "B3" are split by splitCell, and
 * columnNumber turns the column letters into a number.
 */
#include "workbookreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

namespace {

// Splits "AB12" into its column letters and row number.
bool splitCell(const QString &cell, QString *column, int *row)
{
    // Built once and anchored at both ends, so "a1", "$A$1" or "A" do not match.
    static const QRegularExpression pattern(QStringLiteral("^([A-Z]+)([0-9]+)$"));
    const QRegularExpressionMatch match = pattern.match(cell);
    if (!match.hasMatch())
        return false;
    *column = match.captured(1);
    *row = match.captured(2).toInt();
    return true;
}

// Counts in base 26 with no zero digit: "A" gives 1, "Z" gives 26 and "AB" gives 1*26+2 = 28. It
// expects capital letters only, as splitCell ensures.
int columnNumber(const QString &letters)
{
    int number = 0;
    for (const QChar c : letters)
        number = number * 26 + (c.unicode() - 'A' + 1);
    return number;
}

} // namespace

QString WorkbookSheet::text(const QString &cell) const
{
    const QVariant value = cells.value(cell);
    if (!value.isValid())
        return {};
    // read() stores every JSON number as a double. With 'g' and 15 digits trailing zeros are
    // dropped, so 8.0 gives "8" and 0.125 gives "0.125".
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

int WorkbookSheet::rowsWithValues() const
{
    // A set, so several cells in one row count once. Keys that are not cell names are skipped.
    QSet<int> rows;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        QString column;
        int row = 0;
        if (splitCell(it.key(), &column, &row))
            rows.insert(row);
    }
    return int(rows.size());
}

QStringList WorkbookSheet::row(int number) const
{
    // QHash order is not fixed, so a QMap sorts by column number. "B" (2) comes before "AA" (27),
    // which sorting the letters as text would not do. Empty columns leave no gap.
    QMap<int, QString> byColumn;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        QString column;
        int row = 0;
        if (splitCell(it.key(), &column, &row) && row == number)
            byColumn.insert(columnNumber(column), text(it.key()));
    }
    return byColumn.values();
}

Workbook Workbook::read(const QString &path)
{
    Workbook book;
    QProcess reader;
    reader.start(QStringLiteral(VG_SYSTEM_PYTHON), {QStringLiteral(VG_WORKBOOK_READER), path});
    // A run longer than 60 s, a crash or a non-zero exit gives no sheets. The error is the
    // reader's stderr followed by QProcess's error text.
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        book.error = QString::fromUtf8(reader.readAllStandardError()) + reader.errorString();
        return book;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reader.readAllStandardOutput(), &parseError);
    if (document.isNull()) {
        book.error = parseError.errorString();
        return book;
    }
    // A missing "sheets" key gives an empty array, and so no sheets with an empty error.
    for (const QJsonValue sheetValue : document.object().value(QStringLiteral("sheets")).toArray()) {
        const QJsonObject sheet = sheetValue.toObject();
        WorkbookSheet read{.name = sheet.value(QStringLiteral("name")).toString(), .cells = {}, .formats = {}};
        const QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();
        for (auto it = cells.constBegin(); it != cells.constEnd(); ++it)
            read.cells.insert(it.key(), it.value().isDouble() ? QVariant(it.value().toDouble()) : it.value().toVariant());
        const QJsonObject formats = sheet.value(QStringLiteral("formats")).toObject();
        for (auto it = formats.constBegin(); it != formats.constEnd(); ++it)
            read.formats.insert(it.key(), it.value().toString());
        book.sheets.append(read);
    }
    return book;
}
