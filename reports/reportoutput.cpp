/*
 * Takes a Report to its outputs through ReportPainter: the page count, PDF bytes rendered into a
 * memory buffer, a raster image of one page, files, the printer and the modal preview. Each entry
 * point builds its own ReportPainter from the report and stops early when there are no pages.
 * Files are encoded fully in memory and only then handed to SafeFileWriter. print checks the print
 * right, then writes to the ini setting's PDF folder when one is set, and otherwise to the default
 * printer.
 */
#include "reportoutput.h"

#include "applicationtitle.h"
#include "globals.h"
#include "inifile.h"
#include "messages.h"
#include "plotting.h"
#include "reportpainter.h"
#include "reportpreview.h"
#include "rights.h"
#include "safefilewriter.h"
#include "userdialogs.h"
#include "userformssettings.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Dots per inch of the PDF device.
constexpr int PdfResolution = 1200;
constexpr double JpegDpi = 150.0;
constexpr int JpegQuality = 100;
// 1 / 0.0254 converts dots per inch to the dots per metre the image stores, so 150 dpi becomes
// 5906.
constexpr double InchPerMetre = 39.37007874;

QPageLayout a4Page()
{
    // The device has no margins of its own, so the whole sheet is paintable and the report's own
    // marginsMm alone set where the bands go.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    SafeFileWriter writer(path);
    if (SafeFileWriter::writeFile(writer, bytes))
        return true;
    showError(writer.failureMessage());
    return false;
}

// A file of the print folder for this run that no earlier job wrote.
QString printFile(const QString &folder, const Report &report)
{
    // The stem is the report's name, or "report" when it has none, followed by the time of the
    // run. Jobs run in the same second then get -2, -3 and so on.
    const QString stem = QDir(folder).filePath((report.name.isEmpty() ? QStringLiteral("report") : report.name) + u'-' +
                                               report.printedAt.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString path = stem + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral("-%1.pdf").arg(n);
    return path;
}

} // namespace

namespace reportoutput {

int prepare(const Report &report)
{
    return ReportPainter(report).pageCount();
}

QByteArray pdf(const Report &report)
{
    const ReportPainter painter(report);
    if (painter.pageCount() == 0)
        return {};
    // The inner block destroys the writer before the buffer's bytes are read.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(a4Page());
        writer.setResolution(PdfResolution);
        writer.setCreator(applicationtitle::get());
        writer.setTitle(report.name);
        // An empty result is what writePdf treats as nothing to write.
        if (!painter.paintAll(writer))
            return {};
    }
    return buffer.data();
}

QImage pageImage(const Report &report, int index, double dpi)
{
    const ReportPainter painter(report);
    if (index < 0 || index >= painter.pageCount())
        return {};
    // At 150 dpi an A4 page becomes 1240 × 1754 pixels (1240.16 and 1753.94 rounded).
    QImage image(qRound(PageWidthMm / 25.4 * dpi), qRound(PageHeightMm / 25.4 * dpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi * InchPerMetre));
    image.setDotsPerMeterY(qRound(dpi * InchPerMetre));
    image.fill(Qt::white);
    QCPPainter qcpPainter(&image);
    painter.paintPage(qcpPainter, index, false);
    return image;
}

bool writePdf(const Report &report, const QString &path)
{
    const QByteArray bytes = pdf(report);
    // Without pages the bytes are empty and nothing is written, and this function shows no message
    // of its own.
    return !bytes.isEmpty() && writeWhole(path, bytes);
}

bool writeJpeg(const Report &report, const QString &path)
{
    const QImage page = pageImage(report, 0, JpegDpi);
    if (page.isNull())
        return false;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The page is encoded in memory, so a failed encode leaves no file behind and is reported with
    // the target path.
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(JpegQuality);
    writer.setProgressiveScanWrite(true);
    if (!writer.write(page)) {
        showError(SafeFileWriter::failureMessage(path, writer.errorString()));
        return false;
    }
    return writeWhole(path, buffer.data());
}

bool print(const Report &report)
{
    if (!CheckRight(rights::Print))
        return false;
    const ReportPainter painter(report);
    if (painter.pageCount() == 0)
        return false;
    // A folder that is set sends the job to a new PDF file there instead of the printer.
    if (const QString folder = pdfPrintFolder(); !folder.isEmpty())
        return writePdf(report, printFile(folder, report));
    if (QPrinterInfo::defaultPrinter().isNull()) {
        showError(msgText(Msg::ReportNoPrinter));
        return false;
    }
    // Full page with an A4 layout and no margins, so the printer's page matches the coordinates
    // used for the PDF.
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(a4Page());
    printer.setDocName(report.name);
    printer.setCopyCount(1);
    if (!painter.paintAll(printer)) {
        showError(msgText(Msg::ReportPrintFailed).arg(printer.printerName()));
        return false;
    }
    return true;
}

void preview(const Report &report, QWidget *parent)
{
    // prepare builds a painter only to count the pages, and the preview is then built from the
    // report itself.
    if (!CheckRight(rights::Print) || prepare(report) == 0)
        return;
    ReportPreview(report, parent).exec();
}

QString pdfPrintFolder()
{
    IniFile ini;
    ini.load(userforms::iniPath());
    const QString folder = ini.readString(QStringLiteral("Print"), QStringLiteral("PdfFolder")).trimmed();
    // A relative folder is resolved against AppDir, and an absolute one stays as it is. Empty is
    // returned unchanged and means the printer.
    return folder.isEmpty() ? folder : QDir(globals::AppDir).absoluteFilePath(folder);
}

} // namespace reportoutput
