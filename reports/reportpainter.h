// Paints the pages of a band report on a painter whose device shows a whole A4 page (PDF
// writer, printer, preview, page image): one millimetre scale from the device's resolution,
// texts in Arial at their point sizes, charts through QCustomPlot::toPainter.
#pragma once

#include "reportlayout.h"
#include "reportmodel.h"

#include <QString>

#include <vector>

class QCPPainter;
class QPagedPaintDevice;

class ReportPainter
{
public:
    // Lays `report` out; the report must outlive the painter.
    explicit ReportPainter(const Report &report);

    int pageCount() const { return int(m_pages.size()); }
    // Paints page `index` (0-based) on `painter`; `vector` for PDF and printers (charts keep
    // their lines and texts as vectors), off for page images.
    void paintPage(QCPPainter &painter, int index, bool vector) const;
    // Paints every page on `device`, a new page between two; false when painting cannot
    // start on it (no printer, an unwritable device).
    bool paintAll(QPagedPaintDevice &device) const;

    // The text element `element` prints on a page of number `page`, in row `row`.
    QString textOf(const Element &element, int page, int row) const;

private:
    void paintElement(QCPPainter &painter, const Element &element, const QPointF &originMm, int page, int row,
                      bool vector) const;
    QString summaryText(const Element &element) const;

    const Report &m_report;
    std::vector<ReportPage> m_pages;
};
