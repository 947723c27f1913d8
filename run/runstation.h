// The run as the program has it: the run window over the real drivers, the data module's
// store and a steady clock. The run command (START) runs it through measureAndWait() into the
// current sample's new measurement record.
#pragma once

#include "datamodulerunstore.h"
#include "driverinstruments.h"
#include "drivermotor.h"
#include "driverrotarydrive.h"
#include "datamodulerunevaluation.h"
#include "programwide.h"
#include "speedcheck.h"
#include "steadyrunclock.h"

#include <QObject>

#include <memory>

class MotorService;
class OverloadCheck;
class RunView;
class TFormComTest;
class TDM;

class RunStation : public QObject
{
    Q_OBJECT

public:
    struct Parts {
        TDM &dm;
        Session &session;          // whose plan the run's measurements are evaluated against
        DriverInstruments::Parts instruments;
        RotaryDrive &drive;
        TMotor1 &motor;
        OverloadCheck &overload;   // the one the device set-up window's value loop uses
    };

    // Creates the run window. `motorService` opens the motor's line and makes its reference
    // run for the run (not owned); null runs the motor without it.
    RunStation(Parts parts, MotorService *motorService, QObject *parent = nullptr);
    ~RunStation() override;

    // Runs the current plan into the data module's current measurement, drawing into `view`
    // (may be null). Returns at once; runEnded() follows.
    void measure(RunView *view);
    // measure() and the wait for its end, with the event loop running so that Stop, Esc and
    // the other windows stay live, then closes the run window; true when the run kept and
    // finished its last measurement.
    bool measureAndWait(RunView *view);
    TFormComTest &window() { return *m_window; }

signals:
    void runEnded();

private:
    void ended();

    TDM &m_dm;
    SteadyRunClock m_clock;
    SpeedCheck m_speed;
    DriverInstruments m_instruments;
    DriverRotaryDrive m_rotary;
    DriverMotor m_motor;
    DataModuleRunEvaluation m_evaluation;
    DataModuleRunStore m_store;
    std::unique_ptr<TFormComTest> m_window;
};

// The program's run station.
inline ProgramWide<RunStation> FormComTestStation;
