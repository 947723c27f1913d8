/*
 * Writes the result text exports from the data module's sample and measurement tables.
 * headerLine() and resultLine() pick their columns by the same rules: visible sample columns, four
 * fixed measurement columns, the windows switched on in the plan, then MaxP when showMaxX is set.
 * That is what makes caption columns and value columns line up. listExport() and valuesExport()
 * build a whole file in memory, walking every measurement through forEachMeasurement(). The two
 * exported commands check the right, ask for a file and hand the bytes to exportfile::replace(),
 * while appendAutoValues() appends one line or creates the file with its header.
 */
#include "resultexport.h"

#include "curvestore.h"
#include "exportfile.h"
#include "globals.h"
#include "rights.h"
#include "shortdate.h"
#include "suspendupdates.h"
#include "table.h"
#include "tdm.h"
#include "texthelpers.h"
#include "textslots.h"
#include "userdialogs.h"
#include "userformssettings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>

namespace resultexport {

namespace {

const QString Tab = QStringLiteral("\t");
const QString LineEnd = QStringLiteral("\r\n");
const QString Filter = QStringLiteral("*.TXT");

// A sample column: the value field, and the field whose visibility decides (empty: always).
struct SampleColumn {
    const char *field;
    const char *shownBy;
};

// Sample columns in their export order; a column whose `shownBy` field is hidden, or is missing
// from the table, is dropped from both the header line and the result line.
const SampleColumn sampleColumns[] = {
    {"SkalaID", nullptr},     {"ChargenNr", nullptr},      {"LookKunde", nullptr},
    {"LookupSkala", nullptr}, {"Abteilung", "Abteilung"},  {"Lieferant", "Lieferant"},
    {"Lieferschein", "Lieferschein"}, {"Behandlung", "Behandlung"}, {"LookBezeichnung", "Bezeichnung"},
};

// The nine header lines of the export with values, one value each; nullptr stands for the
// plan's `Text`.
const char *const valuesHeaderFields[] = {"SkalaID", "LookMessArt", nullptr, "Lieferant", "Abteilung",
                                          "Datum", "LookupPruefer", "LookUrteil", "Bemerk"};

// A field the table does not have counts as hidden.
bool visible(const Table &table, const char *field)
{
    const int i = table.fieldIndex(QString::fromLatin1(field));
    return i >= 0 && table.fields()[std::size_t(i)].visible;
}

QString text(const Table &table, const char *field)
{
    return table.asText(QString::fromLatin1(field));
}

QString label(const Table &table, const char *field)
{
    return table.label(QString::fromLatin1(field));
}

// The sample columns shown, in order.
QList<const SampleColumn *> shownSampleColumns(const Table &sample)
{
    QList<const SampleColumn *> shown;
    for (const SampleColumn &c : sampleColumns) {
        if (!c.shownBy || visible(sample, c.shownBy))
            shown.append(&c);
    }
    return shown;
}

QString fourDecimals(double v, const QLocale &locale)
{
    return fixedText(v, 4, locale);
}

// Walks the measurement table from first to last while SuspendUpdates guards on both tables are
// held, then goes back to the first record. On an empty table `write` is never called.
void forEachMeasurement(TDM &dm, const std::function<void(const Table &)> &write)
{
    Table &statMat = *dm.TStatMat;
    SuspendUpdates pointsQuiet(*dm.Table2);
    SuspendUpdates measurementsQuiet(statMat);
    statMat.first();
    while (!statMat.atEnd()) {
        write(statMat);
        statMat.next();
    }
    statMat.first();
}

// Asks for the export file, starting at the last export folder with the sample number as
// proposal; remembers the chosen file's folder. Empty when cancelled.
QString chooseExportFile(TDM &dm, const QString &caption)
{
    userforms::readExportDir();
    const QString proposal = proposedExportPath(globals::ExportDir, dm.Table1->asText(QStringLiteral("SkalaID")));
    QString file = UserDialogs::instance().chooseSaveFile(caption, proposal, Filter);
    if (file.isEmpty())
        return {};
    // Only a name without any suffix gets ".TXT"; "a.csv" stays as typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".TXT");
    // The folder is remembered before writing, so it stays even when the write then fails.
    globals::ExportDir = QFileInfo(file).absolutePath();
    // A folder that cannot be remembered is told by the close, once.
    userforms::writeExportDir();
    return file;
}

bool writeExport(const QString &file, const QByteArray &bytes)
{
    const QString error = exportfile::replace(file, bytes);
    if (error.isEmpty())
        return true;
    showError(error);
    return false;
}

} // namespace

QLocale exportLocale()
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// Values of magnitude 1e10 or more (eleven integer digits and up) go to exponent form with nine
// decimals; infinities and NaN take the fixed branch. Decimals are clamped to 0..10, so -1 gives 0
// and 12 gives 10.
QString fixedText(double v, int decimals, const QLocale &locale)
{
    if (std::isfinite(v) && std::abs(v) >= 1e10)
        return locale.toString(v, 'E', 9);
    return locale.toString(v, 'f', std::clamp(decimals, 0, 10));
}

// Must choose its columns exactly as resultLine() does; windows marked withUnit get the Y unit in
// brackets after their caption.
QString headerLine(const Table &sample, const Table &measurement, const PlanSnapshot &plan)
{
    QStringList columns;
    for (const SampleColumn *c : shownSampleColumns(sample))
        columns.append(label(sample, c->field));
    for (const char *field : {"MessungNr", "Datum", "Zeit", "LookupPruefer"})
        columns.append(label(measurement, field));
    for (const ToleranceWindowDef &def : toleranceWindows()) {
        const WindowLimits &w = plan.window(def.window);
        if (w.on)
            columns.append(def.withUnit ? w.caption + InBrackets(plan.yUnit) : w.caption);
    }
    if (plan.showMaxX)
        columns.append(label(measurement, "MaxP"));
    return columns.join(Tab);
}

QString resultLine(const Table &sample, const Table &measurement, const PlanSnapshot &plan, const QLocale &locale)
{
    QStringList columns;
    for (const SampleColumn *c : shownSampleColumns(sample))
        columns.append(text(sample, c->field));
    columns.append(text(measurement, "MessungNr"));
    // Date and time are formatted by shortdate from the typed values rather than taken as field
    // text.
    columns.append(shortdate::text(measurement.value(QStringLiteral("Datum")).toDate()));
    columns.append(shortdate::timeText(measurement.value(QStringLiteral("Zeit")).toTime()));
    columns.append(text(measurement, "LookupPruefer"));
    for (const ToleranceWindowDef &def : toleranceWindows()) {
        if (plan.window(def.window).on)
            columns.append(fourDecimals(measurement.asDouble(QString::fromLatin1(def.figureField)), locale));
    }
    if (plan.showMaxX)
        columns.append(fourDecimals(measurement.asDouble(QStringLiteral("MaxP")), locale));
    return columns.join(Tab);
}

QByteArray listExport(TDM &dm, const PlanSnapshot &plan, const QLocale &locale)
{
    QString out = headerLine(*dm.Table1, *dm.TStatMat, plan) + LineEnd;
    forEachMeasurement(dm, [&](const Table &statMat) { out += resultLine(*dm.Table1, statMat, plan, locale) + LineEnd; });
    return out.toUtf8();
}

// Layout: the nine sample lines, then a caption line where each window switched on adds a TAB and
// its caption. Then, for each measurement, a line of its figures built the same way, a blank line,
// the number, date and time lines, one line per point and a closing blank line.
QByteArray valuesExport(TDM &dm, const PlanSnapshot &plan, const QLocale &locale)
{
    const Table &sample = *dm.Table1;
    QString out;
    for (const char *field : valuesHeaderFields) {
        if (!field)
            out += plan.text;
        else if (qstrcmp(field, "Datum") == 0)
            out += shortdate::text(sample.value(QStringLiteral("Datum")).toDate());
        else
            out += text(sample, field);
        out += LineEnd;
    }
    for (const ToleranceWindowDef &def : toleranceWindows()) {
        if (plan.window(def.window).on)
            out += Tab + plan.window(def.window).caption;
    }
    out += LineEnd;
    // Point values are separated by two TABs, so with two decimals and a decimal point, point 3 at
    // x 0.5 and y 12.25 gives "3", TAB, TAB, "0.50", TAB, TAB, "12.25".
    const QString pairSeparator = Tab + Tab;
    forEachMeasurement(dm, [&](const Table &statMat) {
        for (const ToleranceWindowDef &def : toleranceWindows()) {
            if (plan.window(def.window).on)
                out += Tab + fourDecimals(statMat.asDouble(QString::fromLatin1(def.figureField)), locale);
        }
        out += LineEnd + LineEnd;
        out += QStringLiteral("Nr.: ") + text(statMat, "MessungNr") + LineEnd;
        out += shortdate::text(statMat.value(QStringLiteral("Datum")).toDate()) + LineEnd;
        out += shortdate::timeText(statMat.value(QStringLiteral("Zeit")).toTime()) + LineEnd;
        // The point key is the measurement's MainID read as a double plus the current record key;
        // points come from dm.a5 in the order readPoints() returns them.
        const MeasurementKey key{statMat.asDouble(QStringLiteral("MainID")), statMat.currentKey()};
        for (const CurvePoint &p : curvestore::readPoints(dm.a5, key)) {
            out += QString::number(p.laufendeNr) + pairSeparator + fixedText(p.x, plan.xDecimals, locale)
                + pairSeparator + fixedText(p.y, plan.yDecimals, locale);
            // The second curve's pair is written only for plans with more than one curve.
            if (plan.reihen > 1) {
                out += pairSeparator + fixedText(p.x2, plan.xDecimals, locale) + pairSeparator
                    + fixedText(p.y2, plan.yDecimals, locale);
            }
            out += LineEnd;
        }
        out += LineEnd;
    });
    return out.toUtf8();
}

QString autoValuesPath(const QString &databasePath)
{
    return QDir(QFileInfo(databasePath).absolutePath()).filePath(QStringLiteral("AutoValues.txt"));
}

QString proposedExportPath(const QString &folder, const QString &skalaId)
{
    // MakeValidFileName leaves no separator and no dot; fileName() is the second guard.
    const QString name = QFileInfo(MakeValidFileName(skalaId)).fileName();
    return QDir(folder).filePath(name + QStringLiteral(".TXT"));
}

// The header line is written only when the file is created; an existing file gets just the new
// line, whatever plan its earlier lines came from.
bool appendAutoValues(TDM &dm, const PlanSnapshot &plan)
{
    const QString path = autoValuesPath(dm.a5.path());
    const QString line = resultLine(*dm.Table1, *dm.TStatMat, plan, exportLocale()) + LineEnd;
    const QString error = QFileInfo::exists(path)
        ? exportfile::append(path, line.toUtf8())
        : exportfile::replace(path, (headerLine(*dm.Table1, *dm.TStatMat, plan) + LineEnd + line).toUtf8());
    if (error.isEmpty())
        return true;
    showError(error);
    return false;
}

bool DatenExportListeStatMat(TDM &dm, const PlanSnapshot &plan)
{
    // The list carries the results the list's spreadsheet export carries: the export right
    // guards both, or a tester without it could take the results out through this one.
    if (!CheckRight(ExportRight))
        return false;
    const QString file = chooseExportFile(dm, QString());
    // An empty file name means the user cancelled; nothing is written and the result is false.
    return !file.isEmpty() && writeExport(file, listExport(dm, plan, exportLocale()));
}

bool DatenExportAllClick(TDM &dm, const PlanSnapshot &plan)
{
    if (!CheckRight(ExportRight))
        return false;
    const QString file = chooseExportFile(dm, uiText(TextSlot::SaveFileTitle));
    return !file.isEmpty() && writeExport(file, valuesExport(dm, plan, exportLocale()));
}

} // namespace resultexport
