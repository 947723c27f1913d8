/*
 * GetStat picks the row for the statistic number, reads the sample's plan by its MessArtCode
 * through PlanRow, and takes the value's limits from it. MakeBarDataMem posts the pending
 * measurement and reads the value and Reserve2 columns in one query; the histogram and capability
 * figures come from those values. MakeStatMem then writes the figures into StatAll, and only if
 * that succeeds does WriteToltoTable1 write the limits into the sample. The first failure is
 * reported through the database's last error.
 */
#include "samplestatistics.h"

#include "planoptions.h"
#include "table.h"
#include "tdm.h"

#include <array>

namespace {

// The twelve figures in StatAll's fields.
struct FigureField {
    const char *field;
    // A pointer to member lets MakeStatMem copy all twelve figures in one loop.
    double CapabilityFigures::*figure;
};
constexpr std::array<FigureField, 12> FigureFields{{
    {"Anzahl", &CapabilityFigures::Anzahl},
    {"Min", &CapabilityFigures::Min},
    {"Max", &CapabilityFigures::Max},
    {"Range", &CapabilityFigures::Range},
    {"Mittelwert", &CapabilityFigures::Mittelwert},
    {"StAbweichung", &CapabilityFigures::StAbweichung},
    {"Varianz", &CapabilityFigures::Varianz},
    {"VarKoef", &CapabilityFigures::VarKoef},
    {"CPK", &CapabilityFigures::CPK},
    {"CM", &CapabilityFigures::CM},
    {"Gut", &CapabilityFigures::Gut},
    {"Schlecht", &CapabilityFigures::Schlecht},
}};

// The limit is zero when no plan was found or the statistic has no limit field (numbers 9 and 10).
double planLimit(const Table &plans, bool found, const char *field)
{
    return found && field ? plans.asDouble(QString::fromLatin1(field)) : 0.0;
}

} // namespace

SampleStatistics::SampleStatistics(TDM &dm)
    : m_db(dm.a5),
      m_samples(*dm.Table1),
      m_measurements(*dm.TStatMat),
      m_statistics(*dm.TStatAll),
      m_plan(dm)
{
}

StatisticsPass SampleStatistics::GetStat(int number)
{
    const StatisticField &field = StatisticField::of(number);
    StatisticsPass pass;
    pass.number = field.number;
    if (!m_measurements.isOpen() || !m_samples.isOpen() || m_samples.isEmpty())
        return pass;
    pass.ran = true;

    const bool planFound = m_plan.show(m_samples.value(QStringLiteral("MessArtCode")));
    const Table &plan = m_plan.row();
    PlanOptions options;
    // Without a plan the options stay as constructed, and the labels are still read from the plan
    // row.
    if (planFound)
        options.load(plan.asText(QStringLiteral("KurveNach")));
    pass.show3s = options.checked(PlanOptions::Option::Show3s);
    pass.lowerLabel = plan.label(QStringLiteral("UTolA"));
    pass.upperLabel = plan.label(QStringLiteral("OTolA"));
    const QString valueField = QString::fromLatin1(field.value);
    if (field.namesCaption())
        pass.valueLabel = m_measurements.label(valueField);

    // Number 2, for example, takes MidU as its upper limit and MidL as its lower limit.
    const double upper = planLimit(plan, planFound, field.upper);
    const double lower = planLimit(plan, planFound, field.lower);
    pass.lower = lower;
    pass.upper = upper;
    pass.values = MakeBarDataMem(valueField, pass.error);
    // A failed read returns before anything is written, so StatAll and the sample stay as they
    // were.
    if (!pass.error.isEmpty())
        return pass;
    pass.histogram = histogramClasses(pass.values);
    pass.figures = capabilityFigures(pass.values, lower, upper);
    // The sample's limits go in last: after a post of the sample the data module reads the
    // samples and their measurements anew, which nothing in this pass needs to wait for.
    if (!MakeStatMem(pass.figures) || !WriteToltoTable1(upper, lower))
        pass.error = m_db.lastError();
    return pass;
}

bool SampleStatistics::WriteToltoTable1(double upper, double lower)
{
    const QString upperField = QStringLiteral("OtolA");
    const QString lowerField = QStringLiteral("UtolA");
    // Limits the sample already holds, with nothing else pending, need no post.
    if (m_samples.state() == Table::State::Browse && !m_samples.isNull(upperField) && !m_samples.isNull(lowerField)
        && m_samples.asDouble(upperField) == upper && m_samples.asDouble(lowerField) == lower)
        return true;
    // The current measurement's Lnr is kept so that it can be found again after the post.
    const QVariant currentMeasurement = m_measurements.value(QStringLiteral("Lnr"));
    m_samples.edit();
    m_samples.setValue(upperField, upper);
    m_samples.setValue(lowerField, lower);
    const bool posted = m_samples.post();
    // Posting the sample sends its measurements back to the first one; the current one stays.
    if (!currentMeasurement.isNull())
        m_measurements.locate(QStringLiteral("Lnr"), currentMeasurement);
    return posted;
}

std::vector<double> SampleStatistics::MakeBarDataMem(const QString &field, QString &error)
{
    // What the tester has typed into the current measurement counts too.
    if (!m_measurements.post()) {
        error = m_db.lastError();
        return {};
    }
    // Column 0 holds the value and column 1 the Reserve2 mark.
    const QueryResult rows = m_measurements.columns({field, QStringLiteral("Reserve2")});
    if (!rows.ok) {
        error = m_db.lastError();
        return {};
    }
    std::vector<double> values;
    // The count is taken before marked rows are dropped, so three rows with two marked yield one
    // value.
    if (rows.rows.size() < 2)
        return values;
    values.reserve(rows.rows.size());
    for (const QVariantList &row : rows.rows) {
        // A mark in Reserve2 leaves the measurement out of every evaluation.
        if (row[1].toString().trimmed().isEmpty())
            values.push_back(row[0].toDouble());
    }
    return values;
}

bool SampleStatistics::MakeStatMem(const CapabilityFigures &figures)
{
    // first() moves to the sample's first statistics record, and its failure fails the write. An
    // empty view gets a new record; otherwise the first record is edited.
    if (!m_statistics.first())
        return false;
    if (m_statistics.isEmpty()) {
        if (!m_statistics.append())
            return false;
    } else {
        m_statistics.edit();
    }
    for (const FigureField &f : FigureFields)
        m_statistics.setValue(QString::fromLatin1(f.field), figures.*f.figure);
    return m_statistics.post();
}
