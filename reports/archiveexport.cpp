/*
 * Builds the archive exports from the samples in view. textLines reads every plan's text and step
 * once from MessArt into a hash keyed by Code. It then walks a snapshot of the table's rows and
 * writes the ten lines listed in Lines for each one: sample fields go through their display text,
 * and plan fields come from the hash by the row's MessArtCode. writeSpreadsheet hands the same
 * view and the seventeen field names in spreadsheetFields to the xlsx writer.
 */
#include "archiveexport.h"

#include "database.h"
#include "table.h"
#include "xlsxexport.h"

#include <QHash>

namespace archiveexport {

namespace {

const QString LineEnd = QStringLiteral("\r\n");
const QString SheetName = QStringLiteral("ARCHIV");

// Where a line of the text export comes from: a field of the sample, or the text or the
// step of the sample's plan.
enum class Source { Sample, PlanText, PlanStep };

struct Line {
    Source source;
    const char *field = nullptr;  // of the sample
};

// Order of entries is the order of a sample's ten lines.
const Line Lines[] = {
    {Source::Sample, "SkalaID"},   {Source::Sample, "LookMessArt"},   {Source::PlanText},
    {Source::Sample, "Lieferant"}, {Source::Sample, "Abteilung"},     {Source::PlanStep},
    {Source::Sample, "Datum"},     {Source::Sample, "LookupPruefer"}, {Source::Sample, "LookUrteil"},
    {Source::Sample, "Bemerk"},
};

struct PlanTexts {
    QString text;
    QVariant step;
};

// One query for all plans instead of one per sample; on failure the database's error text is
// written through `error`, which must point somewhere.
std::optional<QHash<qint64, PlanTexts>> readPlans(Database &db, QString *error)
{
    const QueryResult plans = db.query(QStringLiteral(R"(SELECT "Code", "Text", "Step" FROM "MessArt")"));
    if (!plans.ok) {
        *error = db.lastError();
        return std::nullopt;
    }
    QHash<qint64, PlanTexts> byCode;
    for (const QVariantList &row : plans.rows)
        byCode.insert(row[0].toLongLong(), {row[1].toString(), row[2]});
    return byCode;
}

QString numberText(const QVariant &value, QLocale locale)
{
    if (value.isNull())
        return {};
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Up to 15 significant digits without grouping; for example, 0.5 prints as "0,5" in a German
    // locale. A null step gives an empty line.
    return locale.toString(value.toDouble(), 'g', 15);
}

} // namespace

std::optional<QByteArray> textLines(const Table &samples, Database &db, const QLocale &locale, QString *error)
{
    const std::optional<QHash<qint64, PlanTexts>> plans = readPlans(db, error);
    if (!plans)
        return std::nullopt;
    const int planCode = samples.fieldIndex(QStringLiteral("MessArtCode"));
    QString out;
    for (const QVariantList &row : samples.rows()) {
        // A plan code missing from the hash yields an empty text and a null step, so that sample
        // still gets its ten lines, two of them empty.
        const PlanTexts plan = plans->value(row[planCode].toLongLong());
        for (const Line &line : Lines) {
            switch (line.source) {
            case Source::PlanText:
                out += plan.text;
                break;
            case Source::PlanStep:
                out += numberText(plan.step, locale);
                break;
            case Source::Sample: {
                const int index = samples.fieldIndex(QString::fromLatin1(line.field));
                out += samples.fields()[std::size_t(index)].displayText(row[index]);
                break;
            }
            }
            // Every line ends in CR LF, empty ones included, so each sample takes exactly ten
            // lines.
            out += LineEnd;
        }
    }
    return out.toUtf8();
}

const QStringList &spreadsheetFields()
{
    static const QStringList fields{
        QStringLiteral("MainID"),       QStringLiteral("SkalaID"),       QStringLiteral("ChargenNr"),
        QStringLiteral("Datum"),        QStringLiteral("Bemerk"),        QStringLiteral("Abteilung"),
        QStringLiteral("Lieferant"),    QStringLiteral("Lieferschein"),  QStringLiteral("Behandlung"),
        QStringLiteral("Zeit"),         QStringLiteral("Komentar"),      QStringLiteral("LookKunde"),
        QStringLiteral("LookupSkala"),  QStringLiteral("LookUrteil"),    QStringLiteral("LookupPruefer"),
        QStringLiteral("LookMessArt"),  QStringLiteral("LookBezeichnung"),
    };
    return fields;
}

std::optional<QString> writeSpreadsheet(const Table &samples, const QString &path)
{
    return xlsxexport::writeTable(path, SheetName, samples, spreadsheetFields());
}

} // namespace archiveexport
