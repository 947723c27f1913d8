/*
 * Saves a chart as a BMP file after the export right and a save dialog, writes it through
 * SafeFileWriter and reports success as a bool.
 */
#include "chartbitmapexport.h"

#include "globals.h"
#include "plotting.h"
#include "rights.h"
#include "safefilewriter.h"
#include "texthelpers.h"
#include "textslots.h"
#include "userdialogs.h"
#include "userformssettings.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

bool ChartBitmapExport::save(QCustomPlot &chart, const QString &baseName)
{
    if (!CheckRight(rights::Export))
        return false;
    userforms::readExportDir();
    const QString proposal = QDir(globals::ExportDir).filePath(MakeValidFileName(baseName) + QStringLiteral(".bmp"));
    QString file = UserDialogs::instance().chooseSaveFile(uiText(TextSlot::SaveBitmapTitle), proposal,
                                                          QStringLiteral("Bitmap (*.bmp)"));
    if (file.isEmpty())
        return false;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".bmp");
    // The chosen folder is stored before the picture is written, so it becomes the next proposal
    // even when the write below fails.
    globals::ExportDir = QFileInfo(file).absolutePath();
    userforms::writeExportDir();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    chart.toPixmap().save(&buffer, "BMP");
    SafeFileWriter writer(file);
    // The bytes go to SafeFileWriter as one block; a failure is shown to the user here, and the
    // caller only sees false.
    if (!SafeFileWriter::writeFile(writer, bytes)) {
        showError(writer.failureMessage());
        return false;
    }
    return true;
}
