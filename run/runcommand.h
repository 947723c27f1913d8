// START as one command: the plan check, the measurement record (a new one, or the current
// one while the series continues), the run, the sample's date stamp, and the signals the
// measurement list and the graph window follow. All steps run within measure(), in this
// order; the run waits in the event loop, so the windows stay live meanwhile.
#pragma once

#include "result.h"

#include <QObject>

#include <functional>

class TDM;

class RunCommand : public QObject
{
    Q_OBJECT

public:
    // The run into the current measurement record: true when it kept the measurement and
    // finished it (statistics, plan copy, verdict, the measurement's date, export). A run
    // that does not keep it removes it, or leaves it marked for the next start when its
    // storage failed (it has told the user then).
    using Run = std::function<bool()>;

    // Works on the data module's current sample and measurement; `dm` must outlive this.
    explicit RunCommand(TDM &dm, QObject *parent = nullptr);

    // The run measure() starts (not owned beyond the function); none leaves the record as made.
    void setRun(Run run) { m_run = std::move(run); }

    // Emits starting(). When the current sample has a test plan: stores the record first (a
    // new one, or the current one written back while the series continues) and goes on only
    // when it is stored: remembers it in the values editor's bookmark, emits started(),
    // runs, emits settling(), stamps the sample when the run finished the measurement,
    // emits finished(). A record that cannot be stored is told in one message, and nothing
    // is run. Without a plan the user is told and nothing is made. ended() comes last in
    // every case.
    void measure();

signals:
    void starting();                                 // START taken; the plan check comes next
    void started(qint64 measurement);                // the record (StatMat Lnr) the run goes into
    void settling(qint64 measurement);               // the run is over; its record changes now
    void finished(qint64 measurement, bool kept);    // the run is over and its record settled
    void ended();                                    // the command is over, also after a refusal

private:
    // The record the run goes into (its StatMat Lnr), stored; else why it cannot be.
    Result<qint64> storedRecord();
    void run(qint64 measurement);

    TDM &m_dm;
    Run m_run;
};
