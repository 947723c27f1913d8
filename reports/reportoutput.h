// The runs of a band report: prepare (the page count), a PDF file, the printer, the preview
// and a JPEG of page 1. Preview and print ask right 2 (printing) first. PDF and JPEG files
// are written whole or not at all; a failure is told once, with the file and the reason.
//
// Print setting: userforms.ini, section [Print], key PdfFolder. When it names a folder
// (relative to AppDir or absolute), "print" writes each job as a PDF file there, named
// after the report and the time of the run, instead of sending it to the default printer:
// for stations without a printer. Empty or missing: the default printer, without dialog.
#pragma once

#include "reportmodel.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QWidget;

namespace reportoutput {

// The number of pages `report` makes; 0 when it has none (an empty data set that does
// not print when empty).
int prepare(const Report &report);
// The report as PDF bytes (texts stay text, charts stay vectors); empty without pages.
QByteArray pdf(const Report &report);
// Page `index` (0-based) as a white RGB picture of `dpi` dots per inch.
QImage pageImage(const Report &report, int index, double dpi);
// Writes the PDF to `path`; false (message shown, no file left) when it cannot be written
// or the report has no page.
bool writePdf(const Report &report, const QString &path);
// Writes page 1 as a progressive JPEG of quality 100 to `path`; false like writePdf.
bool writeJpeg(const Report &report, const QString &path);
// Right 2, then every page to the default printer without a dialog, or to a PDF file of
// the print setting's folder. False when refused, without pages or when printing failed
// (message shown).
bool print(const Report &report);
// Right 2, then the modal preview of the report over `parent` (zoom, pages, print, save
// as PDF, save page 1 as JPEG); returns when it is closed. Nothing opens without pages.
void preview(const Report &report, QWidget *parent);
// The folder of the print setting; empty when printing goes to the printer.
QString pdfPrintFolder();

} // namespace reportoutput
