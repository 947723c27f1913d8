// The run's motor over the motor driver, connected through the manual motor window.
#pragma once

#include "runmotor.h"

class TFormMotor;
class TMotor1;

class DriverMotor : public RunMotor
{
public:
    // `window` may be null: connect() then opens nothing and fails.
    DriverMotor(TMotor1 &motor, TFormMotor *window);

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
    TFormMotor *m_window;
};
