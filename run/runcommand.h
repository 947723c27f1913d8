// START as one command: the plan check, the new measurement record (unless the series
// continues), the run, the settling of what the run left, the sample's date stamp, and the
// signals the measurement list and the graph window follow. All steps run within measure(),
// in this order; the run waits in the event loop, so the windows stay live meanwhile.
#pragma once

#include <QObject>

#include <functional>

class TDM;

class RunCommand : public QObject
{
    Q_OBJECT

public:
    // The run into the current measurement record: true when it kept the measurement and
    // finished it (statistics, plan copy, verdict, the measurement's date, export), false when
    // it dropped the record or left it.
    using Run = std::function<bool()>;

    // Works on the data module's current sample and measurement; `dm` must outlive this.
    explicit RunCommand(TDM &dm, QObject *parent = nullptr);

    // The run measure() starts (not owned beyond the function); none leaves the record as made.
    void setRun(Run run) { m_run = std::move(run); }

    // Emits starting(). When the current sample has a test plan: makes the record (or keeps
    // the current one while the series continues) and remembers it in the values editor's
    // bookmark, emits started(), runs, emits settling(),
    // removes the record when the run left it unfinished with fewer than two points, stamps
    // the sample when the run finished, emits finished(). Without a plan the user is told and
    // nothing is made. ended() comes last in every case.
    void measure();

signals:
    void starting();                                 // START taken; the plan check comes next
    void started(qint64 measurement);                // the record (StatMat Lnr) the run goes into
    void settling(qint64 measurement);               // the run is over; its record changes now
    void finished(qint64 measurement, bool kept);    // the run is over and its record settled
    void ended();                                    // the command is over, also after a refusal

private:
    // Removes `measurement` when it still exists with fewer than two points.
    void dropIfLeftShort(qint64 measurement);

    TDM &m_dm;
    Run m_run;
};
