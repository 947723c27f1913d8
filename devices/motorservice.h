// The motor commands a user gives from the windows: the line opened and closed, Stop, jog
// steps, zero, the reference run, the controller's set-up strings, the limit-switch polarity
// and the switch inputs. The one place that drives the motor driver for them; the manual
// motor window, the main window's motor buttons and the measurement list call it, the run
// engine moves the motor through its own adapter.
//
// Line: not open -> open (openLine, also ensureOpen before a command that needs the line)
// -> closed (closeLine, closeAfterRun, closeForExit). The manual motor window shows anew
// as not open (forgetLine): its user opens the line again.
//
// Stop ends the command in progress at once and only stop commands follow on the wire
// until the user's next command (every other command here begins one).
#pragma once

#include "motorprotocols.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class TMotor1;

// What opening the line takes from the current motor list row and the settings record.
struct MotorConnection {
    double stepsPerMM = 0.0;      // MOTLIST.StepPerMy
    int com = 1;                  // SetUpSt.MotorCom
    int motorTyp = MotorTyp1;     // SetUpSt.MotorTyp
    quint16 handlingSpeed = 0;    // MOTLIST.HandlingSpeed
};

class MotorService : public QObject
{
    Q_OBJECT

public:
    // One jog step: the travel before the direction of Motor.ini, the speed, and the
    // program a type-3 controller starts for it.
    struct Jog {
        double travelMM = 0.0;
        bool handlingSpeed = true;   // false: speed 2
        int program = 0;             // 1..4; 0 = none
        bool programAsLetter = false;
    };

    // The commands over `motor` (not owned; must outlive this object).
    explicit MotorService(TMotor1 &motor, QObject *parent = nullptr);

    // Where openLine() takes the motor list row and the settings from (the start-up's
    // tables); without one, the defaults of MotorConnection.
    void setConnectionSource(std::function<MotorConnection()> source) { m_connection = std::move(source); }

    // --- the line ---------------------------------------------------------------------
    // The line has been opened by these commands (also when the port then failed to open:
    // the driver is offline then and has told the user).
    bool lineOpen() const { return m_open; }
    // Re-reads Motor.ini into the settings and the driver's motor type.
    void readSettings();
    // Takes the connection, writes Motor.ini and opens the port with the type's start and
    // reset. A Motor.ini that cannot be written is told, then "port cannot be opened"; the
    // driver is aborted and offline, ComError set and the line stays as it was. True when
    // the line counts as open.
    bool openLine();
    // readSettings() and openLine() unless the line is open already.
    void ensureOpen();
    // The manual motor window shows afresh: the line counts as not open until it opens it.
    void forgetLine();
    // Brakes and closes the port (each only while the driver is not aborted) when the line
    // is open, then aborts the driver.
    void closeLine();
    // After a run, with the motor option on: closes the port.
    void closeAfterRun();
    // At the program's end, when the line is open: brakes and closes.
    void closeForExit();
    // The motor option: without it the driver has no motor type.
    void applyMotorOption(bool on);
    int motorType() const;

    // --- commands ---------------------------------------------------------------------
    // Stop: opens the line first when it is not open; the command in progress ends after its
    // current wait; brake, then the port re-opened with the reset.
    void stop();
    // A jog step at the handling speed or speed 2, without waiting for standstill.
    void jog(const Jog &step);
    // The reference run at the handling speed, unless the driver is aborted.
    void referenceRun();
    // The current position becomes zero.
    void zero();
    // The controller's set-up strings (types 1 and 5; other types nothing).
    void initialiseController();
    // The switch-input digit as the controller sends it, trimmed; none while aborted.
    std::optional<QString> readSwitchInputs();
    // Limit switches normally closed / normally open.
    void limitSwitchesOpener();
    void limitSwitchesCloser();

signals:
    // The driver became busy or idle.
    void busyChanged(bool busy);

private:
    TMotor1 &m_motor;
    std::function<MotorConnection()> m_connection;
    bool m_open = false;
};
