/*
 * Saves a chart as a BMP file. write() encodes the picture into memory first and then hands the
 * bytes to SafeFileWriter, so a failed encode never touches the file. save() wraps write() in the
 * user's steps: the export right, a save dialog in the stored export folder, and storing the
 * chosen folder only after a successful write.
 */
#include "chartbitmap.h"

#include "globals.h"
#include "messages.h"
#include "rights.h"
#include "safefilewriter.h"
#include "texthelpers.h"
#include "textslots.h"
#include "userdialogs.h"
#include "userformssettings.h"

#include <qcustomplot.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace chartbitmap {

std::optional<QString> write(QCustomPlot &chart, const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into a memory buffer before any file is opened means a failed encode returns a
    // message while the target file stays as it was.
    if (!chart.toPixmap().toImage().save(&buffer, "BMP"))
        return SafeFileWriter::failureMessage(path, msgText(Msg::ReasonIncomplete));
    SafeFileWriter writer(path);
    if (!SafeFileWriter::writeFile(writer, bytes))
        return writer.failureMessage();
    return std::nullopt;
}

void save(QCustomPlot &chart, const QString &skalaId)
{
    if (!CheckRight(rights::Export))
        return;
    userforms::readExportDir();
    const QString proposal = QDir(globals::ExportDir).filePath(MakeValidFileName(skalaId) + QStringLiteral(".bmp"));
    QString file = UserDialogs::instance().chooseSaveFile(uiText(TextSlot::SaveBitmapTitle), proposal,
                                                          msgText(Msg::BitmapFileFilter));
    if (file.isEmpty())
        return;
    // A name typed without an extension gets .bmp, so "chart" becomes "chart.bmp"; a name with its
    // own extension keeps it.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".bmp");
    if (const auto error = write(chart, file)) {
        showError(*error);
        return;
    }
    // The folder is stored only after a successful write, so a failed or refused save leaves the
    // next proposal in the previous folder.
    globals::ExportDir = QFileInfo(file).absolutePath();
    userforms::writeExportDir();
}

} // namespace chartbitmap
