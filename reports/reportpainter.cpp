/*
 * The constructor splits the report into pages once, and paintAll begins a painter on a paged
 * device and paints the pages in order, asking for a new page before every page after the first.
 * paintPage draws the elements of each placed band, offset by the left margin and the band's top,
 * and then the report's page elements at the page origin. paintElement turns an element's
 * millimetre box into device pixels and draws it by kind. Its texts come from textOf, which
 * formats data cells and asks summaryText for aggregates over all rows.
 */
#include "reportpainter.h"

#include "plotting.h"
#include "reportcommon.h"
#include "shortdate.h"

#include <QFont>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

constexpr double MmPerInch = 25.4;
// Report charts are laid out at screen resolution, so their fonts and lines look as on
// the screen; the painter scales them into the chart's rectangle.
constexpr double ChartPixelsPerMm = 96.0 / MmPerInch;
constexpr double RuleWidthMm = 0.2;
constexpr int SummaryDecimals = 3;

// The family is fixed; only size, weight and slant come from the element.
QFont reportFont(const ReportFont &font)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(font.points);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

// A null value gives an empty text, and paintElement then draws nothing. Strings and byte arrays
// print as stored, so "007" is not read as a number. Other types that convert print as numbers in
// the default locale, either with `decimals` fixed places (2.5 with 2 gives "2.50") or in the
// shortest form that reads back the same.
QString formatValue(const QVariant &value, std::optional<int> decimals)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return reportcommon::dateText(value);
    case QMetaType::QTime:
        return reportcommon::timeText(value);
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value.toString();
    default:
        break;
    }
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber)
        return value.toString();
    const QLocale locale;
    return decimals ? locale.toString(number, 'f', *decimals)
                    : locale.toString(number, 'g', QLocale::FloatingPointShortest);
}

} // namespace

ReportPainter::ReportPainter(const Report &report)
    : m_report(report)
    , m_pages(reportlayout::pages(report))
{}

// Returns false when the painter cannot begin on `device` or the device refuses a new page;
// otherwise it returns the result of ending the painter.
bool ReportPainter::paintAll(QPagedPaintDevice &device) const
{
    QCPPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        paintPage(painter, i, true);
    }
    return painter.end();
}

void ReportPainter::paintPage(QCPPainter &painter, int index, bool vector) const
{
    const ReportPage &page = m_pages[std::size_t(index)];
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PlacedBand &placed : page.bands)
        for (const Element &element : placed.band->elements)
            paintElement(painter, element, {m_report.marginsMm.left(), placed.topMm}, page.number, placed.row, vector);
    // Page elements use page coordinates and are painted after the bands, so they lie on top; row
    // -1 makes any Field among them print nothing.
    for (const Element &element : m_report.pageElements)
        paintElement(painter, element, {0.0, 0.0}, page.number, -1, vector);
    painter.restore();
}

QString ReportPainter::textOf(const Element &element, int page, int row) const
{
    using K = Element::Kind;
    switch (element.kind) {
    case K::Text:
    case K::Memo:
        return element.text;
    case K::Field:
        if (row < 0 || row >= int(m_report.rows.size()) || element.column < 0 ||
            element.column >= int(m_report.rows[std::size_t(row)].size()))
            return {};
        return formatValue(m_report.rows[std::size_t(row)][element.column], element.decimals);
    case K::Summary:
        return summaryText(element);
    // The element's text is the prefix: "Page " on page 3 prints "Page 3".
    case K::PageNumber:
        return element.text + QString::number(page);
    case K::PrintDateTime:
        return shortdate::dateTimeText(m_report.printedAt);
    case K::Image:
    case K::Chart:
    case K::Line:
    case K::Frame:
        break;
    }
    return {};
}

// Count is the number of all rows, whatever they hold. The other aggregates take the non-null,
// numeric, finite cells of the column and skip rows too short for it; with no such cell the text
// is empty. For example, 1, 2 and 4 average 7 / 3, printed as "2.333".
QString ReportPainter::summaryText(const Element &element) const
{
    if (element.aggregate == Aggregate::Count)
        return QString::number(m_report.rows.size());
    std::vector<double> values;
    for (const QVariantList &row : m_report.rows) {
        if (element.column < 0 || element.column >= int(row.size()))
            continue;
        const QVariant &cell = row[element.column];
        bool ok = false;
        const double v = cell.toDouble(&ok);
        if (!cell.isNull() && ok && std::isfinite(v))
            values.push_back(v);
    }
    if (values.empty())
        return {};
    double result = 0.0;
    switch (element.aggregate) {
    case Aggregate::Min:
        result = *std::min_element(values.begin(), values.end());
        break;
    case Aggregate::Max:
        result = *std::max_element(values.begin(), values.end());
        break;
    case Aggregate::Average:
        for (double v : values)
            result += v;
        result /= double(values.size());
        break;
    case Aggregate::Count:
        break;
    }
    return QLocale().toString(result, 'f', SummaryDecimals);
}

void ReportPainter::paintElement(QCPPainter &painter, const Element &element, const QPointF &originMm, int page,
                                 int row, bool vector) const
{
    if (!element.enabled)
        return;
    // Millimetres become pixels by the device's horizontal logical resolution, which is used for
    // both axes: at 1200 dpi one millimetre is about 47.24 pixels.
    const double pxPerMm = painter.device()->logicalDpiX() / MmPerInch;
    const QRectF mm = element.rectMm.translated(originMm);
    const QRectF px(mm.x() * pxPerMm, mm.y() * pxPerMm, mm.width() * pxPerMm, mm.height() * pxPerMm);
    using K = Element::Kind;
    switch (element.kind) {
    case K::Line:
    case K::Frame: {
        painter.setPen(QPen(Qt::black, RuleWidthMm * pxPerMm));
        painter.setBrush(Qt::NoBrush);
        if (element.kind == K::Line)
            painter.drawLine(px.topLeft(), px.bottomRight());
        else
            painter.drawRect(px);
        return;
    }
    case K::Image: {
        if (element.image.isNull())
            return;
        QSizeF size = element.image.size();
        size.scale(px.size(), Qt::KeepAspectRatio);
        // The image keeps its aspect ratio and is centred: a 200 x 100 image in a 50 x 50 box
        // draws 50 x 25, 12.5 pixels down.
        const QRectF target(px.center() - QPointF(size.width() / 2, size.height() / 2), size);
        painter.drawImage(target, element.image);
        return;
    }
    case K::Chart: {
        if (!element.chart)
            return;
        // A 100 x 50 mm box gives about 377.95 x 188.98 logical pixels, rounded to 378 x 189 for
        // toPainter; the scale maps that size onto the box's device pixels.
        const QSizeF logical = mm.size() * ChartPixelsPerMm;
        painter.save();
        painter.translate(px.topLeft());
        painter.scale(px.width() / logical.width(), px.height() / logical.height());
        painter.setClipRect(QRectF(QPointF(0, 0), logical));
        // Vector mode without caching keeps lines and texts as vectors for PDF and printers, and
        // non-cosmetic pens scale with the transform.
        painter.setMode(QCPPainter::pmVectorized, vector);
        painter.setMode(QCPPainter::pmNoCaching, vector);
        painter.setMode(QCPPainter::pmNonCosmetic, true);
        element.chart->toPainter(&painter, int(std::lround(logical.width())), int(std::lround(logical.height())));
        painter.restore();
        return;
    }
    case K::Text:
    case K::Field:
    case K::Summary:
    case K::Memo:
    case K::PageNumber:
    case K::PrintDateTime: {
        const QString text = textOf(element, page, row);
        if (text.isEmpty())
            return;
        painter.setFont(reportFont(element.font));
        painter.setPen(Qt::black);
        // A memo wraps at word boundaries and is clipped to its box; other texts stay on one line
        // and may run past the box.
        if (element.kind == K::Memo) {
            painter.save();
            painter.setClipRect(px);
            painter.drawText(px, int(element.align) | Qt::TextWordWrap, text);
            painter.restore();
        } else {
            painter.drawText(px, int(element.align) | Qt::TextDontClip | Qt::TextSingleLine, text);
        }
        return;
    }
    }
}
