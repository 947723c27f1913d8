/*
 * Adapts the motor driver to the run's motor interface. connect() clears the shared ComError flag,
 * has the service read its settings and open the line, and only when no error flag is left clears
 * the driver's abort and marks it online. Most other calls pass straight to the driver; brk()
 * keeps the abort state across the stop, and position() turns a failed read into a failure without
 * text.
 */
#include "drivermotor.h"

#include "globals.h"
#include "motor1.h"
#include "motorservice.h"

#include <algorithm>

DriverMotor::DriverMotor(TMotor1 &motor, MotorService *service) : m_motor(motor), m_service(service) {}

bool DriverMotor::connect()
{
    // Without a service there is no line to open.
    if (!m_service)
        return false;
    globals::ComError = globals::FlagFalse;
    m_service->readSettings();
    (void)m_service->openLine();   // a failed opening has told the user and set ComError
    if (globals::ComError != globals::FlagFalse)
        return false;
    m_motor.setFAbort(false);
    m_motor.setFOnline(true);
    return true;
}

bool DriverMotor::aborted() const { return m_motor.FAbort(); }
void DriverMotor::setAborted(bool on) { m_motor.setFAbort(on); }
bool DriverMotor::stopped() const { return m_motor.isStopped(); }
// The speed is clamped to the 16-bit range: 70000 becomes 65535, and -5 becomes 0.
void DriverMotor::setSpeed(int speed) { m_motor.SetSpeed(quint16(std::clamp(speed, 0, 65535))); }
void DriverMotor::setAccel(int percent) { m_motor.SetAccel(percent); }
void DriverMotor::zero() { m_motor.motorZero(); }
void DriverMotor::goRelNoWait(double mm) { m_motor.MotorGoANoAM(mm); }
void DriverMotor::goRel(double mm) { m_motor.MotorGoA(mm); }
void DriverMotor::microstep(double mm) { m_motor.MotorGoAMicrostep(mm); }
void DriverMotor::afterMove() { m_motor.MotorAfterMove(); }

void DriverMotor::brk()
{
    // The driver skips every command while aborted; the stop command must still go out.
    const bool wasAborted = m_motor.FAbort();
    if (wasAborted)
        m_motor.setFAbort(false);
    m_motor.motorBreak();
    if (wasAborted)
        m_motor.setFAbort(true);
}

void DriverMotor::goZero() { m_motor.motorGoZero(); }

void DriverMotor::referenceRun()
{
    if (m_service)
        m_service->referenceRun();
}

void DriverMotor::startCom() { m_motor.StartCom(); }

QString DriverMotor::readInputs()
{
    m_motor.ReadInputs();
    // The reply text is read from the driver after ReadInputs.
    return m_motor.FReply;
}

Result<double> DriverMotor::position()
{
    double mm = 0.0;
    bool changed = false;
    // The `changed` flag is read but not used; a failed read returns a failure without text.
    if (!m_motor.TT3GetVal(m_motor.FMotorTyp, mm, changed))
        return Failure{};
    return mm;
}
