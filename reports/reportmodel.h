// The band-report layer: a printed report described as data. A report is an A4 portrait
// page with margins, a data set of rows, and bands of elements placed in millimetres. Every
// run builds the report anew from a snapshot of what it prints (never from a live cursor),
// then ReportLayout cuts it into pages, ReportPainter paints a page and ReportOutput runs
// it: prepare (page count), PDF, the printer, the preview and a JPEG of page 1.
//
// Bands, top to bottom on each page: the page header with its children, on page 1 the title,
// the column header, as many detail bands (one per row) as fit, after the last row the
// summary, and the page footer at the bottom. A Child band belongs to the band before it
// and prints right below it. Page elements sit on the page itself (page coordinates) and
// print on every page. Band elements are placed relative to the band's top left corner,
// which lies on the left margin. A disabled element does not print and keeps its space; a
// disabled band takes no space.
//
//     using K = Element::Kind;
//     Report r{.name = QStringLiteral("batch-list"), .marginsMm = {25, 10, 25, 10}};
//     r.rows = {{7, 9.8, QStringLiteral("gut")}, {8, 10.6, QStringLiteral("gut")}};
//     r.addBand(BandKind::ColumnHeader, 6).add({.rectMm = {0, 0, 20, 5}, .text = numberCaption,
//                                               .font = {8, false, true}});
//     Band &detail = r.addBand(BandKind::Detail, 4.5);
//     detail.add({.kind = K::Field, .rectMm = {0, 0, 20, 4}, .column = 0});
//     detail.add({.kind = K::Field, .rectMm = {20, 0, 25, 4}, .align = Qt::AlignRight, .column = 1,
//                 .decimals = 3});
//     Band &summary = r.addBand(BandKind::Summary, 5);
//     summary.add({.kind = K::Summary, .rectMm = {0, 0, 20, 4}, .font = {8, true}, .column = 0,
//                  .aggregate = Aggregate::Count});
//     summary.add({.kind = K::Summary, .rectMm = {20, 0, 25, 4}, .font = {8, true}, .column = 1,
//                  .aggregate = Aggregate::Max});
//     Band &footer = r.addBand(BandKind::PageFooter, 5);
//     footer.add({.kind = K::PageNumber, .rectMm = {0, 0, 30, 4}, .text = pagePrefix});
//     footer.add({.rectMm = {60, 0, 100, 4}, .text = applicationtitle::protocolFooter(), .align = Qt::AlignRight});
//     ReportOutput::preview(r, parentWindow);
//
// A chart element holds a report chart (ReportChart::copyOf the on-screen chart) and draws
// it with QCustomPlot::toPainter, so its curves and texts stay vectors in the PDF.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class QCustomPlot;

enum class BandKind { PageHeader, Child, Title, ColumnHeader, Detail, Summary, PageFooter };

// Summaries over one column of the rows; numbers print with "0.000", counts without decimals.
enum class Aggregate { Count, Min, Average, Max };

// Every report text is Arial (Liberation Sans on Linux, the same metrics) at these points.
struct ReportFont {
    double points = 7.0;
    bool bold = false;
    bool italic = false;
};

struct Element {
    enum class Kind {
        Text,           // `text`
        Field,          // the printed row's `column`, `decimals` fixed decimals when a number
        Summary,        // `aggregate` over `column` of every row
        Memo,           // `text`, wrapped within the rectangle
        Image,          // `image`, scaled into the rectangle keeping its proportions
        Chart,          // `chart`, drawn into the rectangle
        Line,           // from the rectangle's top left to its bottom right corner
        Frame,          // the rectangle's outline
        PageNumber,     // `text` (the prefix) followed by the page number
        PrintDateTime,  // the date and time of the run (Report::printedAt)
    };

    Kind kind = Kind::Text;
    QRectF rectMm;
    QString text;
    ReportFont font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool enabled = true;
    int column = -1;
    std::optional<int> decimals;  // fixed decimals of a number field; none = as given
    Aggregate aggregate = Aggregate::Count;
    QImage image;
    std::shared_ptr<QCustomPlot> chart;
};

struct Band {
    BandKind kind = BandKind::Title;
    double heightMm = 0.0;
    bool enabled = true;
    std::vector<Element> elements;

    Element &add(Element element)
    {
        elements.push_back(std::move(element));
        return elements.back();
    }
};

struct Report {
    // Names the output: print jobs and the files of the PDF print setting.
    QString name;
    // left, top, right, bottom
    QMarginsF marginsMm;
    // Off: an empty data set gives no page at all.
    bool printWhenEmpty = true;
    // The rows the detail band repeats (one value per column).
    std::vector<QVariantList> rows;
    // The size of the data set of a report without detail rows (the single protocol's
    // curve points); unset: the number of rows.
    std::optional<qsizetype> records;
    std::vector<Band> bands;
    std::vector<Element> pageElements;
    QDateTime printedAt = QDateTime::currentDateTime();

    Band &addBand(BandKind kind, double heightMm)
    {
        bands.push_back(Band{kind, heightMm, true, {}});
        return bands.back();
    }
    bool dataSetEmpty() const { return records ? *records == 0 : rows.empty(); }
};

// A4 portrait, in millimetres.
inline constexpr double PageWidthMm = 210.0;
inline constexpr double PageHeightMm = 297.0;
