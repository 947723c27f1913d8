// The spreadsheet export of one measurement's points: an .xlsx file with the sheet
// "KraftWeg", a title row, then one row per point in point-number order.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class Database;

class PointsWorkbook
{
public:
    // The exported point fields, in the order of their columns.
    static QStringList fields();
    // Writes the points of measurement `statMatLnr` to `path`, titled by `titles` (one per
    // field; a missing title falls back to the field name). The file is written beside the
    // target and replaces it only when complete. Empty on success, else why it failed.
    static QString write(Database &db, qint64 statMatLnr, const QStringList &titles, const QString &path);
};
