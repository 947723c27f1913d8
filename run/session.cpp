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

Session::Session(TDM &dm, QObject *parent)
    : QObject(parent), m_dm(dm)
{
}

void Session::followCurrentSample()
{
    if (globals::isSet(globals::AppClosing))
        return;
    Table *plans = m_dm.TabMessArt;
    if (!plans || !plans->isOpen())
        return;
    if (Table *samples = m_dm.Table1; samples && samples->isOpen())
        plans->locate(QStringLiteral("Code"), samples->value(QStringLiteral("MessArtCode")));
    m_plan = planSnapshotOf(*plans);
    globals::sessionValues.write().CurKraftModus = quint16(m_plan.runMode);
    emit planChanged(m_plan);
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
