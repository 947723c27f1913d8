// The statistics of a measurement series: the statistics runs of the switched-on results,
// then the bands.
#include "qralllist.h"

#include "messages.h"
#include "planoptions.h"
#include "planrow.h"
#include "table.h"
#include "tdm.h"
#include "texthelpers.h"
#include "textslots.h"

#include <QLocale>

#include <array>
#include <optional>

namespace {

using K = Element::Kind;
using O = PlanOptions::Option;
using batchreport::Suffix;
using reportcommon::textAt;

// WidthMm is the printable width that every band lays out against; the report's margins use the
// same two side values.
constexpr double LeftMarginMm = 25.0;
constexpr double RightMarginMm = 25.0;
const QMarginsF Margins(LeftMarginMm, 10.0, RightMarginMm, 10.0);
constexpr double WidthMm = PageWidthMm - LeftMarginMm - RightMarginMm;

// Positions and widths inside the bands: sample captions at 0 with values from 22, the tolerance
// block from 72, and statistics-table captions 52 wide followed by 36-wide result columns.
constexpr double SampleCaptionMm = 22.0;
constexpr double SampleValueMm = 40.0;
constexpr double ToleranceLeftMm = 72.0;
constexpr double ToleranceCaptionMm = 30.0;
constexpr double LimitMm = 18.0;
constexpr double TableCaptionMm = 52.0;
constexpr double TableColumnMm = 36.0;
constexpr double TableRowMm = 4.2;
constexpr double NumberLineMm = 6.0;

// The detail's fields, in the order of the report rows.
const QStringList RowFields{QStringLiteral("MessungNr"), QStringLiteral("Max"),  QStringLiteral("Mittelwert"),
                            QStringLiteral("Min"),       QStringLiteral("Datum"), QStringLiteral("Zeit"),
                            QStringLiteral("LookUrteil"), QStringLiteral("LookupPruefer")};
// Left edge and width in millimetres of each detail column, one pair per RowFields entry; for
// example, the Mittelwert column starts at 40 and is 26 wide.
constexpr std::pair<double, double> ColumnMm[] = {{0, 14},   {14, 26},  {40, 26},  {66, 22},
                                                  {90, 20},  {110, 15}, {125, 17}, {142, 18}};

// The three parts in the order they are computed: the statistic number, the plan switch,
// the measurement field, the plan's limits, its column in the statistics table and the
// report row, whether its tolerance-row caption has the suffix, and its unit.
enum class Unit { Y, Y2, None };
struct Part {
    int statistic;
    O option;
    const char *field;
    const char *lower;
    const char *upper;
    int tableColumn;  // 0 maximum, 1 mean, 2 minimum
    int row;
    bool suffixed;
    Unit columnUnit;
    bool toleranceUnit;
};
// Listed as maximum, minimum, mean, the order in which the statistics runs happen; tableColumn and
// row rearrange them to maximum, mean, minimum on the page.
constexpr Part Parts[] = {{1, O::CheckMAX, "Max", "MaxL", "MaxU", 0, 1, true, Unit::Y, true},
                          {3, O::CheckMin, "Min", "MinL", "MinU", 2, 3, false, Unit::None, false},
                          {2, O::CheckMid, "Mittelwert", "MidL", "MidU", 1, 2, true, Unit::Y2, false}};

// Rows 2..12 of the statistics table: the caption and the value from a run's figures.
struct StatisticRow {
    QString caption;
    double (*value)(const CapabilityFigures &);
};

// Built on each call because the captions come from uiText in the current language. The last three
// rows derive from the deviation: a mean of 10 and a deviation of 0.5 give 1.5, 8.5 and 11.5.
std::vector<StatisticRow> statisticRows()
{
    const QString deviation = uiText(TextSlot::DeviationCaption);
    const QString mean = uiText(TextSlot::MeanCaption);
    return {
        {uiText(TextSlot::MinCaption), [](const CapabilityFigures &f) { return f.Min; }},
        {mean, [](const CapabilityFigures &f) { return f.Mittelwert; }},
        {uiText(TextSlot::MaxCaption), [](const CapabilityFigures &f) { return f.Max; }},
        {uiText(TextSlot::RangeCaption), [](const CapabilityFigures &f) { return f.Range; }},
        {deviation, [](const CapabilityFigures &f) { return f.StAbweichung; }},
        {uiText(TextSlot::VarianceCaption), [](const CapabilityFigures &f) { return f.Varianz; }},
        {uiText(TextSlot::VariationCoefficientCaption), [](const CapabilityFigures &f) { return f.VarKoef; }},
        {uiText(TextSlot::CpkCaption), [](const CapabilityFigures &f) { return f.CPK; }},
        {QStringLiteral("3s ") + deviation, [](const CapabilityFigures &f) { return 3 * f.StAbweichung; }},
        {mean + QStringLiteral(" -3s"), [](const CapabilityFigures &f) { return f.Mittelwert - 3 * f.StAbweichung; }},
        {mean + QStringLiteral(" +3s"), [](const CapabilityFigures &f) { return f.Mittelwert + 3 * f.StAbweichung; }},
    };
}

using reportcommon::shown;

} // namespace

// m_statistics works on the same TDM, so its runs read the tables this report prints.
TQRAllList::TQRAllList(TDM &dm, QObject *parent)
    : QObject(parent)
    , m_dm(dm)
    , m_statistics(dm)
{
    setObjectName(QStringLiteral("QRAllList"));
}

// Rebuilds the whole report from the current sample, its plan and its measurements, stores it in
// m_report and returns a reference to it; the next call replaces it.
const Report &TQRAllList::QuickRep1BeforePrint()
{
    Table &sample = *m_dm.Table1;
    Table &measurements = *m_dm.TStatMat;
    const PlanRow planRow(m_dm, sample);
    const Table &plan = planRow.row();
    PlanOptions options;
    // The plan's KurveNach options decide which of the three parts are switched on.
    options.load(plan.asText(QStringLiteral("KurveNach")));
    const QString yUnit = InBrackets(plan.asText(QStringLiteral("LookYScale")));
    const QString y2Unit = InBrackets(plan.asText(QStringLiteral("LookY2Scale")));
    // Maps a part's unit choice to the bracketed Y or Y2 scale of the plan, or to no text at all.
    const auto unitText = [&](Unit unit) {
        return unit == Unit::Y ? yUnit : unit == Unit::Y2 ? y2Unit : QString();
    };
    // The tolerance texts and the column captions of the three parts.
    struct Tolerance {
        QString caption, lower, upper, unit;
    };
    std::array<Tolerance, 3> tolerances;
    std::array<QString, 3> columnCaptions;
    for (std::size_t i = 0; i < std::size(Parts); ++i) {
        const Part &p = Parts[i];
        // The measurement table's label for the part's field is the basis of both captions. A
        // column caption is that label plus a space and the unit, or the bare label when the unit
        // text is empty.
        const QString label = measurements.label(QLatin1String(p.field));
        tolerances[i] = {p.suffixed ? reportcommon::caption(label, Suffix) : label, shown(plan, p.lower),
                         shown(plan, p.upper), p.toleranceUnit ? yUnit : QString()};
        const QString unit = unitText(p.columnUnit);
        columnCaptions[i] = unit.isEmpty() ? label : label + u' ' + unit;
    }

    // The statistics runs, in the order maximum, minimum, mean.
    std::array<bool, 3> on{};
    std::array<std::optional<CapabilityFigures>, 3> figures;
    std::optional<double> count;
    for (std::size_t i = 0; i < std::size(Parts); ++i) {
        // A part that is switched off, or whose run did not happen, keeps no figures and later
        // gets empty cells.
        on[i] = options.checked(Parts[i].option);
        if (!on[i])
            continue;
        const StatisticsPass pass = m_statistics.GetStat(Parts[i].statistic);
        if (!pass.ran)
            continue;
        figures[i] = pass.figures;
        // The count comes from the first part in Parts order whose run happened.
        if (!count)
            count = pass.figures.Anzahl;
    }
    // When no run happened, the count falls back to TStatAll's Anzahl if that table is open;
    // otherwise the count line shows only its caption.
    if (!count && m_dm.TStatAll->isOpen())
        count = m_dm.TStatAll->asDouble(QStringLiteral("Anzahl"));

    const HeaderBlock header = batchreport::header(m_dm, m_logo, "MessprotokollTitel2");
    Report r{.name = QStringLiteral("series-statistics"), .marginsMm = Margins};
    r.rows = batchreport::measurementRows(measurements, RowFields);
    const double pitch = reportcommon::RowPitchMm;
    const ReportFont label{reportcommon::LabelPoints};

    // Title: the header block, the sample block (always printed) and the tolerances.
    Band &title = r.addBand(BandKind::Title, 0);
    // top lies 1 mm below the header block. The rule is drawn half a millimetre above it, and both
    // the sample rows and the tolerance heading start at top.
    const double top = reportcommon::addHeaderBlock(title, header, Suffix, WidthMm) + 1;
    title.add({.kind = K::Line, .rectMm = {0, top - 0.5, WidthMm, 0}});
    double y = top;
    for (const CaptionRow &row : batchreport::sampleRows(m_dm)) {
        title.add(textAt({0, y, SampleCaptionMm, pitch}, reportcommon::caption(row.caption, Suffix), label));
        title.add(textAt({SampleCaptionMm, y, SampleValueMm, pitch}, row.value, label));
        y += pitch;
    }
    title.add(textAt({ToleranceLeftMm, top, WidthMm - ToleranceLeftMm, pitch}, msgText(Msg::ReportTolerancesHeading),
                     {reportcommon::LabelPoints, true}));
    // Maximum, mean, minimum (indexes into Parts).
    const std::size_t toleranceOrder[] = {0, 2, 1};
    // The tolerance rows start one pitch below their heading.
    double toleranceY = top + pitch;
    for (std::size_t part : toleranceOrder) {
        const Tolerance &t = tolerances[part];
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        const double lowerLeft = ToleranceLeftMm + ToleranceCaptionMm;
        Element cells[] = {textAt({ToleranceLeftMm, toleranceY, ToleranceCaptionMm, pitch}, t.caption, label),
                           textAt({lowerLeft, toleranceY, LimitMm, pitch}, t.lower, {8}, right),
                           textAt({lowerLeft + LimitMm, toleranceY, LimitMm, pitch}, t.upper, {8}, right),
                           textAt({lowerLeft + 2 * LimitMm + 1, toleranceY, WidthMm - lowerLeft - 2 * LimitMm - 1, pitch},
                                  t.unit, label)};
        for (Element &cell : cells) {
            // Cells of a switched-off part are still added, with enabled false, so every part
            // keeps its fixed row.
            cell.enabled = on[part];
            title.add(std::move(cell));
        }
        toleranceY += pitch;
    }
    // The title takes the taller of the two blocks plus 1 mm; with five sample rows, y = top + 5
    // pitches passes toleranceY = top + 4 pitches.
    title.heightMm = std::max(y, toleranceY) + 1;

    // The statistics table: headings, the count line, then rows 2..12 per computed column.
    const std::vector<StatisticRow> rows = statisticRows();
    // The height holds one heading line, the count line and 11 statistic rows: 13 × 4.2 + 2 = 56.6
    // mm.
    Band &table = r.addBand(BandKind::Child, TableRowMm * double(rows.size() + 2) + 2);
    table.add({.kind = K::Line, .rectMm = {0, 0.3, WidthMm, 0}});
    // columnLeft gives 52, 88 and 124 mm for columns 0, 1 and 2, so maximum, mean and minimum read
    // left to right.
    const auto columnLeft = [](int column) { return TableCaptionMm + column * TableColumnMm; };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (std::size_t i = 0; i < std::size(Parts); ++i) {
        Element heading = textAt({columnLeft(Parts[i].tableColumn), 0.5, TableColumnMm, TableRowMm}, columnCaptions[i],
                                 {reportcommon::LabelPoints, false, true}, right);
        heading.enabled = on[i];
        table.add(std::move(heading));
    }
    // The count is printed with no decimals in the default locale's format; without a count, only
    // the caption and two spaces are printed.
    table.add(textAt({0, 0.5 + TableRowMm, WidthMm, TableRowMm},
                     reportcommon::caption(measurements.label(QStringLiteral("Anzahl")), Suffix) + QStringLiteral("  ")
                         + (count ? QLocale().toString(*count, 'f', 0) : QString()),
                     {8, true}));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Statistic rows start below the heading and count lines, so row 0 sits at 0.5 + 2 × 4.2 =
        // 8.9 mm.
        const double rowTop = 0.5 + double(row + 2) * TableRowMm;
        table.add(textAt({0, rowTop, TableCaptionMm, TableRowMm}, rows[row].caption, label));
        for (std::size_t i = 0; i < std::size(Parts); ++i) {
            // Each value is taken from the part's own figures through the row's function; a part
            // without figures gets an empty cell.
            Element value = textAt({columnLeft(Parts[i].tableColumn), rowTop, TableColumnMm, TableRowMm},
                                   figures[i] ? batchreport::fixed3(rows[row].value(*figures[i])) : QString(), {8},
                                   right);
            value.enabled = on[i];
            table.add(std::move(value));
        }
    }

    // Column header and detail; the result columns follow their parts.
    Band &columns = r.addBand(BandKind::ColumnHeader, NumberLineMm + batchreport::DetailRowMm + 1);
    // The sample's SkalaID is printed large and right-aligned in the top 60 mm at the right edge.
    columns.add(textAt({WidthMm - 60, 0, 60, NumberLineMm}, sample.asText(QStringLiteral("SkalaID")), {14, true},
                       right));
    // Captions of detail columns 4 to 7, taken from the sample table's labels.
    const QString tail[] = {sample.label(QStringLiteral("Datum")), sample.label(QStringLiteral("Zeit")),
                            sample.label(QStringLiteral("Beurteilung")), sample.label(QStringLiteral("LookupPruefer"))};
    std::vector<batchreport::Column> detailColumns;
    for (int i = 0; i < int(std::size(ColumnMm)); ++i) {
        batchreport::Column c{.row = i, .leftMm = ColumnMm[i].first, .widthMm = ColumnMm[i].second};
        // Column 0 is the measurement number. Columns 1 to 3 take the caption, switch and decimals
        // of the part whose row matches; for example, i = 3 finds the minimum at Parts index 1.
        // Columns 4 to 7 take the tail captions.
        if (i == 0) {
            c.caption = measurements.label(QStringLiteral("MessungNr"));
            c.align = right;
        } else if (i <= 3) {
            const auto part = std::find_if(std::begin(Parts), std::end(Parts), [i](const Part &p) { return p.row == i; });
            const std::size_t index = std::size_t(part - std::begin(Parts));
            c.caption = columnCaptions[index];
            c.enabled = on[index];
            // The decimals follow the measurement table's own field for that column.
            c.decimals = batchreport::decimalsOf(measurements, RowFields[i]);
            c.align = right;
        } else {
            c.caption = tail[i - 4];
        }
        detailColumns.push_back(std::move(c));
    }
    // The detail joins the bands once the column header is complete (adding a band moves them).
    Band detail{.kind = BandKind::Detail, .heightMm = batchreport::DetailRowMm};
    // Gets the column header, the NumberLineMm offset below its number line and the detail band,
    // and adds detailColumns to them.
    batchreport::addColumns(columns, NumberLineMm, detail, detailColumns);
    // The closing rule sits 0.3 mm above the column header's bottom.
    columns.add({.kind = K::Line, .rectMm = {0, columns.heightMm - 0.3, WidthMm, 0}});
    r.bands.push_back(std::move(detail));

    batchreport::addPageFooter(r, uiText(TextSlot::PagePrefix), WidthMm);
    // Keeping the report in m_report keeps the returned reference valid until the next call.
    m_report = std::move(r);
    return m_report;
}

bool TQRAllList::run(ReportRun how, QWidget *parent)
{
    // Every run rebuilds the report first, so it always reflects the current sample, plan and
    // measurements.
    return batchreport::runReport(QuickRep1BeforePrint(), how, parent);
}
