// Reads a workbook (.xlsx) back the way a user's spreadsheet program does, through a real
// spreadsheet reader (openpyxl), so that a test sees the sheets, cells and values a user
// would see, not the bytes of the container.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

struct WorkbookSheet {
    QString name;
    QHash<QString, QVariant> cells;   // "B3" -> number (double) or text; empty cells absent
    QHash<QString, QString> formats;  // "B3" -> number format, of cells not in "General"

    // The cell's value as shown: a number in its shortest form ("0.125", "8"), or the text;
    // empty for an empty cell.
    QString text(const QString &cell) const;
    // Rows that hold at least one value.
    int rowsWithValues() const;
    // The values of one row, in column order.
    QStringList row(int number) const;
};

struct Workbook {
    QList<WorkbookSheet> sheets;
    QString error;   // why the file could not be read; empty when it was

    // Reads `path`; a file that is no readable workbook gives no sheets and the error.
    static Workbook read(const QString &path);
};
