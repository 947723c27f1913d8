/*
 * Builds the shared parts of the batch reports from the data module's tables. header pulls sample
 * (Table1) and set-up (TabSetUp) fields and the logo into a HeaderBlock. addSampleBlock lays three
 * blocks side by side: the caption rows from sampleRows, two optional rows and the statistics
 * count. measurementRows snapshots chosen measurement columns, and addColumns pairs header
 * captions with detail fields. All positions are millimetres, with block edges set as fixed shares
 * of the page width; runReport then prints or previews the finished Report.
 */
#include "batchreportparts.h"

#include "applicationtitle.h"
#include "reportoutput.h"
#include "table.h"
#include "tdm.h"
#include "textslots.h"

#include <QLocale>

namespace batchreport {

namespace {

// The sample block's columns, as shares of the width, and the count's caption.
constexpr double SampleCaptionShare = 0.14;
// Example: a 180 mm width puts the caption width at 25.2 mm, the middle block at 79.2 mm and the
// count block at 145.8 mm.
constexpr double SampleMiddleShare = 0.44;
constexpr double SampleCountShare = 0.81;
constexpr double CountCaptionMm = 18.0;

using reportcommon::label;
using reportcommon::text;

CaptionRow optionalRow(TDM &dm, const char *field, OptionalField which)
{
    const Table &sample = *dm.Table1;
    // The third member is whether the row is shown, read from the TabTexte setting for `which`.
    return {label(sample, field), text(sample, field), reportcommon::optionalFieldShown(*dm.TabTexte, which)};
}

} // namespace

HeaderBlock header(TDM &dm, ReportLogo &logo, const char *titleField)
{
    const Table &sample = *dm.Table1;
    const Table &setup = *dm.TabSetUp;
    // The logo is loaded before its image and enabled state are read below.
    logo.load(ReportLogo::optionOf(setup));
    HeaderBlock h;
    h.station = reportcommon::stationAddress(setup);
    h.logo = logo.image();
    h.logoEnabled = logo.enabled();
    h.title = text(setup, titleField);
    h.sampleNumber = {label(sample, "SkalaID"), text(sample, "SkalaID")};
    h.customer = {label(sample, "LookKunde"), text(sample, "LookKunde")};
    h.customerAddress = reportcommon::customerAddress(dm.a5, sample.value(QStringLiteral("KundeCode")));
    // Date and time go through reportcommon's formatting instead of the field's display text.
    h.rows = {{label(sample, "Datum"), reportcommon::dateText(sample.value(QStringLiteral("Datum")))},
              {label(sample, "Zeit"), reportcommon::timeText(sample.value(QStringLiteral("Zeit")))},
              {label(setup, "Messgeraet"), text(setup, "Messgeraet")},
              {label(sample, "LookupPruefer"), text(sample, "LookupPruefer")}};
    h.signatureCaption = uiText(TextSlot::SignatureCaption);
    return h;
}

std::vector<CaptionRow> sampleRows(TDM &dm)
{
    const Table &sample = *dm.Table1;
    return {{label(sample, "LookupSkala"), text(sample, "LookupSkala")},
            {label(sample, "ChargenNr"), text(sample, "ChargenNr")},
            optionalRow(dm, "Abteilung", OptionalField::Abteilung),
            optionalRow(dm, "Lieferant", OptionalField::Lieferant),
            optionalRow(dm, "Lieferschein", OptionalField::Lieferschein)};
}

void addPageHeader(Report &report, const HeaderBlock &header, double widthMm)
{
    Band &band = report.addBand(BandKind::PageHeader, 0);
    // The band is 1 mm taller than its header block, and its bottom rule sits 0.5 mm above the
    // band's lower edge.
    band.heightMm = reportcommon::addHeaderBlock(band, header, Suffix, widthMm) + 1;
    band.add({.kind = Element::Kind::Line, .rectMm = {0, band.heightMm - 0.5, widthMm, 0}});
}

void addSampleBlock(Report &report, TDM &dm, double widthMm)
{
    const Table &statistics = *dm.TStatAll;
    const double captionWidth = widthMm * SampleCaptionShare;
    const double middle = widthMm * SampleMiddleShare;
    const double count = widthMm * SampleCountShare;
    Band &band = report.addBand(BandKind::Child, 0);
    // Each value column is the block's width less its caption and a 3 mm gap: at 180 mm, 79.2 −
    // 25.2 − 3 = 51 mm. Only this first block sets the band's height.
    band.heightMm =
        reportcommon::addCaptionRows(band, {0, 0}, {captionWidth, middle - captionWidth - 3}, sampleRows(dm), Suffix)
        + 1;
    reportcommon::addCaptionRows(band, {middle, 0}, {captionWidth, count - middle - captionWidth - 3},
                                 {optionalRow(dm, "LookBezeichnung", OptionalField::Bezeichnung),
                                  optionalRow(dm, "Behandlung", OptionalField::Behandlung)},
                                 Suffix);
    const CaptionRow countRow{dm.TStatMat->label(QStringLiteral("Anzahl")),
                              statistics.isOpen() ? statistics.asText(QStringLiteral("Anzahl")) : QString(), true, true};
    reportcommon::addCaptionRows(band, {count, 0}, {CountCaptionMm, widthMm - count - CountCaptionMm}, {countRow},
                                 Suffix);
}

std::vector<QVariantList> measurementRows(const Table &measurements, const QStringList &fields)
{
    // Dates and times print as the header prints them.
    std::vector<std::pair<int, QMetaType::Type>> indexes;
    for (const QString &field : fields) {
        const int index = measurements.fieldIndex(field);
        // A field the table lacks gets index -1 and no conversion, and prints as an empty column.
        const FieldType type = index >= 0 ? measurements.fields()[std::size_t(index)].type : FieldType::String;
        indexes.emplace_back(index, type == FieldType::Date   ? QMetaType::QDate
                                    : type == FieldType::Time ? QMetaType::QTime
                                                              : QMetaType::UnknownType);
    }
    // Indexes and types are worked out before the open check, once for all rows.
    std::vector<QVariantList> rows;
    if (!measurements.isOpen())
        return rows;
    for (const QVariantList &all : measurements.rows()) {
        QVariantList row;
        for (const auto &[index, type] : indexes) {
            QVariant value = index >= 0 && index < all.size() ? all[index] : QVariant();
            // Only non-null date and time values are converted; everything else is kept as stored.
            if (type != QMetaType::UnknownType && !value.isNull())
                value.convert(QMetaType(type));
            row.append(value);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<int> decimalsOf(Table &table, const QString &field)
{
    const FieldInfo *info = table.field(field);
    if (!info || info->format.isEmpty())
        return std::nullopt;
    // Decimals are the characters after the point in the field's format: "0.000" gives 3, and "0"
    // gives 0. An empty format gives nothing.
    const qsizetype point = info->format.indexOf(u'.');
    return point < 0 ? 0 : int(info->format.size() - point - 1);
}

void addColumns(Band &header, double top, Band &detail, const std::vector<Column> &columns)
{
    for (const Column &c : columns) {
        // The caption goes into the header band at `top`, and the field into the detail band at
        // row 0, with the same left edge and width so that they line up.
        Element caption = reportcommon::textAt({c.leftMm, top, c.widthMm, DetailRowMm}, c.caption,
                                               {DetailPoints, false, true}, c.align);
        caption.enabled = c.enabled;
        header.add(std::move(caption));
        detail.add({.kind = Element::Kind::Field,
                    .rectMm = {c.leftMm, 0, c.widthMm, DetailRowMm},
                    .font = {DetailPoints},
                    .align = c.align,
                    .enabled = c.enabled,
                    .column = c.row,
                    .decimals = c.decimals});
    }
}

Band &addPageFooter(Report &report, const QString &pagePrefix, double widthMm)
{
    // A 6 mm footer: page number with its prefix on the left, the protocol footer on the right
    // half, and a rule 0.5 mm from the top.
    Band &footer = report.addBand(BandKind::PageFooter, 6);
    footer.add({.kind = Element::Kind::PageNumber,
                .rectMm = {0, 1, 30, DetailRowMm},
                .text = pagePrefix + u' ',
                .font = {reportcommon::LabelPoints}});
    footer.add(reportcommon::textAt({widthMm / 2, 1, widthMm / 2, DetailRowMm}, applicationtitle::protocolFooter(),
                                    {reportcommon::LabelPoints}, Qt::AlignRight | Qt::AlignVCenter));
    footer.add({.kind = Element::Kind::Line, .rectMm = {0, 0.5, widthMm, 0}});
    return footer;
}

QString fixed3(double value)
{
    // Always three decimals in the default locale: 2.5 gives "2.500", or "2,500" in a German
    // locale.
    return QLocale().toString(value, 'f', 3);
}

bool runReport(const Report &report, ReportRun run, QWidget *parent)
{
    // Printing reports its own result; a preview always counts as success.
    if (run == ReportRun::Print)
        return reportoutput::print(report);
    reportoutput::preview(report, parent);
    return true;
}

} // namespace batchreport
