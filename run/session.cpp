// The session. The run state, drawn once:
//
//   Idle --started()--> Measuring --settling()--> Settling --ended()--> Idle
//
// A START refused at the plan check goes from starting() straight to ended() and stays Idle.
#include "session.h"

#include "globals.h"
#include "runcommand.h"
#include "table.h"
#include "tdm.h"

bool samplePlanShown(const TDM &dm, PlanOptions &options)
{
    const Table *plans = dm.TabMessArt;
    const Table *samples = dm.Table1;
    if (!plans || !samples || !plans->isOpen() || !samples->isOpen())
        return false;
    const QVariant code = samples->value(QStringLiteral("MessArtCode"));
    if (code.isNull() || plans->value(QStringLiteral("Code")) != code)
        return false;
    options.load(plans->asText(QStringLiteral("KurveNach")));
    return true;
}

Session::Session(TDM &dm, QObject *parent)
    : QObject(parent), m_dm(dm)
{
    // Whatever moves the sample row (the user's navigation, a selection, a deletion), the plan
    // row follows it at once, so that what reads the plan row reads the sample's plan. The
    // measurements announce the move before the samples do: the session hears them first.
    for (Table *moved : {m_dm.Table1, m_dm.TStatMat}) {
        if (moved) {
            connect(moved, &Table::rowChanged, this, &Session::catchUp);
            connect(moved, &Table::viewChanged, this, &Session::catchUp);
        }
    }
    // A plan stored beside the plan row (the plan editor writes through a view of its own)
    // reaches it when the plan table is read again; the snapshot is taken anew on demand.
    if (Table *plans = m_dm.TabMessArt)
        connect(plans, &Table::viewChanged, this, [this] { m_planStale = true; });
}

const PlanSnapshot &Session::plan()
{
    catchUp();
    return m_plan;
}

bool Session::followsSampleRow() const
{
    const Table *samples = m_dm.Table1;
    const Table *plans = m_dm.TabMessArt;
    if (!samples || !samples->isOpen() || !plans || !plans->isOpen())
        return true;
    const QVariant code = samples->value(QStringLiteral("MessArtCode"));
    return !m_planStale && samples->value(QStringLiteral("MainID")).toLongLong() == m_sample && code == m_planCode
        && (!m_planFound || plans->value(QStringLiteral("Code")) == code);
}

bool Session::readSamplePlan()
{
    if (globals::isSet(globals::AppClosing))
        return false;
    Table *plans = m_dm.TabMessArt;
    if (!plans || !plans->isOpen())
        return false;
    m_sample = 0;
    m_planCode = QVariant();
    m_planFound = false;
    if (Table *samples = m_dm.Table1; samples && samples->isOpen()) {
        m_sample = samples->value(QStringLiteral("MainID")).toLongLong();
        m_planCode = samples->value(QStringLiteral("MessArtCode"));
        plans->locate(QStringLiteral("Code"), m_planCode);
    }
    PlanOptions options;
    m_planFound = samplePlanShown(m_dm, options);
    m_plan = planSnapshotOf(*plans);
    m_planStale = false;
    globals::sessionValues.write().CurKraftModus = quint16(m_plan.runMode);
    return true;
}

void Session::catchUp()
{
    if (!followsSampleRow() && readSamplePlan())
        m_announced.reset();
}

void Session::followCurrentSample()
{
    if (!readSamplePlan())
        return;
    m_announced = m_sample;
    emit planChanged(m_plan);
}

qint64 Session::sample()
{
    catchUp();
    return m_sample;
}

Table *Session::openSamples() const
{
    Table *samples = m_dm.Table1;
    return samples && samples->isOpen() ? samples : nullptr;
}

bool Session::shown(bool moved)
{
    if (!moved)
        return false;
    // What moved the row may have had it announced already (the sample header does).
    if (const qint64 current = sample(); m_announced != current)
        followCurrentSample();
    return true;
}

bool Session::showSample(qint64 mainId)
{
    Table *samples = openSamples();
    return shown(samples && samples->locate(QStringLiteral("MainID"), mainId));
}

bool Session::showNewSample(qint64 mainId)
{
    Table *samples = openSamples();
    return samples && samples->refresh() && showSample(mainId);
}

bool Session::showFirstSample()
{
    Table *samples = openSamples();
    return shown(samples && samples->first() && !samples->isEmpty());
}

bool Session::showSelection(const Predicate &filter)
{
    // A closed table keeps the filter for its opening.
    Table *samples = m_dm.Table1;
    return shown(samples && samples->setFilter(filter));
}

void Session::applyStoredOptions()
{
    const Table *setUp = m_dm.TabSetUp;
    m_options = {.stored = setUp && setUp->isOpen() ? ReserveOptions::read(setUp->asText(QStringLiteral("Reserve")))
                                                    : ReserveOptions::Options{},
                 .optionsWindowBuilt = m_optionsWindowBuilt};
    globals::sessionValues.write().AutoExportOn = globals::toFlag(m_options.autoExport());
    globals::sessionValues.write().MotorConnected = globals::toFlag(m_options.motorConnected());
    emit optionsChanged(m_options);
}

void Session::follow(RunCommand &command)
{
    connect(&command, &RunCommand::started, this, [this] { setRunState(RunState::Measuring); });
    connect(&command, &RunCommand::settling, this, [this] { setRunState(RunState::Settling); });
    connect(&command, &RunCommand::ended, this, [this] { setRunState(RunState::Idle); });
}

void Session::setRunState(RunState state)
{
    if (state == m_runState)
        return;
    m_runState = state;
    emit runStateChanged(state);
}
