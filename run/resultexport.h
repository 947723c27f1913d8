// The result text exports: the automatic line appended to "AutoValues.txt" beside the
// database after each measurement, the list export of a sample's measurements and the
// export of a sample with every curve point. Lines are TAB separated and end in CR LF;
// numbers use the locale's decimal separator without group separators; dates and times
// the locale's short date and long time. Files are UTF-8.
#pragma once

#include "plansnapshot.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

class Table;
class TDM;

namespace resultexport {

// The right that guards the exports.
inline constexpr int ExportRight = 11;

// The locale the exports write with: QLocale() without group separators.
QLocale exportLocale();
// `v` fixed-point with `decimals` decimals; values of more than 10 integer digits in
// exponent form.
QString fixedText(double v, int decimals, const QLocale &locale);

// The caption line and the result line of the current sample and measurement (without
// line end). Optional sample columns follow the fields' visibility, result columns the
// plan's options.
QString headerLine(const Table &sample, const Table &measurement, const PlanSnapshot &plan);
QString resultLine(const Table &sample, const Table &measurement, const PlanSnapshot &plan, const QLocale &locale);

// The whole content of a list export / an export with values of the data module's current
// sample. The measurement cursor ends on the first measurement.
QByteArray listExport(TDM &dm, const PlanSnapshot &plan, const QLocale &locale);
QByteArray valuesExport(TDM &dm, const PlanSnapshot &plan, const QLocale &locale);

// "AutoValues.txt" in the folder of `databasePath`.
QString autoValuesPath(const QString &databasePath);
// The proposed file of an export: the sample number made a valid file name, with ".TXT",
// always inside `folder`.
QString proposedExportPath(const QString &folder, const QString &skalaId);

// The automatic export of the current measurement, whose sample has the plan `plan` (the
// run calls it after each finished measurement when `AutoExportOn` is set): creates
// "AutoValues.txt" with the header line when it does not exist, otherwise appends the result
// line. A failure is shown and leaves the file as it was. True on success.
bool appendAutoValues(TDM &dm, const PlanSnapshot &plan);
// The list export (`DatenExportListeStatMat`) and the export with values
// (`DatenExportAllClick`) of the current sample, whose plan is `plan`: check the export
// right, ask for the file, remember its folder, write. True when a file was written.
bool DatenExportListeStatMat(TDM &dm, const PlanSnapshot &plan);
bool DatenExportAllClick(TDM &dm, const PlanSnapshot &plan);

} // namespace resultexport
