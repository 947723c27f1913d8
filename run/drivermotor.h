// The run's motor over the motor driver; the line is opened and the reference run made by
// the motor commands the windows share.
#pragma once

#include "runmotor.h"

class MotorService;
class TMotor1;

class DriverMotor : public RunMotor
{
public:
    // `service` may be null: connect() then opens nothing and fails.
    DriverMotor(TMotor1 &motor, MotorService *service);

    bool connect() override;
    bool aborted() const override;
    void setAborted(bool on) override;
    bool stopped() const override;
    void setSpeed(int speed) override;
    void setAccel(int percent) override;
    void zero() override;
    void goRelNoWait(double mm) override;
    void goRel(double mm) override;
    void microstep(double mm) override;
    void afterMove() override;
    void brk() override;
    void goZero() override;
    void referenceRun() override;
    void startCom() override;
    QString readInputs() override;
    Result<double> position() override;

private:
    TMotor1 &m_motor;
    MotorService *m_service;
};
