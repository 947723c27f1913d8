// The archive list: a snapshot of the samples in view, then a page header (framed station
// address, column titles), the detail band and a page footer.
#include "listeall.h"

#include "applicationtitle.h"
#include "messages.h"
#include "reportcommon.h"
#include "reportoutput.h"
#include "table.h"
#include "tdm.h"

namespace {

using K = Element::Kind;
using reportcommon::textAt;

// Left, top, right and bottom page margins in millimetres. ContentWidthMm repeats the left 10 and
// right 20 by hand, so a change to either margin must be made in both places.
const QMarginsF Margins(10.0, 5.0, 20.0, 10.0);  // left, top, right, bottom
constexpr double ContentWidthMm = PageWidthMm - 10.0 - 20.0;

constexpr double AddressPoints = 12.0;
constexpr double TitlePoints = 10.0;
constexpr double DetailPoints = 8.0;
constexpr double AddressLineMm = 5.5;
// The frame holds the four address lines plus 2 mm: 4 × 5.5 + 2 = 24 mm. The column titles start 3
// mm below it at 27 mm, and the header band ends 1.5 mm under the 5.5 mm title row, at 34 mm.
constexpr double AddressFrameMm = 4 * AddressLineMm + 2.0;
constexpr double TitleTopMm = AddressFrameMm + 3.0;
constexpr double TitleHeightMm = 5.5;
constexpr double HeaderHeightMm = TitleTopMm + TitleHeightMm + 1.5;
constexpr double DetailHeightMm = 4.5;
constexpr double FooterHeightMm = 6.0;

// One column of the list: the sample field it prints, where, and its title (the field's
// label, or a fixed text).
struct Column {
    const char *field;
    double leftMm;
    double widthMm;
    std::optional<Msg> title;  // none: the field's label
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};

// Columns sit edge to edge, each left edge being the previous left plus width (0, 38, 88, 120,
// 154), so the last ends at 180 mm. Detail fields take their values by position, so listRows and
// addDetail both rely on this order.
const Column Columns[] = {
    {"SkalaID", 0, 38, std::nullopt, true},
    {"LookMessArt", 38, 50, Msg::ArchiveListPlanTitle},
    {"ChargenNr", 88, 32, std::nullopt},
    {"LookupPruefer", 120, 34, Msg::ArchiveListTesterTitle},
    {"Datum", 154, 26, Msg::ArchiveListDateTitle, false, Qt::AlignRight | Qt::AlignVCenter},
};

QString columnTitle(const Table &samples, const Column &column)
{
    return column.title ? msgText(*column.title) : samples.label(QLatin1String(column.field));
}

// Every row prints as text: dates as the reports print them, the rest as read.
std::vector<QVariantList> listRows(const Table &samples)
{
    // Field indexes are looked up once per list; a field the table lacks gives -1, and that column
    // then gets a null value in every row.
    std::vector<int> indexes;
    for (const Column &column : Columns)
        indexes.push_back(samples.fieldIndex(QLatin1String(column.field)));
    std::vector<QVariantList> rows;
    for (const QVariantList &sample : samples.rows()) {
        QVariantList row;
        for (std::size_t i = 0; i < std::size(Columns); ++i) {
            const QVariant value = indexes[i] < 0 ? QVariant() : sample[indexes[i]];
            // Only the Datum column goes through reportcommon::dateText; every other value is
            // turned into text with QVariant::toString.
            row.append(qstrcmp(Columns[i].field, "Datum") == 0 ? reportcommon::dateText(value) : value.toString());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void addPageHeader(Report &report, const Table &samples, const StationAddress &station)
{
    Band &header = report.addBand(BandKind::PageHeader, HeaderHeightMm);
    header.add({.kind = K::Frame, .rectMm = {0, 0, ContentWidthMm, AddressFrameMm}});
    const std::pair<QString, bool> lines[] = {
        {station.firma1, true}, {station.firma2, false}, {station.strasse, false}, {station.stadt, false}};
    // Address lines start 1 mm inside the frame at y = 1, 6.5, 12 and 17.5, the last ending at 23
    // mm, inside the 24 mm frame; only the first line is bold.
    double y = 1.0;
    for (const auto &[line, bold] : lines) {
        header.add(textAt({2.0, y, ContentWidthMm - 4.0, AddressLineMm}, line, {AddressPoints, bold}));
        y += AddressLineMm;
    }
    for (const Column &column : Columns)
        header.add(textAt({column.leftMm, TitleTopMm, column.widthMm, TitleHeightMm}, columnTitle(samples, column),
                          {TitlePoints, true}, column.align));
}

void addDetail(Report &report)
{
    Band &detail = report.addBand(BandKind::Detail, DetailHeightMm);
    for (std::size_t i = 0; i < std::size(Columns); ++i) {
        const Column &column = Columns[i];
        // The column index ties this field to the entry at the same position in each row built by
        // listRows.
        detail.add({.kind = K::Field,
                    .rectMm = {column.leftMm, 0, column.widthMm, DetailHeightMm},
                    .font = {DetailPoints, column.bold},
                    .align = column.align,
                    .column = int(i)});
    }
}

void addPageFooter(Report &report)
{
    Band &footer = report.addBand(BandKind::PageFooter, FooterHeightMm);
    // The footer splits the content width in two: the page number with its prefix on the left
    // half, the program's protocol footer right-aligned on the right half.
    const double half = ContentWidthMm / 2;
    footer.add({.kind = K::PageNumber,
                .rectMm = {0, 1, half, FooterHeightMm - 1},
                .text = msgText(Msg::ArchiveListPagePrefix),
                .font = {DetailPoints}});
    footer.add(textAt({half, 1, half, FooterHeightMm - 1}, applicationtitle::protocolFooter(), {DetailPoints},
                      Qt::AlignRight | Qt::AlignVCenter));
}

} // namespace

TListeAll::TListeAll(TDM &dm, QObject *parent)
    : QObject(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("ListeAll"));
}

const Report &TListeAll::QuickRepBeforePrint()
{
    const Table &samples = *m_dm.Table1;
    // Assigning a fresh Report drops the bands and rows of any earlier call, so repeated previews
    // never pile up bands; printWhenEmpty false keeps an empty selection from producing a page.
    m_report = Report{.name = QStringLiteral("archive-list"), .marginsMm = Margins, .printWhenEmpty = false};
    m_report.rows = listRows(samples);
    addPageHeader(m_report, samples, reportcommon::stationAddress(*m_dm.TabSetUp));
    addDetail(m_report);
    addPageFooter(m_report);
    return m_report;
}

void TListeAll::preview(QWidget *parent)
{
    reportoutput::preview(QuickRepBeforePrint(), parent);
}
