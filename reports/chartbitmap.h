// Saving a view's chart as a bitmap file: the export right, the save dialog in the last
// export folder with the sample's number as the proposed name, and a file that is either
// written whole or left as it was.
#pragma once

#include <QString>

#include <optional>

class QCustomPlot;

namespace chartbitmap {

// Writes `chart` as it shows now into the BMP file `path`; the user's message when the file
// could not be written (the old file then stays).
std::optional<QString> write(QCustomPlot &chart, const QString &path);
// The save command: after right 11, asks for the file (proposing `skalaId` as a file name in
// the last export folder), writes the chart and keeps the chosen file's folder as the export
// folder. A refused right, a cancelled dialog or a failed write (told to the user) write nothing.
void save(QCustomPlot &chart, const QString &skalaId);

} // namespace chartbitmap
