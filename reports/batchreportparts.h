// What the reports over the measurements of the current sample share (the batch list, the
// histogram report and the statistics of a measurement series): the header block filled
// from the sample, the sample block, the measurements as report rows, a column of the
// detail with its caption, and the page footer. Everything is read from the current rows;
// nothing here moves a cursor.
#pragma once

#include "reportcommon.h"
#include "reportmodel.h"

#include <QList>
#include <QStringList>

class TDM;
class Table;

// How a report run ends: in the modal preview or on the printer (or the PDF folder of the
// print setting) without a dialog.
enum class ReportRun { Preview, Print };

namespace batchreport {

inline constexpr CaptionSuffix Suffix = CaptionSuffix::SpacedColon;
inline constexpr double DetailPoints = 7.0;
inline constexpr double SummaryPoints = 8.0;
inline constexpr double DetailRowMm = 4.0;

// The header block of a sample report: title from the settings field `titleField`, the
// sample's date, time and tester, the instrument, no verdict; the logo step runs here.
HeaderBlock header(TDM &dm, ReportLogo &logo, const char *titleField);
// The left column of the sample block: scale, batch number and the three optional fields
// Abteilung, Lieferant, Lieferschein (each switched by its F5CB..F7CB).
std::vector<CaptionRow> sampleRows(TDM &dm);
// The page header: `header` over the width and a rule below it.
void addPageHeader(Report &report, const HeaderBlock &header, double widthMm);
// The sample block of the batch list and the histogram report, a child of the page header
// `widthMm` wide: sampleRows() at the left, LookBezeichnung (F9CB) and Behandlung (F8CB) in
// the middle, the count of StatAll (bold) at the right.
void addSampleBlock(Report &report, TDM &dm, double widthMm);

// The measurements of the current sample in the table's order, one row per measurement
// with the values of `fields` (stored or lookup fields).
std::vector<QVariantList> measurementRows(const Table &measurements, const QStringList &fields);
// The decimals of a number field's display format ("0.00" gives 2); none for other fields.
std::optional<int> decimalsOf(Table &table, const QString &field);

// One column of a report over measurements: its caption in the column header and its
// field in the detail band.
struct Column {
    QString caption;
    int row = -1;            // the column's index in the report rows
    double leftMm = 0.0;
    double widthMm = 0.0;
    std::optional<int> decimals;
    bool enabled = true;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};
// The italic captions of `columns` at `top` of `header`, their fields in `detail`.
void addColumns(Band &header, double top, Band &detail, const std::vector<Column> &columns);

// The page footer: `pagePrefix` and the page number at the left, the footer line at the
// right of `widthMm`.
Band &addPageFooter(Report &report, const QString &pagePrefix, double widthMm);

// The text of a statistics value: fixed-point with 3 decimals.
QString fixed3(double value);

// Runs `report` as `run` asks, a preview over `parent`; false when printing was refused or
// failed (a preview returns true once closed).
bool runReport(const Report &report, ReportRun run, QWidget *parent);

} // namespace batchreport
