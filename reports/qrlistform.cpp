// The batch list: a snapshot of the sample and its measurements, then the bands.
#include "qrlistform.h"

#include "batchcharts.h"
#include "planrow.h"
#include "plotting.h"
#include "reportchart.h"
#include "table.h"
#include "tdm.h"
#include "texthelpers.h"
#include "textslots.h"

namespace {

using K = Element::Kind;
using batchreport::Suffix;
using reportcommon::textAt;

constexpr double LeftMarginMm = 25.0;
constexpr double RightMarginMm = 25.0;
const QMarginsF Margins(LeftMarginMm, 10.0, RightMarginMm, 10.0);
// The printable width is 50 mm less than the page width, 25 mm each side.
constexpr double WidthMm = PageWidthMm - LeftMarginMm - RightMarginMm;

constexpr double ChartHeightMm = 95.0;
constexpr double NumberLineMm = 7.0;
constexpr double SummaryRowMm = 4.5;

// The detail's fields, in the order of the report rows.
const QStringList RowFields{QStringLiteral("MessungNr"), QStringLiteral("Min"),  QStringLiteral("Mittelwert"),
                            QStringLiteral("Max"),       QStringLiteral("Datum"), QStringLiteral("Zeit"),
                            QStringLiteral("LookUrteil"), QStringLiteral("LookupPruefer")};
// The enumerators are indices into RowFields, ColumnMm and the report rows; all three must keep
// this order.
enum Row { Number, Min, Mean, Max, Date, Time, Verdict, Tester };

// Left edge and width of each detail column, in millimetres.
constexpr std::pair<double, double> ColumnMm[] = {{0, 14},   {14, 22},  {36, 22},  {58, 22},
                                                  {84, 20},  {104, 16}, {120, 20}, {140, 20}};

// The batch view's trend chart, painted from the measurements by the view's own painter.
std::shared_ptr<QCustomPlot> trendChart(const BatchCharts &charts, Table &measurements)
{
    std::shared_ptr<QCustomPlot> chart = reportchart::blank();
    // A local copy of the view's look, so nothing done with it here reaches charts.trend.
    TrendChart::Look look = charts.trend;
    // The chart is painted from the measurement columns that TrendChart::loadFields names, read
    // from the table now.
    TrendChart(*chart, look, TQRListForm::ChartSeries).paint(measurements.columns(TrendChart::loadFields()));
    reportchart::finish(*chart, look.texts.title);
    return chart;
}

} // namespace

TQRListForm::TQRListForm(TDM &dm, const BatchCharts &charts, QObject *parent)
    : QObject(parent)
    , m_dm(dm)
    , m_charts(charts)
{
    setObjectName(QStringLiteral("QRListForm"));
}

const Report &TQRListForm::QuickRep1BeforePrint()
{
    Table &sample = *m_dm.Table1;
    Table &measurements = *m_dm.TStatMat;
    const PlanRow planRow(m_dm, sample);
    const Table &plan = planRow.row();
    // The header uses title field MessprotokollTitel2.
    const HeaderBlock header = batchreport::header(m_dm, m_logo, "MessprotokollTitel2");

    Report r{.name = QStringLiteral("batch-list"), .marginsMm = Margins};
    r.rows = batchreport::measurementRows(measurements, RowFields);

    batchreport::addPageHeader(r, header, WidthMm);

    batchreport::addSampleBlock(r, m_dm, WidthMm);

    Band &title = r.addBand(BandKind::Title, ChartHeightMm + 2);
    // The chart sits 1 mm below the band's top, inside a band 2 mm taller than the chart.
    title.add({.kind = K::Chart, .rectMm = {0, 1, WidthMm, ChartHeightMm}, .chart = trendChart(m_charts, measurements)});

    Band &columns = r.addBand(BandKind::ColumnHeader, NumberLineMm + batchreport::DetailRowMm + 1);
    // The number line holds the heading at the left, the unit caption with the plan's scale in
    // brackets, and SkalaID in 16 pt at the right.
    columns.add(textAt({0, 0, 60, NumberLineMm}, uiText(TextSlot::BatchListHeading), {8, true}));
    columns.add(textAt({60, 0, 50, NumberLineMm},
                       uiText(TextSlot::BatchListUnitCaption) + u' ' + InBrackets(plan.asText(QStringLiteral("LookYScale"))),
                       {8}));
    columns.add(textAt({110, 0, WidthMm - 110, NumberLineMm}, sample.asText(QStringLiteral("SkalaID")), {16, true},
                       Qt::AlignRight | Qt::AlignVCenter));
    const QString captions[] = {measurements.label(QStringLiteral("MessungNr")),
                                measurements.label(QStringLiteral("Min")),
                                measurements.label(QStringLiteral("Mittelwert")),
                                measurements.label(QStringLiteral("Max")),
                                sample.label(QStringLiteral("Datum")),
                                sample.label(QStringLiteral("Zeit")),
                                sample.label(QStringLiteral("Beurteilung")),
                                sample.label(QStringLiteral("LookupPruefer"))};
    std::vector<batchreport::Column> detailColumns;
    for (int i = 0; i < int(std::size(ColumnMm)); ++i) {
        // Only Min, Mittelwert and Max get decimals; they and the number are right-aligned, the
        // rest left-aligned, e.g. i = 0 is right-aligned without decimals and i = 4 (date) is
        // left-aligned.
        const bool number = i >= Min && i <= Max;
        detailColumns.push_back({.caption = captions[i],
                                 .row = i,
                                 .leftMm = ColumnMm[i].first,
                                 .widthMm = ColumnMm[i].second,
                                 .decimals = number ? batchreport::decimalsOf(measurements, RowFields[i]) : std::nullopt,
                                 .align = number || i == Number ? Qt::AlignRight | Qt::AlignVCenter
                                                                : Qt::AlignLeft | Qt::AlignVCenter});
    }
    // The detail joins the bands once the column header is complete (adding a band moves them).
    Band detail{.kind = BandKind::Detail, .heightMm = batchreport::DetailRowMm};
    batchreport::addColumns(columns, NumberLineMm, detail, detailColumns);
    columns.add({.kind = K::Line, .rectMm = {0, columns.heightMm - 0.3, WidthMm, 0}});
    r.bands.push_back(std::move(detail));

    // The count, then one row each of minima, averages and maxima of Min, Mittelwert, Max.
    Band &summary = r.addBand(BandKind::Summary, 4 * SummaryRowMm + 1);
    const ReportFont bold{batchreport::SummaryPoints, true};
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    summary.add({.kind = K::Line, .rectMm = {0, 0.3, WidthMm, 0}});
    // The count sits under the number column in the first summary row.
    summary.add({.kind = K::Summary, .rectMm = {ColumnMm[Number].first, 0.5, ColumnMm[Number].second, SummaryRowMm},
                 .font = bold, .align = right, .column = Number, .aggregate = Aggregate::Count});
    const std::pair<TextSlot, Aggregate> rows[] = {{TextSlot::MinCaption, Aggregate::Min},
                                                   {TextSlot::MeanCaption, Aggregate::Average},
                                                   {TextSlot::MaxCaption, Aggregate::Max}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // The aggregate rows are shifted one row down past the count: y is 5.0, 9.5 and 14.0 mm,
        // inside the 4 * 4.5 + 1 = 19 mm band.
        const double y = 0.5 + double(i + 1) * SummaryRowMm;
        // The row caption spans from the left edge up to the Min column, i.e. the 14 mm number
        // column.
        summary.add(textAt({0, y, ColumnMm[Min].first, SummaryRowMm}, uiText(rows[i].first), {batchreport::SummaryPoints}));
        for (int column : {Min, Mean, Max})
            summary.add({.kind = K::Summary, .rectMm = {ColumnMm[column].first, y, ColumnMm[column].second, SummaryRowMm},
                         .font = bold, .align = right, .column = column, .aggregate = rows[i].second});
    }

    // The footer from addPageFooter gets SkalaID's caption at 32 mm and its value in bold at 54
    // mm.
    Band &footer = batchreport::addPageFooter(r, uiText(TextSlot::PagePrefix), WidthMm);
    footer.add(textAt({32, 1, 22, batchreport::DetailRowMm}, reportcommon::caption(sample.label(QStringLiteral("SkalaID")), Suffix),
                      {reportcommon::LabelPoints}));
    footer.add(textAt({54, 1, 30, batchreport::DetailRowMm}, sample.asText(QStringLiteral("SkalaID")),
                      {reportcommon::LabelPoints, true}));
    // The report is kept in m_report so the returned reference stays valid; the next call replaces
    // it.
    m_report = std::move(r);
    return m_report;
}

bool TQRListForm::run(ReportRun how, QWidget *parent)
{
    // Each run rebuilds the report from the current rows before previewing or printing.
    return batchreport::runReport(QuickRep1BeforePrint(), how, parent);
}
