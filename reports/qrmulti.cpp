// The multi-curve reports: a snapshot of what they print, then their bands. The three
// share the header block, the sample block with the range at its right and the chart copy;
// the protocol is one band, the statistics and the remarks are lists of the drawn
// measurements that differ in their limit rows, columns and summary.
#include "qrmulti.h"

#include "applicationtitle.h"
#include "globals.h"
#include "planrow.h"
#include "plansnapshot.h"
#include "plotting.h"
#include "reportchart.h"
#include "reportoutput.h"
#include "statisticfield.h"
#include "table.h"
#include "tdm.h"
#include "textslots.h"

#include <QLocale>

#include <span>

namespace {

using K = Element::Kind;
using reportcommon::textAt;

// Every caption in these reports gets this suffix: the header block, the sample rows, the
// protocol's limit rows and the tolerance captions.
constexpr CaptionSuffix Suffix = CaptionSuffix::SpacedColon;
// Prints in every language: the layout's own page prefix.
const QString PagePrefix = QStringLiteral("Seite ");

// The upper blocks below the header: the sample at the left, the heading, range and limits
// at the right, in millimetres from the band's left edge.
constexpr double BlockGapMm = 2.0;
constexpr double SampleCaptionWidthMm = 24.0;
constexpr double SampleValueWidthMm = 60.0;
// The sample block takes 24 + 60 = 84 mm, so it ends 6 mm short of the right column at 90 mm.
constexpr double RightColumnLeftMm = 90.0;
constexpr double HeadingHeightMm = 6.0;
constexpr double RangeHeightMm = 6.0;
// The range row sits in the right column: caption 90–120 mm, From number 120–134, dash 134–140,
// and To from 140 mm to the band's right edge.
constexpr double RangeCaptionWidthMm = 30.0;
constexpr double RangeNumberWidthMm = 14.0;
constexpr double RangeDashWidthMm = 6.0;
// Tolerance rows: caption 90–120 mm, lower limit 120–136, upper limit 136–152, and the unit from
// 154 mm after a 2 mm gap.
constexpr double LimitCaptionWidthMm = 30.0;
constexpr double LimitWidthMm = 16.0;
constexpr double MemoHeightMm = 10.0;
constexpr double FooterHeightMm = 5.0;
constexpr double PitchMm = reportcommon::RowPitchMm;

// The protocol's one band fills the page; its chart takes what the texts leave.
const QMarginsF ProtocolMargins(10.0, 10.0, 25.0, 12.7);
// The lists: the chart on page 1, then the measurements.
const QMarginsF ListMargins(12.7, 10.0, 25.0, 12.7);
// Height of the list's page-1 title band; the chart inside it is 1 mm shorter.
constexpr double ListChartHeightMm = 95.0;
constexpr double ColumnHeaderHeightMm = 5.0;
constexpr double DetailHeightMm = 4.2;

// Width between the margins: PageWidthMm minus 35 mm for the protocol, and minus 37.7 mm for the
// lists.
double contentWidth(const QMarginsF &margins)
{
    return PageWidthMm - margins.left() - margins.right();
}

// One column of the lists: its caption (the display label of a field of the sample or the
// measurement), the measurement's field it shows, its width; a number column also feeds
// the summary.
enum class Owner { Sample, Measurement };
// A number column passes its raw value into the row's trailing list of numbers as well as its
// text, and it is right-aligned.
struct Column {
    Owner captionOf;
    const char *caption;
    const char *field;
    double widthMm;
    bool number = false;
};
// The widths of both column sets add up to 172 mm. The number columns come in the order Min,
// Mittelwert, Max, and that order is the order of the numbers the summary reads.
constexpr Column StatisticsColumns[] = {
    {Owner::Measurement, "MessungNr", "MessungNr", 18},
    {Owner::Measurement, "Min", "Min", 20, true},
    {Owner::Measurement, "Mittelwert", "Mittelwert", 20, true},
    {Owner::Measurement, "Max", "Max", 20, true},
    {Owner::Sample, "Datum", "Datum", 20},
    {Owner::Sample, "Zeit", "Zeit", 16},
    {Owner::Sample, "Beurteilung", "LookUrteil", 26},
    {Owner::Sample, "LookupPruefer", "LookupPruefer", 32},
};
constexpr Column RemarksColumns[] = {
    {Owner::Measurement, "MessungNr", "MessungNr", 18},
    {Owner::Measurement, "Max", "Max", 20, true},
    {Owner::Sample, "Datum", "Datum", 20},
    {Owner::Sample, "Zeit", "Zeit", 16},
    {Owner::Measurement, "IDNummer", "IDNummer", 30},
    {Owner::Measurement, "Bemerkung", "Bemerkung", 68},
};

// The summary rows: caption and aggregate.
struct SummaryRow {
    TextSlot caption;
    Aggregate aggregate;
};
// Printed in this order below the COUNT row, one row each.
constexpr SummaryRow SummaryRows[] = {{TextSlot::MinCaption, Aggregate::Min},
                                      {TextSlot::MeanCaption, Aggregate::Average},
                                      {TextSlot::MaxCaption, Aggregate::Max}};

// Protocol also falls through to the statistics columns, but the protocol path never reads
// columns.
std::span<const Column> columnsOf(MultiCurveReport::Kind kind)
{
    if (kind == MultiCurveReport::Kind::Remarks)
        return RemarksColumns;
    return StatisticsColumns;
}

// Only the first line carries the unit; the other lines leave it empty.
struct LimitLine {
    QString caption;
    QString lower;
    QString upper;
    QString unit;
};

// Everything a multi-curve report prints, read in one go.
struct Snapshot {
    HeaderBlock header;
    std::vector<CaptionRow> sample;  // scale, batch, Abteilung, Lieferant, Lieferschein, plan, remark
    QString heading;
    QString rangeCaption;
    QString rangeFrom;               // printed as From "-" To
    QString rangeTo;
    std::vector<CaptionRow> limits;  // the protocol: unit and the active limits
    QString toleranceHeading;        // the lists: the plan's limits
    std::vector<LimitLine> tolerances;
    QString comment;
    // One title per column of columnsOf(kind), in the same order; addColumns looks them up by
    // index.
    QStringList columnTitles;
    // Per drawn measurement the texts of the columns, then the numbers of the number
    // columns for the summary.
    std::vector<QVariantList> rows;
    QString title;                   // the chart's title line
};

using reportcommon::label;
using reportcommon::text;

// A value as the field's display format shows it; dates and times as the reports print them.
QString shown(const Table &table, const char *field, const QVariant &value)
{
    const FieldInfo *info = table.field(QLatin1String(field));
    if (!info)
        return value.toString();
    switch (info->type) {
    case FieldType::Date:
        return reportcommon::dateText(value);
    case FieldType::Time:
        return reportcommon::timeText(value);
    default:
        return info->displayText(value);
    }
}

QString shown(const Table &table, const char *field)
{
    return shown(table, field, table.value(QLatin1String(field)));
}

// Uses the default locale with the shortest exact form, so 2.5 prints as 2,5 under a German
// default locale and 0.1 carries no trailing digits.
QString limitText(double limit)
{
    return QLocale().toString(limit, 'g', QLocale::FloatingPointShortest);
}

// Returns the text only when the first layout element is a QCPTextElement. Any other layout gives
// an empty string, and the copy then gets no title row.
QString chartTitle(QCustomPlot &chart)
{
    QCPLayoutGrid *layout = chart.plotLayout();
    if (layout->elementCount() == 0)
        return {};
    const auto *title = qobject_cast<QCPTextElement *>(layout->elementAt(0));
    return title ? title->text() : QString();
}

// Each stored row becomes the texts of the columns followed by one nested list of the number
// columns' raw values. A statistics row therefore has 8 texts and a list of 3 numbers; a remarks
// row has 6 texts and a list of 1 number.
std::vector<QVariantList> measurementRows(Table &measurements, std::span<const Column> columns)
{
    std::vector<QVariantList> rows;
    for (const QVariantList &stored : measurements.rows()) {
        QVariantList row;
        QVariantList numbers;
        for (const Column &c : columns) {
            // QList::value gives an empty QVariant when the index is out of range.
            const QVariant value = stored.value(measurements.fieldIndex(QLatin1String(c.field)));
            row.append(shown(measurements, c.field, value));
            if (c.number)
                numbers.append(value);
        }
        row.append(numbers);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The protocol returns right after its limit rows. The lists go on to read the tolerances, the
// comment, the column titles and the rows.
Snapshot readSnapshot(MultiCurveReport::Kind kind, TDM &dm, ReportLogo &logo)
{
    using Kind = MultiCurveReport::Kind;
    Table &sample = *dm.Table1;
    Table &measurement = *dm.TStatMat;
    const PlanRow planRow(dm, sample);
    const Table &plan = planRow.row();
    const Table &setup = *dm.TabSetUp;
    const Table &texts = *dm.TabTexte;
    const bool list = kind != Kind::Protocol;

    Snapshot s;
    // The logo is loaded before its image and enabled flag are copied into the header.
    logo.load(ReportLogo::optionOf(setup));
    HeaderBlock &h = s.header;
    h.station = reportcommon::stationAddress(setup);
    h.logo = logo.image();
    h.logoEnabled = logo.enabled();
    h.title = text(setup, "MessprotokollTitel");
    h.sampleNumber = {label(sample, "SkalaID"), text(sample, "SkalaID")};
    h.customer = {label(sample, "LookKunde"), text(sample, "LookKunde")};
    h.customerAddress = reportcommon::customerAddress(dm.a5, sample.value(QStringLiteral("KundeCode")));
    // The protocol prints the current measurement, which the overlay left on the last one
    // drawn; the lists the last measurement of the drawn set as the overlay noted it.
    const QString date = list ? globals::LastSeriesDate : shown(measurement, "Datum");
    const QString time = list ? globals::LastSeriesTime : shown(measurement, "Zeit");
    // The date caption carries the last-measurement suffix; the time caption does not.
    h.rows = {{label(sample, "Datum") + uiText(TextSlot::LastMeasurementDateSuffix), date},
              {label(sample, "Zeit"), time},
              {label(setup, "Messgeraet"), text(setup, "Messgeraet")},
              {label(sample, "LookupPruefer"), text(sample, "LookupPruefer")},
              {label(sample, "LookUrteil"), text(sample, "LookUrteil")}};
    h.signatureCaption = uiText(TextSlot::SignatureCaption);
    h.signatureWithoutSuffix = true;

    // The third element is the Texts table's setting for whether this optional row is shown.
    auto optional = [&](const char *field, OptionalField which) {
        return CaptionRow{label(sample, field), text(sample, field), reportcommon::optionalFieldShown(texts, which)};
    };
    s.sample = {{label(sample, "LookupSkala"), text(sample, "LookupSkala")},
                {label(sample, "ChargenNr"), text(sample, "ChargenNr")},
                optional("Abteilung", OptionalField::Abteilung),
                optional("Lieferant", OptionalField::Lieferant),
                optional("Lieferschein", OptionalField::Lieferschein),
                {label(sample, "LookMessArt"), text(sample, "LookMessArt")},
                {label(sample, "Bemerk"), text(sample, "Bemerk")}};

    // In the protocol the heading and the range caption are the same text.
    s.heading = uiText(list ? TextSlot::OverlayStatisticsHeading : TextSlot::MeasurementListTitle);
    s.rangeCaption = uiText(TextSlot::MeasurementListTitle);
    s.rangeFrom = globals::MultiCurveFromNr;
    s.rangeTo = globals::MultiCurveToNr;
    // LookYScale "mm" becomes "[mm]". Only the lists use this bracketed form; the protocol's unit
    // row prints the plain text.
    const QString yUnit = u'[' + text(plan, "LookYScale") + u']';
    if (!list) {
        // The plan's active limits; blank when the plan checks no window.
        const std::optional<ActiveLimits> limits = activeLimitsOf(plan);
        s.limits = {{uiText(TextSlot::UnitCaption), text(plan, "LookYScale")},
                    {label(sample, "UtolA"), limits ? limitText(limits->lower) : QString()},
                    {label(sample, "OtolA"), limits ? limitText(limits->upper) : QString()}};
        return s;
    }

    s.toleranceHeading = uiText(TextSlot::TolerancesCaption);
    // The limit rows: the measurement's field as caption, the plan's limits.
    const std::span<const StatisticField> listed = StatisticField::listedWithLimits();
    // Remarks take only the first listed field with limits, while statistics take all of them.
    const std::span<const StatisticField> limitRows = kind == Kind::Remarks ? listed.first(1) : listed;
    for (std::size_t i = 0; i < limitRows.size(); ++i) {
        const StatisticField &l = limitRows[i];
        s.tolerances.push_back(
            {label(measurement, l.value), shown(plan, l.lower), shown(plan, l.upper), i == 0 ? yUnit : QString()});
    }
    s.comment = text(sample, "Komentar");
    const std::span<const Column> columns = columnsOf(kind);
    // The caption's label comes from the sample or the measurement table, as the column's owner
    // says.
    for (const Column &c : columns)
        s.columnTitles.append(label(c.captionOf == Owner::Sample ? sample : measurement, c.caption));
    s.rows = measurementRows(measurement, columns);
    return s;
}

// The header block and below it the sample at the left, the heading and the range at the
// right; returns the height taken and leaves the right column's next free row in `rightTop`.
double addUpperBlocks(Band &band, const Snapshot &s, double width, double &rightTop)
{
    const double top = reportcommon::addHeaderBlock(band, s.header, Suffix, width) + BlockGapMm;
    band.add({.kind = K::Line, .rectMm = QRectF(0, top - BlockGapMm / 2, width, 0)});
    const double sampleBottom =
        reportcommon::addCaptionRows(band, {0, top}, {SampleCaptionWidthMm, SampleValueWidthMm}, s.sample, Suffix);

    const double rightWidth = width - RightColumnLeftMm;
    band.add(textAt({RightColumnLeftMm, top, rightWidth, HeadingHeightMm}, s.heading,
                    {reportcommon::NumberPoints, true}, Qt::AlignCenter));
    const double rangeTop = top + HeadingHeightMm;
    band.add(textAt({RightColumnLeftMm, rangeTop, RangeCaptionWidthMm, RangeHeightMm}, s.rangeCaption,
                    {reportcommon::LabelPoints}));
    const ReportFont number{reportcommon::NumberPoints, true};
    const double fromLeft = RightColumnLeftMm + RangeCaptionWidthMm;
    const double dashLeft = fromLeft + RangeNumberWidthMm;
    const double toLeft = dashLeft + RangeDashWidthMm;
    band.add(textAt({fromLeft, rangeTop, RangeNumberWidthMm, RangeHeightMm}, s.rangeFrom, number,
                    Qt::AlignRight | Qt::AlignVCenter));
    band.add(
        textAt({dashLeft, rangeTop, RangeDashWidthMm, RangeHeightMm}, QStringLiteral("-"), number, Qt::AlignCenter));
    band.add(textAt({toLeft, rangeTop, width - toLeft, RangeHeightMm}, s.rangeTo, number));
    rightTop = rangeTop + RangeHeightMm + BlockGapMm / 2;
    return sampleBottom;
}

// The heading sits at `top`, and tolerance i sits at top + (i + 1) × PitchMm, so three tolerances
// take four rows.
void addTolerances(Band &band, const Snapshot &s, double top, double width)
{
    const double lowerLeft = RightColumnLeftMm + LimitCaptionWidthMm;
    const double upperLeft = lowerLeft + LimitWidthMm;
    const double unitLeft = upperLeft + LimitWidthMm + BlockGapMm;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    band.add(textAt({RightColumnLeftMm, top, width - RightColumnLeftMm, PitchMm}, s.toleranceHeading,
                    {reportcommon::LabelPoints, true}));
    for (std::size_t i = 0; i < s.tolerances.size(); ++i) {
        const LimitLine &l = s.tolerances[i];
        const double y = top + double(i + 1) * PitchMm;
        band.add(textAt({RightColumnLeftMm, y, LimitCaptionWidthMm, PitchMm}, reportcommon::caption(l.caption, Suffix),
                        {reportcommon::LabelPoints}));
        band.add(textAt({lowerLeft, y, LimitWidthMm, PitchMm}, l.lower, {reportcommon::ValuePoints}, right));
        band.add(textAt({upperLeft, y, LimitWidthMm, PitchMm}, l.upper, {reportcommon::ValuePoints}, right));
        band.add(textAt({unitLeft, y, width - unitLeft, PitchMm}, l.unit, {reportcommon::ValuePoints}));
    }
}

Element footerAt(const QRectF &mm)
{
    return textAt(mm, applicationtitle::protocolFooter(), {reportcommon::LabelPoints}, Qt::AlignRight | Qt::AlignVCenter);
}

// One title band fills the page height less the margins (22.7 mm) and another 0.5 mm. The chart
// takes whatever height lies between the lower of the two upper blocks plus 2 mm and the footer.
Report protocolLayout(const Snapshot &s, std::shared_ptr<QCustomPlot> chart)
{
    Report report{.name = QStringLiteral("multi-curve"), .marginsMm = ProtocolMargins};
    const double width = contentWidth(ProtocolMargins);
    const double height = PageHeightMm - ProtocolMargins.top() - ProtocolMargins.bottom() - 0.5;
    Band &band = report.addBand(BandKind::Title, height);
    double rightTop = 0.0;
    const double sampleBottom = addUpperBlocks(band, s, width, rightTop);
    const double limitsBottom = reportcommon::addCaptionRows(band, {RightColumnLeftMm, rightTop},
                                                             {LimitCaptionWidthMm, LimitWidthMm * 2}, s.limits, Suffix);
    const double chartTop = std::max(sampleBottom, limitsBottom) + BlockGapMm;
    const double footerTop = height - FooterHeightMm;
    // The chart stops 1 mm above the footer, and the chart copy is moved into the band.
    band.add({.kind = K::Chart, .rectMm = {0, chartTop, width, footerTop - chartTop - 1}, .chart = std::move(chart)});
    band.add(footerAt({0, footerTop, width, FooterHeightMm}));
    return report;
}

Qt::Alignment alignmentOf(const Column &c)
{
    return (c.number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// A column's text within its width: numbers end a little before the next column, texts
// begin a little after the column before.
QRectF cellAt(double x, const Column &c, double heightMm, bool first)
{
    constexpr double GapMm = 1.0;
    if (c.number)
        return {x, 0, c.widthMm - GapMm, heightMm};
    const double inset = first ? 0.0 : 2 * GapMm;
    return {x + inset, 0, c.widthMm - inset - GapMm, heightMm};
}

// The column titles and the detail band of one measurement.
void addColumns(Report &report, const Snapshot &s, std::span<const Column> columns)
{
    Band header{.kind = BandKind::ColumnHeader, .heightMm = ColumnHeaderHeightMm};
    Band detail{.kind = BandKind::Detail, .heightMm = DetailHeightMm};
    double x = 0.0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        header.add(textAt(cellAt(x, c, ColumnHeaderHeightMm, i == 0), s.columnTitles.value(qsizetype(i)),
                          {reportcommon::LabelPoints, false, true}, alignmentOf(c)));
        detail.add({.kind = K::Field,
                    .rectMm = cellAt(x, c, DetailHeightMm, i == 0),
                    .font = {reportcommon::LabelPoints},
                    .align = alignmentOf(c),
                    .column = int(i)});
        x += c.widthMm;
    }
    header.add({.kind = K::Line, .rectMm = QRectF(0, ColumnHeaderHeightMm, x, 0)});
    report.bands.push_back(std::move(header));
    report.bands.push_back(std::move(detail));
}

// COUNT, then one row each for MIN, AVERAGE and MAX of the number columns.
void addSummary(Report &report, std::span<const Column> columns)
{
    constexpr ReportFont Value{8, true};
    Band &summary = report.addBand(BandKind::Summary, PitchMm * double(1 + std::size(SummaryRows)) + 1);
    const double firstWidth = columns.front().widthMm - 1;
    summary.add({.kind = K::Summary,
                 .rectMm = {0, 0.5, firstWidth, PitchMm},
                 .font = Value,
                 .aggregate = Aggregate::Count});
    for (std::size_t r = 0; r < std::size(SummaryRows); ++r) {
        const double y = 0.5 + double(r + 1) * PitchMm;
        summary.add(textAt({0, y, firstWidth, PitchMm}, uiText(SummaryRows[r].caption), {reportcommon::LabelPoints}));
        double x = 0.0;
        int number = 0;
        for (const Column &c : columns) {
            if (c.number)
                summary.add({.kind = K::Summary,
                             .rectMm = {x, y, c.widthMm - 1, PitchMm},
                             .font = Value,
                             .align = Qt::AlignRight | Qt::AlignVCenter,
                             .column = int(columns.size()) + number++,
                             .aggregate = SummaryRows[r].aggregate});
            x += c.widthMm;
        }
    }
}

// Band order: page header, comment child, title band with the chart, column header, detail, the
// summary (statistics only) and the page footer.
Report listLayout(MultiCurveReport::Kind kind, Snapshot s, std::shared_ptr<QCustomPlot> chart)
{
    const bool statistics = kind == MultiCurveReport::Kind::Statistics;
    Report report{.name = statistics ? QStringLiteral("multi-curve-statistics") : QStringLiteral("multi-curve-remarks"),
                  .marginsMm = ListMargins};
    const double width = contentWidth(ListMargins);

    // Created with height 0; the height is set once the blocks are placed.
    Band &header = report.addBand(BandKind::PageHeader, 0);
    double rightTop = 0.0;
    const double sampleBottom = addUpperBlocks(header, s, width, rightTop);
    addTolerances(header, s, rightTop, width);
    // The tolerance heading row plus one row per line, for example 55 + 4 × PitchMm with three
    // lines.
    const double tolerancesBottom = rightTop + PitchMm * double(1 + s.tolerances.size());
    header.heightMm = std::max(sampleBottom, tolerancesBottom) + BlockGapMm;

    Band &comment = report.addBand(BandKind::Child, MemoHeightMm);
    // With an empty comment the child band stays in the report but is disabled.
    comment.enabled = !s.comment.isEmpty();
    comment.add({.kind = K::Memo,
                 .rectMm = {0, 0, width, MemoHeightMm},
                 .text = s.comment,
                 .font = {reportcommon::ValuePoints - 2},
                 .align = Qt::AlignLeft | Qt::AlignTop});

    report.addBand(BandKind::Title, ListChartHeightMm)
        .add({.kind = K::Chart, .rectMm = {0, 0, width, ListChartHeightMm - 1}, .chart = std::move(chart)});

    const std::span<const Column> columns = columnsOf(kind);
    addColumns(report, s, columns);
    if (statistics)
        addSummary(report, columns);

    Band &footer = report.addBand(BandKind::PageFooter, FooterHeightMm);
    // The page number takes the left third and the footer line takes the right two thirds.
    footer.add({.kind = K::PageNumber,
                .rectMm = {0, 0, width / 3, FooterHeightMm},
                .text = PagePrefix,
                .font = {reportcommon::LabelPoints}});
    footer.add(footerAt({width / 3, 0, width - width / 3, FooterHeightMm}));
    // The rows are moved out last, after every other read of the snapshot.
    report.rows = std::move(s.rows);
    return report;
}

} // namespace

MultiCurveReport::MultiCurveReport(Kind kind, TDM &dm, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_dm(dm)
{}

// The snapshot is read first, which also loads the logo. The series lambda maps copyOf's 1-based
// numbers to plottables 0 to count − 1, and the empty marks mean no text items are copied.
const Report &MultiCurveReport::QuickRep1BeforePrint(QCustomPlot &overlayChart)
{
    Snapshot snapshot = readSnapshot(m_kind, m_dm, m_logo);
    const auto series = [&overlayChart](int number) { return overlayChart.plottable(number - 1); };
    auto chart = reportchart::copyOf({.plot = overlayChart,
                                      .seriesCount = overlayChart.plottableCount(),
                                      .series = series,
                                      .marks = {},
                                      .title = chartTitle(overlayChart)});
    // Each call replaces m_report, so a reference returned by an earlier call now sees the new
    // report.
    m_report = m_kind == Kind::Protocol ? protocolLayout(snapshot, std::move(chart))
                                        : listLayout(m_kind, std::move(snapshot), std::move(chart));
    return m_report;
}

void MultiCurveReport::preview(QCustomPlot &overlayChart, QWidget *parent)
{
    // Each preview or print rebuilds the report from the current rows and the chart as it is at
    // that moment.
    reportoutput::preview(QuickRep1BeforePrint(overlayChart), parent);
}

bool MultiCurveReport::print(QCustomPlot &overlayChart)
{
    return reportoutput::print(QuickRep1BeforePrint(overlayChart));
}
