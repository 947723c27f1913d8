// Saves a chart as a bitmap file the user picks: asks the right to export (11), opens the
// save dialog in the last export folder with a proposed name, writes the picture whole or
// not at all, and remembers the chosen file's folder for the next export.
#pragma once

#include <QString>

class QCustomPlot;

class ChartBitmapExport
{
public:
    // Saves `chart` as a BMP file; `baseName` is the proposed name without extension (made
    // file-safe here). False when the right is refused, the dialog is cancelled or the file
    // cannot be written (the user has been told).
    static bool save(QCustomPlot &chart, const QString &baseName);
};
