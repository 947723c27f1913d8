/*
 * Builds the pieces every protocol layout shares: captions carrying the report's suffix, text
 * elements, lookups of field labels, display texts, the station and customer address and the
 * optional field switches, and the header block laid out in millimetres on a band. addHeaderBlock
 * draws the address, the logo between two vertical rules and the title with its number rows, puts
 * a full-width rule under them, then adds the customer and the header rows through addCaptionRows.
 * It returns the block's height, so the caller places the next rows below it. ReportLogo reads the
 * logo file from AppDir on each run and keeps the previous image when the read fails.
 */
#include "reportcommon.h"

#include "database.h"
#include "globals.h"
#include "reserveoptions.h"
#include "shortdate.h"
#include "table.h"
#include "textslots.h"
#include "userdialogs.h"

#include <QDate>
#include <QDir>
#include <QImageReader>
#include <QLocale>
#include <QTime>

#include <array>

namespace {

using K = Element::Kind;

// Resolved against globals::AppDir in ReportLogo::load.
const QString LogoFile = QStringLiteral("logo.bmp");

// Indexed by the value of OptionalField, so the order here must follow the enum:
// OptionalField::Abteilung reads "F5CB", OptionalField::Bezeichnung reads "F9CB".
constexpr std::array<const char *, 5> OptionalSwitches{"F5CB", "F6CB", "F7CB", "F8CB", "F9CB"};

// Header block geometry, as fractions of the block's width and in millimetres.
constexpr double AddressColumn = 0.31;     // station address
// With a width of 190 mm the address column ends at 58.9 mm, the logo column at 114 mm, and the
// lower right part starts at 96.9 mm.
constexpr double LogoColumnEnd = 0.60;     // the logo lies between the two rules
constexpr double LowerRightColumn = 0.51;  // header rows below the rule
constexpr double UpperHeightMm = 22.0;
constexpr double ColumnGapMm = 2.0;
constexpr double AddressPitchMm = 4.5;
constexpr double TitleHeightMm = 5.0;
constexpr double NumberHeightMm = 5.5;
constexpr double NumberCaptionWidthMm = 32.0;
constexpr double HeaderCaptionWidthMm = 30.0;
constexpr double SignatureSpaceMm = 3.0;

// A Line element runs from the rectangle's top left to its bottom right corner, so two points with
// the same x give a vertical rule and two with the same y a horizontal one.
Element rule(const QPointF &from, const QPointF &to)
{
    return {.kind = K::Line, .rectMm = QRectF(from, to)};
}

// The number rows of the title column: a caption at the left, the number bold at the right.
void addNumberRow(Band &band, const CaptionRow &row, double left, double top, double width, CaptionSuffix suffix)
{
    // The caption keeps a fixed 32 mm, and the bold number fills the rest of `width`,
    // right-aligned.
    band.add(reportcommon::textAt({left, top, NumberCaptionWidthMm, NumberHeightMm},
                                  reportcommon::caption(row.caption, suffix), {reportcommon::LabelPoints}));
    band.add(reportcommon::textAt({left + NumberCaptionWidthMm, top, width - NumberCaptionWidthMm, NumberHeightMm},
                                  row.value, {reportcommon::NumberPoints, true}, Qt::AlignRight | Qt::AlignVCenter));
}

} // namespace

namespace reportcommon {

QString label(const Table &table, const char *field)
{
    return table.label(QLatin1String(field));
}

QString text(const Table &table, const char *field)
{
    return table.asText(QLatin1String(field));
}

QString shown(const Table &table, const char *field, const QVariant &value)
{
    // A field the table does not know falls back to the variant's own toString.
    const FieldInfo *info = table.field(QLatin1String(field));
    return info ? info->displayText(value) : value.toString();
}

QString shown(const Table &table, const char *field)
{
    return shown(table, field, table.value(QLatin1String(field)));
}

QString caption(const QString &label, CaptionSuffix suffix)
{
    // For a label "Datum", Colon gives "Datum:" and SpacedColon gives "Datum :".
    return label + (suffix == CaptionSuffix::Colon ? QStringLiteral(":") : QStringLiteral(" :"));
}

Element textAt(const QRectF &mm, const QString &text, ReportFont font, Qt::Alignment align)
{
    return {.kind = K::Text, .rectMm = mm, .text = text, .font = font, .align = align};
}

StationAddress stationAddress(const Table &setup)
{
    return {setup.asText(QStringLiteral("Firma1")), setup.asText(QStringLiteral("Firma2")),
            setup.asText(QStringLiteral("Strasse")), setup.asText(QStringLiteral("Stadt"))};
}

QStringList customerAddress(Database &db, const QVariant &kundeCode)
{
    // A null code means the sample has no customer, so no query is run.
    if (kundeCode.isNull())
        return {};
    // Only the first row found is used, so the result has one entry per selected column, in the
    // order Textzeile, Strasse, Ort, and a null column becomes an empty line.
    const QueryResult found =
        db.query(QStringLiteral(R"(SELECT "Textzeile", "Strasse", "Ort" FROM "Kunde" WHERE "Code" = ?)"), {kundeCode});
    if (found.isEmpty())
        return {};
    QStringList lines;
    for (const QVariant &line : found.rows.front())
        lines.append(line.toString());
    return lines;
}

bool optionalFieldShown(const Table &texts, OptionalField field)
{
    return texts.value(QLatin1String(OptionalSwitches[std::size_t(field)])).toBool();
}

QString dateText(const QVariant &value)
{
    return shortdate::text(value.toDate());
}

QString timeText(const QVariant &value)
{
    return shortdate::timeText(value.toTime());
}

double addCaptionRows(Band &band, QPointF topLeftMm, QSizeF widthsMm, const std::vector<CaptionRow> &rows,
                      CaptionSuffix suffix)
{
    // Example: starting at y 30 with three rows, the rows lie at 30, 34.2 and 38.4, and 42.6 is
    // returned. widthsMm is read as two widths: width() for the caption column and height() for
    // the value column.
    double y = topLeftMm.y();
    for (const CaptionRow &row : rows) {
        Element label =
            textAt({topLeftMm.x(), y, widthsMm.width(), RowPitchMm}, caption(row.caption, suffix), {LabelPoints});
        Element value = textAt({topLeftMm.x() + widthsMm.width(), y, widthsMm.height(), RowPitchMm}, row.value,
                               {ValuePoints, row.bold});
        // A disabled row still advances y, so the rows below it do not move up.
        label.enabled = value.enabled = row.enabled;
        band.add(std::move(label));
        band.add(std::move(value));
        y += RowPitchMm;
    }
    return y;
}

double addHeaderBlock(Band &band, const HeaderBlock &header, CaptionSuffix suffix, double widthMm)
{
    const double addressEnd = widthMm * AddressColumn;
    const double logoEnd = widthMm * LogoColumnEnd;

    // Upper left: the station's address.
    const std::array<QString, 4> address{header.station.firma1, header.station.firma2, header.station.strasse,
                                         header.station.stadt};
    // Four lines at a 4.5 mm pitch fill 0 to 18 mm, inside the 22 mm of the upper part, and only
    // the first line is bold.
    for (std::size_t i = 0; i < address.size(); ++i)
        band.add(textAt({0, double(i) * AddressPitchMm, addressEnd - ColumnGapMm, AddressPitchMm}, address[i],
                        {ValuePoints, i == 0}));

    // Middle: the logo between two rules.
    band.add(rule({addressEnd, 0}, {addressEnd, UpperHeightMm}));
    // The logo is inset by the column gap on both sides and by 1 mm at the top and bottom. When
    // logoEnabled is false it does not print, but its space stays.
    band.add({.kind = K::Image,
              .rectMm = {addressEnd + ColumnGapMm, 1, logoEnd - addressEnd - 2 * ColumnGapMm, UpperHeightMm - 2},
              .enabled = header.logoEnabled,
              .image = header.logo});
    band.add(rule({logoEnd, 0}, {logoEnd, UpperHeightMm}));

    // Upper right: the title over the sample number (and the measurement number).
    const double right = logoEnd + ColumnGapMm;
    const double rightWidth = widthMm - right;
    band.add(textAt({right, 0, rightWidth, TitleHeightMm}, header.title, {ValuePoints, true}, Qt::AlignCenter));
    band.add(rule({right, TitleHeightMm + 0.5}, {widthMm, TitleHeightMm + 0.5}));
    // The sample number row sits at 6.5 mm. The optional measurement row sits at 13 mm and ends at
    // 18.5 mm, above the rule at 22 mm.
    addNumberRow(band, header.sampleNumber, right, TitleHeightMm + 1.5, rightWidth, suffix);
    if (header.measurementNumber)
        addNumberRow(band, *header.measurementNumber, right, TitleHeightMm + 1.5 + NumberHeightMm + 1, rightWidth,
                     suffix);
    band.add(rule({0, UpperHeightMm}, {widthMm, UpperHeightMm}));

    // Lower left: the customer; the address lines only with a customer name.
    const double lowerTop = UpperHeightMm + 1;
    const double lowerRight = widthMm * LowerRightColumn;
    const QString customerCaption =
        header.customerCaptionSuffixed ? caption(header.customer.caption, suffix) : header.customer.caption;
    band.add(textAt({0, lowerTop, lowerRight - ColumnGapMm, RowPitchMm}, customerCaption, {LabelPoints}));
    band.add(textAt({0, lowerTop + RowPitchMm, lowerRight - ColumnGapMm, AddressPitchMm}, header.customer.value,
                    {ValuePoints}));
    // The address lines are always added, but they are disabled when there is no customer name, so
    // they keep their space and the returned height does not change.
    const bool withAddress = !header.customer.value.isEmpty();
    for (int i = 0; i < header.customerAddress.size(); ++i) {
        Element line =
            textAt({0, lowerTop + RowPitchMm + (i + 1) * AddressPitchMm, lowerRight - ColumnGapMm, AddressPitchMm},
                   header.customerAddress[i], {ValuePoints});
        line.enabled = withAddress;
        band.add(std::move(line));
    }

    // Lower right: the header rows and the signature caption with room to sign.
    const QSizeF widths(HeaderCaptionWidthMm, widthMm - lowerRight - HeaderCaptionWidthMm);
    // The header rows start in the lower right part with a 30 mm caption column, and the signature
    // caption goes at the y below the last row.
    const double signatureTop = addCaptionRows(band, {lowerRight, lowerTop}, widths, header.rows, suffix);
    band.add(textAt({lowerRight, signatureTop, HeaderCaptionWidthMm, RowPitchMm},
                    header.signatureWithoutSuffix ? header.signatureCaption : caption(header.signatureCaption, suffix),
                    {LabelPoints}));
    // Example: three address lines end at 23 + 4.2 + 4 × 4.5 = 45.2 mm. Four header rows put the
    // signature at 39.8 mm, which gives 39.8 + 4.2 + 3 = 47 mm, so 47 is returned.
    const double customerBottom = lowerTop + RowPitchMm + (1 + header.customerAddress.size()) * AddressPitchMm;
    return std::max(signatureTop + RowPitchMm + SignatureSpaceMm, customerBottom);
}

} // namespace reportcommon

void ReportLogo::load(bool logoOption)
{
    // When the option is off, only the flag is cleared, and the image loaded earlier is kept.
    if (!logoOption) {
        m_enabled = false;
        return;
    }
    QImageReader reader(QDir(globals::AppDir).filePath(LogoFile));
    const QImage image = reader.read();
    // When the read fails, the warning is shown and both m_image and m_enabled stay as they were.
    if (image.isNull()) {
        showWarning(uiText(TextSlot::LogoMissing));
        return;
    }
    m_image = image;
    m_enabled = true;
}

bool ReportLogo::optionOf(const Table &setup)
{
    // The option is one digit of the Reserve text at ReserveOptions::LogoPosition, and any digit
    // other than 0 turns it on.
    return ReserveOptions::digitAt(setup.asText(QStringLiteral("Reserve")), ReserveOptions::LogoPosition) != 0;
}
