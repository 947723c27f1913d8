// What every protocol shares: captions with the report's suffix, the header block (station
// address, logo, title, sample number, customer, date/time/instrument/tester rows and the
// signature caption), caption-value rows, the address of the sample's customer, the
// switches of the optional sample fields, the logo with its message, and the footer line.
// Each report fills these from its own snapshot at run time; nothing here moves a cursor.
//
//     HeaderBlock header{.station = reportcommon::stationAddress(*dm.TabSetUp), .title = title, ...};
//     Band &band = report.addBand(BandKind::Title, 110);
//     const double below = reportcommon::addHeaderBlock(band, header, contentWidthMm);
//     reportcommon::addCaptionRows(band, {0, below + 1}, {22, 38}, sampleRows, Suffix::Colon);
#pragma once

#include "reportmodel.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

class Database;
class Table;

// ":" on the single-measurement protocol, " :" on every other report.
enum class CaptionSuffix { Colon, SpacedColon };

// The five optional sample fields, switched per language by F5CB..F9CB of TEXTE.
enum class OptionalField { Abteilung, Lieferant, Lieferschein, Behandlung, Bezeichnung };

// One row of a caption (7 pt) and its value (10 pt); a disabled row keeps its place.
struct CaptionRow {
    QString caption;  // without suffix
    QString value;
    bool enabled = true;
    bool bold = false;  // the value
};

struct StationAddress {
    QString firma1;  // printed bold
    QString firma2;
    QString strasse;
    QString stadt;
};

struct HeaderBlock {
    StationAddress station;
    QImage logo;
    bool logoEnabled = true;
    QString title;
    CaptionRow sampleNumber;                      // value bold 12 pt, right-aligned
    std::optional<CaptionRow> measurementNumber;  // below the sample number (single protocol)
    CaptionRow customer;                          // the caption prints without suffix unless
    bool customerCaptionSuffixed = false;         //   the report asks for it
    QStringList customerAddress;                  // printed only when the customer name is set
    std::vector<CaptionRow> rows;                 // date, time, instrument, tester[, verdict]
    QString signatureCaption;                     // suffixed unless signatureWithoutSuffix
    bool signatureWithoutSuffix = false;
};

namespace reportcommon {

// Font sizes of the report texts, in points.
inline constexpr double LabelPoints = 7.0;
inline constexpr double ValuePoints = 10.0;
inline constexpr double NumberPoints = 12.0;  // sample and measurement number

// `label` followed by the report's suffix.
QString caption(const QString &label, CaptionSuffix suffix);
// A text element at `mm`.
Element textAt(const QRectF &mm, const QString &text, ReportFont font,
               Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// The station's address lines from the settings record's current row.
StationAddress stationAddress(const Table &setup);
// Textzeile, Strasse and Ort of customer `kundeCode` (the sample's own customer, not the
// customers table's current row); empty when there is no such customer.
QStringList customerAddress(Database &db, const QVariant &kundeCode);
// Whether `field` is switched on in the caption row of the current language.
bool optionalFieldShown(const Table &texts, OptionalField field);
// A field's display label, and its current value as plain text.
QString label(const Table &table, const char *field);
QString text(const Table &table, const char *field);
// `value` of `field` as the field's display format shows it; the current row's value when
// none is given.
QString shown(const Table &table, const char *field, const QVariant &value);
QString shown(const Table &table, const char *field);
// The value of a date or time field as the reports print it.
QString dateText(const QVariant &value);
QString timeText(const QVariant &value);

// Lays out the header block at the top of `band`, `widthMm` wide: three columns (address,
// logo, title with the numbers) above a rule, then the customer and the header rows.
// Returns the height it takes.
double addHeaderBlock(Band &band, const HeaderBlock &header, CaptionSuffix suffix, double widthMm);
// Caption-value rows one below the other from `topLeftMm`; `widthsMm` gives the caption
// and the value column. Returns the y below the last row.
double addCaptionRows(Band &band, QPointF topLeftMm, QSizeF widthsMm, const std::vector<CaptionRow> &rows,
                      CaptionSuffix suffix);

// Distance of two caption rows, in millimetres.
inline constexpr double RowPitchMm = 4.2;

} // namespace reportcommon

// The protocol logo "logo.bmp" in AppDir. A report keeps one and loads it on each run: with
// the logo option off the image is disabled; a file that is missing or no picture shows the
// logo message once for that run and leaves the image as the previous run left it.
class ReportLogo
{
public:
    // Runs the logo step of a report's filling; `logoOption` is the options window's switch.
    void load(bool logoOption);
    // The logo option as the settings record stores it.
    static bool optionOf(const Table &setup);

    const QImage &image() const { return m_image; }
    bool enabled() const { return m_enabled; }

private:
    QImage m_image;
    bool m_enabled = true;
};
