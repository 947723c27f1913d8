// The preview of a band report: Qt's print preview (zoom, page navigation, page set-up and
// print with the printer dialog) with two more tool bar commands, "save as PDF" and "save
// page 1 as JPEG". With the PDF folder of the print setting its print command writes the
// job there instead of asking for a printer.
#pragma once

#include "reportmodel.h"
#include "reportpainter.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

class QAction;

class ReportPreview
{
public:
    // `report` must outlive the preview.
    ReportPreview(const Report &report, QWidget *parent);

    // Shows the preview modally; returns when it is closed.
    int exec() { return m_dialog.exec(); }
    QPrintPreviewDialog &dialog() { return m_dialog; }

private:
    void addSaveCommands();
    void printToPdfFolder();
    void savePdf();
    void saveJpeg();
    // The file the user picks, with `suffix` added when the name has none; empty: cancelled.
    QString chooseFile(const QString &title, const QString &filter, const QString &suffix) const;

    const Report &m_report;
    ReportPainter m_painter;
    QPrinter m_printer;
    QPrintPreviewDialog m_dialog;
};
