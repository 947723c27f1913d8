// The single-measurement protocol: a snapshot of what it prints, then its one title band
// and the page elements (chart, print time, footer).
#include "hvprot.h"

#include "applicationtitle.h"
#include "buffercommands.h"
#include "database.h"
#include "formmain.h"
#include "globals.h"
#include "motorunittexts.h"
#include "planoptions.h"
#include "planrow.h"
#include "plotting.h"
#include "reportchart.h"
#include "reportoutput.h"
#include "statisticfield.h"
#include "table.h"
#include "tdm.h"
#include "textslots.h"

namespace {

using K = Element::Kind;
using reportcommon::textAt;

// Every caption in the protocol gets its colon through this one constant, passed to caption() and
// to the header and caption-row helpers.
constexpr CaptionSuffix Suffix = CaptionSuffix::Colon;
constexpr double LeftMarginMm = 25.0;
constexpr double RightMarginMm = 10.0;
// Page margins in millimetres as left, top, right, bottom: 25, 10, 10 and 19. The right margin
// also bounds the footer text.
const QMarginsF Margins(LeftMarginMm, 10.0, RightMarginMm, 19.0);
// The band's x positions start at the left margin, so rules, the remark lines and the memo all
// span this width, the page width less 35 mm.
constexpr double ContentWidthMm = PageWidthMm - LeftMarginMm - RightMarginMm;

// The title band's blocks, from the band's top in millimetres.
constexpr double SampleBlockGapMm = 1.0;
// The sample column is 60 mm wide including its 22 mm caption, which leaves 38 mm for the values.
constexpr double SampleColumnWidthMm = 60.0;
// The point count sits in a 33 mm column between here and the tolerance table at 95 mm.
constexpr double CountColumnLeftMm = 62.0;
// The tolerance table's columns follow from these widths: caption at 95 mm, lower limit at 117,
// upper limit at 133, value from 149 mm to the content's right edge.
constexpr double ToleranceLeftMm = 95.0;
constexpr double LimitWidthMm = 16.0;
// The plan column ends at 98 mm, so the motor rows beginning at 100 mm keep a 2 mm gap from it.
constexpr double PlanColumnWidthMm = 98.0;
constexpr double MotorLeftMm = 100.0;
constexpr double CaptionWidthMm = 22.0;
constexpr double MotorCaptionWidthMm = 33.0;
constexpr double RemarkLeftMm = 5.0;
constexpr double MemoHeightMm = 7.0;
// The title band's fixed height. Its blocks are stacked from measured row bottoms, so the band
// does not grow when they take more room.
constexpr double TitleBandHeightMm = 111.5;

// Page elements, from the page's corner.
const QRectF ChartMm(26.5, 121.7, 197.8 - 26.5, 269.2 - 121.7);
// The foot line sits 4.9 mm below the chart's bottom edge at 269.2 mm.
constexpr double PageFootTopMm = 274.1;
constexpr double PrintTimeLeftMm = 26.0;

// One row of the tolerance table, all as display text: the result's caption, its lower and upper
// limits taken from the stored plan copy, and the measured value.
struct ResultLine {
    QString caption;
    QString lower;
    QString upper;
    QString value;
};

// Everything the protocol prints, read in one go from the current rows.
struct Snapshot {
    HeaderBlock header;
    std::vector<CaptionRow> sample;  // scale, batch, Abteilung, Lieferant, Lieferschein
    CaptionRow pointCount;
    QString toleranceHeading;
    ResultLine results[3];
    std::vector<CaptionRow> plan;   // plan, run mode, identification, quantities
    std::vector<CaptionRow> motor;  // speed, direction, return to zero
    QString remarkCaption;
    QString remarkA;
    QString remarkB;
    QString comment;
    // Becomes the report's record count in layout(). It stays 0 when counting fails.
    qsizetype points = 0;
};

using reportcommon::label;
using reportcommon::shown;
using reportcommon::text;

// The unit of the motor speed as the plan editor's speed label shows it for the motor.
QString speedUnit(const Table &setup)
{
    // A null MotorTyp counts as no motor type when the unit texts are chosen.
    const QVariant type = setup.value(QStringLiteral("MotorTyp"));
    const MotorUnitTexts::Mode mode{.angle = globals::isSet(globals::AngleMode),
                                    .motorType = type.isNull() ? MotorTypNone : type.toInt()};
    // The default unit is mm/min. Each change aimed at the Label110 text replaces it, so the last
    // matching change wins.
    QString unit = u'[' + uiText(TextSlot::SpeedUnitMmPerMin) + u']';
    for (const MotorUnitTexts::Change &change : MotorUnitTexts::changes(mode))
        if (change.control == QLatin1String("Label110") && change.what == MotorUnitTexts::Change::What::Text)
            unit = change.text;
    return unit;
}

// A direction of 1 gives the first text of the pair, and any other value gives the second. Angle
// mode uses the rotation texts and otherwise the left/right texts.
QString directionText(int messRichtung)
{
    const bool first = messRichtung == 1;
    if (globals::isSet(globals::AngleMode))
        return uiText(first ? TextSlot::ClockwiseDirection : TextSlot::CounterClockwiseDirection);
    return uiText(first ? TextSlot::LeftDirection : TextSlot::RightDirection);
}

// Reads every printed value from the current rows of the sample, measurement, plan, setup and text
// tables. As a side effect it loads the logo that the header will show.
Snapshot readSnapshot(TDM &dm, ReportLogo &logo)
{
    Table &sample = *dm.Table1;
    Table &measurement = *dm.TStatMat;
    Table &planCopy = *dm.TMessArtStatMat;
    const PlanRow planRow(dm, sample);
    const Table &plan = planRow.row();
    const Table &setup = *dm.TabSetUp;
    const Table &texts = *dm.TabTexte;
    // MainID and Lnr of the current measurement select its stored plan copy in the query below.
    const QVariantList key{measurement.value(QStringLiteral("MainID")), measurement.value(QStringLiteral("Lnr"))};

    Snapshot s;
    // Loading has to come first, because image() and enabled() are read from the logo right after.
    logo.load(ReportLogo::optionOf(setup));
    HeaderBlock &h = s.header;
    h.station = reportcommon::stationAddress(setup);
    h.logo = logo.image();
    h.logoEnabled = logo.enabled();
    h.title = text(setup, "MessprotokollTitel");
    h.sampleNumber = {label(sample, "SkalaID"), text(sample, "SkalaID")};
    h.measurementNumber = CaptionRow{uiText(TextSlot::MeasurementNumberCaption), text(measurement, "MessungNr")};
    h.customer = {label(sample, "LookKunde"), text(sample, "LookKunde")};
    h.customerCaptionSuffixed = true;
    h.customerAddress = reportcommon::customerAddress(dm.a5, sample.value(QStringLiteral("KundeCode")));
    h.rows = {{label(sample, "Datum"), reportcommon::dateText(measurement.value(QStringLiteral("Datum")))},
              {label(sample, "Zeit"), reportcommon::timeText(measurement.value(QStringLiteral("Zeit")))},
              {label(setup, "Messgeraet"), text(setup, "Messgeraet")},
              {label(sample, "LookupPruefer"), text(measurement, "LookupPruefer")},
              {label(sample, "LookUrteil"), text(measurement, "LookUrteil")}};
    h.signatureCaption = uiText(TextSlot::SignatureCaption);

    // Builds a sample row whose third member, the visibility flag, comes from the text table's
    // setting for that optional field.
    auto optional = [&](const char *field, OptionalField which) {
        return CaptionRow{label(sample, field), text(sample, field), reportcommon::optionalFieldShown(texts, which)};
    };
    s.sample = {{label(sample, "LookupSkala"), text(sample, "LookupSkala")},
                {label(sample, "ChargenNr"), text(sample, "ChargenNr")},
                optional("Abteilung", OptionalField::Abteilung),
                optional("Lieferant", OptionalField::Lieferant),
                optional("Lieferschein", OptionalField::Lieferschein)};
    s.pointCount = {label(measurement, "Anzahl"), shown(measurement, "Anzahl")};

    // The limits stored with the measurement when it was measured.
    const QueryResult copy = dm.a5.query(
        QStringLiteral(R"(SELECT "MaxL", "MaxU", "MidL", "MidU", "MinL", "MinU", "Speed", "MessRichtung" )"
                       R"(FROM "MessArtStatMat" WHERE "MainID" = ? AND "LnrStatMat" = ? ORDER BY "Nummer" LIMIT 1)"),
        key);
    // The value comes from the first row of the query, and planCopy decides how the field is
    // shown. The limits and the speed therefore reflect the plan as it was when the measurement
    // was taken.
    auto copied = [&copy, &planCopy](const char *field) {
        return shown(planCopy, field, copy.value(0, QLatin1String(field)));
    };
    const QString yUnit = u'[' + text(plan, "LookYScale") + u']';
    s.toleranceHeading = uiText(TextSlot::TolerancesCaption);
    // The three results with the limits of the plan copy.
    const std::span<const StatisticField> listed = StatisticField::listedWithLimits();
    // Each listed statistic fills the next result line. Only the first one gets the Y unit
    // appended: a value of 12.5 with LookYScale N reads "12.5 [N]".
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const StatisticField &row = listed[i];
        QString value = shown(measurement, row.value);
        if (i == 0)
            value += u' ' + yUnit;
        s.results[i] = {label(measurement, row.value), copied(row.lower), copied(row.upper), value};
    }

    s.plan = {{label(sample, "LookMessArt"), text(sample, "LookMessArt")},
              {uiText(TextSlot::RunModeLabel), text(plan, "LookAblauf")},
              {uiText(TextSlot::IdentificationCaption), text(measurement, "IDNummer")},
              {uiText(TextSlot::QuantityHint),
               text(plan, "LookYType").trimmed() + QStringLiteral(" - ") + text(plan, "LookXType").trimmed()}};

    // All three motor rows carry this flag as their visibility, so without a connected motor none
    // of them is shown.
    const bool motor = globals::isSet(globals::MotorConnected);
    PlanOptions options;
    // The return-to-zero row reads its tick from the plan options stored in the plan's KurveNach
    // text.
    options.load(text(plan, "KurveNach"));
    const bool returnToZero = options.checked(PlanOptions::Option::AutoZeroBack);
    s.motor = {{uiText(TextSlot::SpeedCaption), copied("Speed") + u' ' + speedUnit(setup), motor},
               {uiText(TextSlot::ProtocolDirectionCaption),
                directionText(copy.value(0, QStringLiteral("MessRichtung")).toInt()), motor},
               {uiText(TextSlot::ReturnToZeroOption),
                uiText(returnToZero ? TextSlot::ReturnToZeroYes : TextSlot::ReturnToZeroNo), motor}};

    s.remarkCaption = label(sample, "Bemerk");
    s.remarkA = text(sample, "Bemerk");
    s.remarkB = text(measurement, "Bemerkung");
    s.comment = text(sample, "Komentar");
    // The print command counted the points before; a count that fails now leaves none.
    if (const Result<int> counted = curvestore::countPoints(dm.a5, currentMeasurementKey(dm)))
        s.points = counted.value();
    return s;
}

// A horizontal rule of zero height across the full content width, used to separate the blocks of
// the title band.
Element ruleAt(double y)
{
    return {.kind = K::Line, .rectMm = QRectF(0, y, ContentWidthMm, 0)};
}

// Puts the heading on the row at `top` and the results on the three rows below it, with the
// caption left-aligned and both limits and the value right-aligned.
void addResults(Band &band, const Snapshot &s, double top)
{
    const double pitch = reportcommon::RowPitchMm;
    const double lowerLeft = ToleranceLeftMm + CaptionWidthMm;
    const double upperLeft = lowerLeft + LimitWidthMm;
    const double valueLeft = upperLeft + LimitWidthMm;
    band.add(textAt({ToleranceLeftMm, top, ContentWidthMm - ToleranceLeftMm, pitch}, s.toleranceHeading,
                    {reportcommon::LabelPoints, true}));
    for (std::size_t i = 0; i < std::size(s.results); ++i) {
        const ResultLine &r = s.results[i];
        const double y = top + double(i + 1) * pitch;
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        band.add(textAt({ToleranceLeftMm, y, CaptionWidthMm, pitch}, reportcommon::caption(r.caption, Suffix),
                        {reportcommon::LabelPoints}));
        band.add(textAt({lowerLeft, y, LimitWidthMm, pitch}, r.lower, {reportcommon::ValuePoints}, right));
        band.add(textAt({upperLeft, y, LimitWidthMm, pitch}, r.upper, {reportcommon::ValuePoints}, right));
        band.add(textAt({valueLeft, y, ContentWidthMm - valueLeft, pitch}, r.value, {reportcommon::ValuePoints, true},
                        right));
    }
}

// Stacks the title band's blocks from top to bottom. Each block starts one gap below the previous
// block's bottom, and a rule is drawn halfway into that gap.
Report layout(const Snapshot &s, std::shared_ptr<QCustomPlot> chart)
{
    Report report{.name = QStringLiteral("protocol"), .marginsMm = Margins, .printWhenEmpty = false};
    report.records = s.points;
    Band &band = report.addBand(BandKind::Title, TitleBandHeightMm);
    const double pitch = reportcommon::RowPitchMm;

    // addHeaderBlock returns the bottom of the header, and the 1 mm gap is added to it.
    double top = reportcommon::addHeaderBlock(band, s.header, Suffix, ContentWidthMm) + SampleBlockGapMm;
    band.add(ruleAt(top - SampleBlockGapMm / 2));
    // Only the sample rows decide where the next block starts. The count column and the tolerance
    // table beside them start at the same top but do not push the next block down.
    const double sampleBottom = reportcommon::addCaptionRows(
        band, {0, top}, {CaptionWidthMm, SampleColumnWidthMm - CaptionWidthMm}, s.sample, Suffix);
    band.add(textAt({CountColumnLeftMm, top, ToleranceLeftMm - CountColumnLeftMm, pitch},
                    reportcommon::caption(s.pointCount.caption, Suffix), {reportcommon::LabelPoints}));
    band.add(textAt({CountColumnLeftMm, top + pitch, ToleranceLeftMm - CountColumnLeftMm, pitch}, s.pointCount.value,
                    {reportcommon::ValuePoints}));
    addResults(band, s, top);

    // Likewise, only the plan rows set the next top, and the motor rows beside them are not
    // counted.
    top = sampleBottom + SampleBlockGapMm;
    band.add(ruleAt(top - SampleBlockGapMm / 2));
    const double planBottom = reportcommon::addCaptionRows(
        band, {0, top}, {CaptionWidthMm, PlanColumnWidthMm - CaptionWidthMm}, s.plan, Suffix);
    reportcommon::addCaptionRows(band, {MotorLeftMm, top},
                                 {MotorCaptionWidthMm, ContentWidthMm - MotorLeftMm - MotorCaptionWidthMm}, s.motor,
                                 Suffix);

    top = planBottom + SampleBlockGapMm;
    band.add(ruleAt(top - SampleBlockGapMm / 2));
    band.add(textAt({0, top, ContentWidthMm, pitch}, reportcommon::caption(s.remarkCaption, Suffix),
                    {reportcommon::LabelPoints}));
    // Remark A comes from the sample row and remark B from the measurement row. Each takes one row
    // below the caption, in that order.
    const std::pair<const char *, QString> remarks[] = {{"A:", s.remarkA}, {"B:", s.remarkB}};
    for (const auto &[letter, remark] : remarks) {
        top += pitch;
        band.add(textAt({0, top, RemarkLeftMm, pitch}, QLatin1String(letter), {reportcommon::LabelPoints}));
        band.add(
            textAt({RemarkLeftMm, top, ContentWidthMm - RemarkLeftMm, pitch}, remark, {reportcommon::ValuePoints}));
    }
    // The comment memo sits one row below the last remark, in a font two points smaller than the
    // values.
    band.add({.kind = K::Memo,
              .rectMm = {0, top + pitch, ContentWidthMm, MemoHeightMm},
              .text = s.comment,
              .font = {reportcommon::ValuePoints - 2},
              .align = Qt::AlignLeft | Qt::AlignTop});

    // The chart is placed at fixed coordinates measured from the page corner, not from the band,
    // and spans 26.5 to 197.8 mm across and 121.7 to 269.2 mm down.
    report.pageElements.push_back({.kind = K::Chart, .rectMm = ChartMm, .chart = std::move(chart)});
    report.pageElements.push_back({.kind = K::PrintDateTime, .rectMm = {PrintTimeLeftMm, PageFootTopMm, 60, pitch}});
    // The footer runs from the page's middle to the right margin and is right-aligned.
    const double footerLeft = PageWidthMm / 2;
    report.pageElements.push_back(
        {.kind = K::Text,
         .rectMm = {footerLeft, PageFootTopMm, PageWidthMm - Margins.right() - footerLeft, pitch},
         .text = applicationtitle::protocolFooter(),
         .align = Qt::AlignRight | Qt::AlignVCenter});
    return report;
}

} // namespace

// Only keeps the references. The report itself is built later, on each call of
// QuickRep1BeforePrint.
THVProt::THVProt(TDM &dm, TFormMain &graph)
    : m_dm(dm)
    , m_graph(graph)
{}

// Rebuilds the report on every call, from a fresh snapshot and a fresh copy of the graph's chart.
// The stored report stays in m_report and is replaced by the next call.
const Report &THVProt::QuickRep1BeforePrint()
{
    const Snapshot snapshot = readSnapshot(m_dm, m_logo);
    TFormMain &graph = m_graph;
    // The series and marks are fetched through the graph for each series number up to ChartSeries,
    // and the copy keeps the graph's chart title.
    auto chart = reportchart::copyOf({.plot = *graph.DBChart1,
                                      .seriesCount = ChartSeries,
                                      .series = [&graph](int number) { return graph.series(number); },
                                      .marks = [&graph](int number) { return graph.markItems(number); },
                                      .title = graph.chartTitle()});
    m_report = layout(snapshot, std::move(chart));
    return m_report;
}

// Every preview goes through the full rebuild, so it shows the current rows and the current chart.
void THVProt::preview(QWidget *parent)
{
    reportoutput::preview(QuickRep1BeforePrint(), parent);
}
