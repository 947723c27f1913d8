// The histogram report: a snapshot of the sample, its measurements, StatAll and the plan's
// result switches, then the bands.
#include "qrhistogram.h"

#include "batchcharts.h"
#include "histogramchart.h"
#include "messages.h"
#include "planoptions.h"
#include "planrow.h"
#include "plansnapshot.h"
#include "plotting.h"
#include "reportchart.h"
#include "table.h"
#include "tdm.h"
#include "textslots.h"

#include <QLocale>

namespace {

using K = Element::Kind;
using O = PlanOptions::Option;
using batchreport::Suffix;
using reportcommon::textAt;

constexpr double LeftMarginMm = 10.0;
constexpr double RightMarginMm = 20.0;
const QMarginsF Margins(LeftMarginMm, 10.0, RightMarginMm, 10.0);
// The printable width is the page width less the 10 mm left and 20 mm right margins; every band
// below is laid out inside it, and the chart takes whatever is left of it to the right of
// ChartLeftMm.
constexpr double WidthMm = PageWidthMm - LeftMarginMm - RightMarginMm;

constexpr double CommentLineMm = 3.5;
// The panel's rows split into a 26 mm caption, a 24 mm value, a 1 mm gap and 11 mm for the unit or
// percent sign (62 - 26 - 24 - 1); the chart starts 2 mm to the right of the panel.
constexpr double PanelWidthMm = 62.0;
constexpr double PanelCaptionMm = 26.0;
constexpr double PanelValueMm = 24.0;
constexpr double ChartLeftMm = 64.0;
constexpr double ChartHeightMm = 75.0;
constexpr double NumberLineMm = 6.0;
constexpr double SummaryRowMm = 4.5;

// The detail's fields, in the order of the report rows: the number, the seven results,
// date, time, verdict and tester.
const QStringList RowFields{QStringLiteral("MessungNr"), QStringLiteral("Max"),        QStringLiteral("Mittelwert"),
                            QStringLiteral("Min"),       QStringLiteral("Ein"),        QStringLiteral("Einx"),
                            QStringLiteral("Aus"),       QStringLiteral("Ausx"),       QStringLiteral("Datum"),
                            QStringLiteral("Zeit"),      QStringLiteral("LookUrteil"), QStringLiteral("LookupPruefer")};
// Result i of ResultColumns sits in report row FirstResult + i, so the seven results fill rows 1
// to 7 of RowFields and row 8 ("Datum") is the first tail column.
constexpr int FirstResult = 1;
constexpr int FirstAfterResults = 8;

// A result column: the plan switch that prints it and the plan field of its caption.
struct ResultColumn {
    O option;
    const char *caption;
};
// Index i here must match RowFields[FirstResult + i] (Max, Mittelwert, Min, Ein, Einx, Aus, Ausx);
// reordering one list without the other puts a switch or caption on the wrong column.
constexpr ResultColumn ResultColumns[] = {{O::CheckMAX, "LabMax"},   {O::CheckMid, "LabMid"},  {O::CheckMin, "LabMin"},
                                          {O::CheckEinY, "LabEinY"}, {O::CheckEinX, "LabEinX"}, {O::CheckAusY, "LabAusY"},
                                          {O::CheckAusX, "LabAusX"}};

// The number column and the seven result columns take 14 + 7 * 14 = 112 mm, so the tail columns
// start at 114 mm and leave a 2 mm gap.
constexpr double NumberColumnMm = 14.0;
constexpr double ResultColumnMm = 14.0;
// Left edge and width of the four columns after the results.
constexpr std::pair<double, double> TailColumnsMm[] = {{114, 18}, {132, 14}, {146, 17}, {163, 17}};

// The statistics panel's figures: StatAll field, caption and what follows the value.
struct Figure {
    const char *field;
    TextSlot caption;
    bool percent = false;
};
// Twelve figures, one panel row each; those marked percent get a "%" after the value.
constexpr Figure Figures[] = {
    {"Anzahl", TextSlot::PointCountCaption},        {"Min", TextSlot::MinCaption},
    {"Max", TextSlot::StatisticsMaxCaption},         {"Gut", TextSlot::GoodShareCaption, true},
    {"Schlecht", TextSlot::BadShareCaption, true},   {"Range", TextSlot::RangeCaption},
    {"Mittelwert", TextSlot::MeanCaption},           {"StAbweichung", TextSlot::DeviationCaption},
    {"Varianz", TextSlot::VarianceCaption},          {"VarKoef", TextSlot::VariationCoefficientCaption},
    {"CPK", TextSlot::CpkCaption},                   {"CM", TextSlot::CmCaption},
};

// When the table is not open, the value is an empty string instead of going to
// reportcommon::shown, so the panel prints blanks.
QString shown(const Table &table, const char *field)
{
    return table.isOpen() ? reportcommon::shown(table, field) : QString();
}

// Formats in the current locale with the fewest digits that still read back as the same double, so
// 0.1 prints as "0.1" and not with padded zeros.
QString shortest(double value)
{
    return QLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

// The batch view's histogram, painted from its statistics pass by the view's own painter; the
// chart keeps its margins, so the limits' names stay off it.
std::shared_ptr<QCustomPlot> histogramChart(const BatchCharts &charts)
{
    // The histogram is drawn only when the view's statistics pass ran, but the frame and grid are
    // set either way, so a pass that did not run still gives a framed, empty chart.
    std::shared_ptr<QCustomPlot> chart = reportchart::blank();
    if (charts.pass.ran)
        HistogramChart::MakeGrafMem(*chart, charts.pass, HistogramChart::LimitNames::LeftOut);
    HistogramChart::setFrame(*chart, charts.histogramGrid);
    reportchart::finish(*chart);
    return chart;
}

// The statistics panel at the left of the title band, with the plan's active limits (blank
// when the plan checks no window); returns its height.
double addPanel(Band &band, TDM &dm, const Table &plan, const std::optional<ActiveLimits> &active,
                const QString &heading)
{
    // The figures are read from TStatAll as it stands; nothing here computes statistics.
    Table &statistics = *dm.TStatAll;
    const double pitch = reportcommon::RowPitchMm;
    // The heading frame is one row pitch plus 1 mm tall, so the first limit row starts 1 mm below
    // it.
    band.add({.kind = K::Frame, .rectMm = {0, 0, PanelWidthMm, pitch + 1}});
    band.add(textAt({1, 0.5, PanelWidthMm - 2, pitch}, heading, {8, true}, Qt::AlignCenter));
    double y = pitch + 2;
    const QString unit = plan.asText(QStringLiteral("LookYScale"));
    // Lower limit first, then upper; without active limits the captions and unit still print and
    // only the values stay blank.
    const std::pair<const char *, std::optional<double>> limits[] = {
        {"UTolA", active ? std::optional(active->lower) : std::nullopt},
        {"OTolA", active ? std::optional(active->upper) : std::nullopt}};
    for (const auto &[field, value] : limits) {
        band.add(textAt({0, y, PanelCaptionMm, pitch}, reportcommon::caption(plan.label(QLatin1String(field)), Suffix),
                        {reportcommon::LabelPoints}));
        band.add(textAt({PanelCaptionMm, y, PanelValueMm, pitch}, value ? shortest(*value) : QString(), {8},
                        Qt::AlignRight | Qt::AlignVCenter));
        band.add(textAt({PanelCaptionMm + PanelValueMm + 1, y, PanelWidthMm - PanelCaptionMm - PanelValueMm - 1, pitch},
                        unit, {reportcommon::LabelPoints}));
        y += pitch;
    }
    y += 1;
    for (const Figure &f : Figures) {
        band.add(textAt({0, y, PanelCaptionMm, pitch}, uiText(f.caption), {reportcommon::LabelPoints}));
        band.add(textAt({PanelCaptionMm, y, PanelValueMm, pitch}, shown(statistics, f.field), {8, true},
                        Qt::AlignRight | Qt::AlignVCenter));
        if (f.percent)
            band.add(textAt({PanelCaptionMm + PanelValueMm + 1, y, 5, pitch}, QStringLiteral("%"),
                            {reportcommon::LabelPoints}));
        y += pitch;
    }
    // The panel's bottom in mm: the heading, two limit rows, a 1 mm gap and twelve figures give 15
    // * pitch + 3.
    return y;
}

} // namespace

// Only the references are kept; the report is built on each call of QuickRep1BeforePrint.
TQRHistogram::TQRHistogram(TDM &dm, const BatchCharts &charts, QObject *parent)
    : QObject(parent)
    , m_dm(dm)
    , m_charts(charts)
{
    setObjectName(QStringLiteral("QRHistogram"));
}

const Report &TQRHistogram::QuickRep1BeforePrint()
{
    Table &sample = *m_dm.Table1;
    Table &measurements = *m_dm.TStatMat;
    // plan is a reference into planRow, so it is valid only while planRow lives in this function.
    const PlanRow planRow(m_dm, sample);
    const Table &plan = planRow.row();
    const HeaderBlock header = batchreport::header(m_dm, m_logo, "MessprotokollTitel");
    PlanOptions options;
    // KurveNach holds the plan's switches; options.checked decides below which result columns and
    // summary cells print.
    options.load(plan.asText(QStringLiteral("KurveNach")));

    Report r{.name = QStringLiteral("histogram"), .marginsMm = Margins};
    // The rows are a snapshot in RowFields order; each column's and summary's row or column index
    // is a position in this list.
    r.rows = batchreport::measurementRows(measurements, RowFields);

    batchreport::addPageHeader(r, header, WidthMm);

    batchreport::addSampleBlock(r, m_dm, WidthMm);

    // The comment prints as one block, and only when there is one.
    const QString comment = sample.asText(QStringLiteral("Komentar"));
    // One CommentLineMm per text line plus 1 mm: a comment with two line breaks has three lines,
    // so 3 * 3.5 + 1 = 11.5 mm.
    const double commentHeight = double(comment.count(u'\n') + 1) * CommentLineMm + 1;
    Band &commentBand = r.addBand(BandKind::Child, commentHeight);
    // The band is always added but only enabled for text that is not blank once trimmed, so a
    // comment of only spaces or line breaks does not print.
    commentBand.enabled = !comment.trimmed().isEmpty();
    commentBand.add({.kind = K::Memo,
                     .rectMm = {0, 0, WidthMm, commentHeight},
                     .text = comment,
                     .font = {reportcommon::LabelPoints + 1},
                     .align = Qt::AlignLeft | Qt::AlignTop});

    // Height 0 for now; it is set once the panel's height is known.
    Band &title = r.addBand(BandKind::Title, 0);
    // With no active limits the panel gets std::nullopt and prints the limit values blank.
    const double panel = addPanel(title, m_dm, plan, activeLimitsOf(plan, options), m_charts.histogramCaption);
    title.add({.kind = K::Chart,
               .rectMm = {ChartLeftMm, 0, WidthMm - ChartLeftMm, ChartHeightMm},
               .chart = histogramChart(m_charts)});
    // The title band takes the taller of the panel and the 75 mm chart, plus 2 mm.
    title.heightMm = std::max(panel, ChartHeightMm) + 2;

    Band &columns = r.addBand(BandKind::ColumnHeader, NumberLineMm + batchreport::DetailRowMm + 1);
    // SkalaID prints right-aligned in the last 60 mm of the number line above the captions.
    columns.add(textAt({WidthMm - 60, 0, 60, NumberLineMm}, sample.asText(QStringLiteral("SkalaID")),
                       {reportcommon::NumberPoints, true}, Qt::AlignRight | Qt::AlignVCenter));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    std::vector<batchreport::Column> detailColumns{
        {.caption = measurements.label(QStringLiteral("MessungNr")), .row = 0, .leftMm = 0, .widthMm = NumberColumnMm,
         .align = right}};
    // Each result's switch is kept, indexed like ResultColumns, so the summary disables the same
    // columns as the detail.
    std::vector<bool> resultOn;
    for (int i = 0; i < int(std::size(ResultColumns)); ++i) {
        const ResultColumn &c = ResultColumns[i];
        const int row = FirstResult + i;
        resultOn.push_back(options.checked(c.option));
        // The caption is the text stored in the plan field (LabMax and so on), while the decimals
        // follow the matching measurement field.
        detailColumns.push_back({.caption = plan.asText(QLatin1String(c.caption)),
                                 .row = row,
                                 .leftMm = NumberColumnMm + i * ResultColumnMm,
                                 .widthMm = ResultColumnMm,
                                 .decimals = batchreport::decimalsOf(measurements, RowFields[row]),
                                 .enabled = resultOn.back(),
                                 .align = right});
    }
    // Captions come from the sample table's labels, "Beurteilung" standing over the LookUrteil
    // column.
    const QString tailCaptions[] = {sample.label(QStringLiteral("Datum")), sample.label(QStringLiteral("Zeit")),
                                    sample.label(QStringLiteral("Beurteilung")),
                                    sample.label(QStringLiteral("LookupPruefer"))};
    for (int i = 0; i < int(std::size(TailColumnsMm)); ++i)
        detailColumns.push_back({.caption = tailCaptions[i],
                                 .row = FirstAfterResults + i,
                                 .leftMm = TailColumnsMm[i].first,
                                 .widthMm = TailColumnsMm[i].second});
    // The detail joins the bands once the column header is complete (adding a band moves them).
    Band detail{.kind = BandKind::Detail, .heightMm = batchreport::DetailRowMm};
    batchreport::addColumns(columns, NumberLineMm, detail, detailColumns);
    // A rule 0.3 mm above the bottom of the column header, under the captions.
    columns.add({.kind = K::Line, .rectMm = {0, columns.heightMm - 0.3, WidthMm, 0}});
    r.bands.push_back(std::move(detail));

    // Three summary rows of 4.5 mm plus 1 mm.
    Band &summary = r.addBand(BandKind::Summary, 3 * SummaryRowMm + 1);
    summary.add({.kind = K::Line, .rectMm = {0, 0.3, WidthMm, 0}});
    const std::pair<TextSlot, Aggregate> rows[] = {{TextSlot::MinCaption, Aggregate::Min},
                                                   {TextSlot::MeanCaption, Aggregate::Average},
                                                   {TextSlot::MaxCaption, Aggregate::Max}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Rows start 0.5 mm below the rule: y is 0.5, 5.0 and 9.5 mm.
        const double y = 0.5 + double(i) * SummaryRowMm;
        summary.add(textAt({0, y, NumberColumnMm, SummaryRowMm}, uiText(rows[i].first), {reportcommon::LabelPoints}));
        for (int c = 0; c < int(std::size(ResultColumns)); ++c)
            summary.add({.kind = K::Summary,
                         .rectMm = {NumberColumnMm + c * ResultColumnMm, y, ResultColumnMm, SummaryRowMm},
                         .font = {batchreport::SummaryPoints, true},
                         .align = right,
                         .enabled = resultOn[std::size_t(c)],
                         .column = FirstResult + c,
                         .aggregate = rows[i].second});
    }

    batchreport::addPageFooter(r, msgText(Msg::ReportPagePrefix), WidthMm);
    // The report is kept in m_report so the returned reference stays valid; the next call replaces
    // it.
    m_report = std::move(r);
    return m_report;
}

bool TQRHistogram::run(ReportRun how, QWidget *parent)
{
    // Each run rebuilds the report from the current rows before previewing or printing.
    return batchreport::runReport(QuickRep1BeforePrint(), how, parent);
}
