// The program's present work as one object: the plan of the current sample, the station's
// options and whether a run goes on. The windows follow its signals instead of switching one
// another; it is the one writer of the run mode (`CurKraftModus`) and of the station options
// (`AutoExportOn`, `MotorConnected`) that the devices, plans, reports and run engine read.
#pragma once

#include "plansnapshot.h"
#include "reserveoptions.h"

#include <QObject>

class RunCommand;
class TDM;

class Session : public QObject
{
    Q_OBJECT

public:
    // Where the run command stands: Measuring from its started() to its settling(), Settling
    // from there to its ended(), Idle otherwise (also during the plan check of START).
    enum class RunState { Idle, Measuring, Settling };
    Q_ENUM(RunState)

    // The station options as they were last applied.
    struct Options {
        ReserveOptions::Options stored;  // as the settings record holds them
        // The options window is built: it puts the stored options in order, so before it
        // is, tool tips stay on and nothing is exported.
        bool optionsWindowBuilt = false;

        bool hintsOn() const { return !optionsWindowBuilt || stored.hints; }
        bool autoExport() const { return optionsWindowBuilt && stored.autoExport; }
        bool motorConnected() const { return stored.motor; }
    };

    // Works on the data module's sample, plan and settings tables; `dm` must outlive this.
    explicit Session(TDM &dm, QObject *parent = nullptr);

    const Options &options() const { return m_options; }
    RunState runState() const { return m_runState; }

    // While the plans are open: makes the current sample's plan the current plan row, takes
    // its snapshot, writes `CurKraftModus` and emits planChanged(), also when the plan is the
    // one before. Nothing happens while the plans are closed or the program closes.
    void followCurrentSample();
    // Reads the settings record's option string (all off while no record is open), writes
    // `AutoExportOn` and `MotorConnected` and emits optionsChanged(), also when unchanged.
    void applyStoredOptions();
    // The options window exists from now on; the next applyStoredOptions() heeds it.
    void setOptionsWindowBuilt() { m_optionsWindowBuilt = true; }
    // Follows the run state of `command`, which must outlive this; runStateChanged() on each
    // change.
    void follow(RunCommand &command);

signals:
    void planChanged(const PlanSnapshot &plan);
    void optionsChanged(const Session::Options &options);
    void runStateChanged(Session::RunState state);

private:
    void setRunState(RunState state);

    TDM &m_dm;
    PlanSnapshot m_plan;
    Options m_options;
    bool m_optionsWindowBuilt = false;
    RunState m_runState = RunState::Idle;
};
