// The program's present work as one object: the current sample, its plan, the station's
// options and whether a run goes on. It is the one place that puts the data module's plan
// row on a sample's plan; the windows, the run and the exports take the plan from it, the
// reports read the plan of the sample they print by its key. The windows follow its signals
// instead of switching one another; it is the one writer of the run mode (`CurKraftModus`)
// and of the station options (`AutoExportOn`, `MotorConnected`) that the devices, plans,
// reports and run engine read.
#pragma once

#include "planoptions.h"
#include "plansnapshot.h"
#include "reserveoptions.h"

#include <QObject>
#include <QVariant>

#include <optional>

class Predicate;
class RunCommand;
class Table;
class TDM;

// Whether `dm`'s plan row stands on the current sample's plan, where the session keeps it;
// then loads the plan's option string into `options`. False (nothing loaded) when the tables
// are closed or the sample has no plan.
bool samplePlanShown(const TDM &dm, PlanOptions &options);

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
    // The plan row follows every move of the sample row from now on.
    explicit Session(TDM &dm, QObject *parent = nullptr);

    const Options &options() const { return m_options; }
    RunState runState() const { return m_runState; }

    // The snapshot of the current sample's plan. It first follows the sample row when that
    // moved, or reads the plan again when the plan table was read anew, since the session
    // last read it, so the plan row stands on the sample's plan and the snapshot shows it as
    // stored whenever it is asked; nothing is announced then.
    const PlanSnapshot &plan();

    // While the plans are open: makes the current sample's plan the current plan row, takes
    // its snapshot, writes `CurKraftModus` and emits planChanged(), also when the plan is the
    // one before (a saved plan is read again so). Nothing happens while the plans are closed
    // or the program closes.
    void followCurrentSample();
    // The key (MainID) of the current sample, 0 when there is none; like plan(), it first
    // follows the sample row.
    qint64 sample();
    // Makes the sample `mainId` the current sample and follows it; false (nothing moved) when
    // the sample table does not show it. The windows hear of the sample once: not again
    // when they were last told of it and the sample row has not moved since (the sample
    // header announces the row's moves too).
    bool showSample(qint64 mainId);
    // The same for a sample written to the database past the sample table (a new one, a
    // copy): the table reads its rows again first.
    bool showNewSample(qint64 mainId);
    // The same for the first sample the sample table shows; false when it shows none or
    // cannot be read.
    bool showFirstSample();
    // Narrows the sample table to the samples `filter` lets through (all for an empty one)
    // and shows the first of them; false (nothing changed) when pending edits of the table
    // cannot be stored.
    bool showSelection(const Predicate &filter);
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
    // The sample table when it is open.
    Table *openSamples() const;
    // After `moved` put the sample row on the sample to show: announces it unless the
    // windows were told of it already; returns `moved`.
    bool shown(bool moved);
    // The sample row's key and plan code, and whether the plan row stands on that plan.
    bool followsSampleRow() const;
    bool readSamplePlan();
    void catchUp();
    void setRunState(RunState state);

    TDM &m_dm;
    qint64 m_sample = 0;
    // The sample the windows were last told of; none once the row moved unannounced.
    std::optional<qint64> m_announced;
    QVariant m_planCode;
    bool m_planFound = false;
    bool m_planStale = false;  // the plan table's view changed since the snapshot was taken
    PlanSnapshot m_plan;
    Options m_options;
    bool m_optionsWindowBuilt = false;
    RunState m_runState = RunState::Idle;
};
