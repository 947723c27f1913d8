// The motor controller as the run sees it. Every call that moves or waits returns at once
// once the abort flag is set; brk() is the stop command and always goes out.
#pragma once

#include "result.h"

#include <QString>

class RunMotor
{
public:
    virtual ~RunMotor() = default;

    virtual bool connect() = 0;                    // false: the driver has told the user why
    virtual bool aborted() const = 0;
    virtual void setAborted(bool on) = 0;
    // A Stop was given on the motor (its stop button, another window): it holds until the
    // user's next motor command, and nothing but stop commands goes out meanwhile.
    virtual bool stopped() const = 0;
    virtual void setSpeed(int speed) = 0;
    virtual void setAccel(int percent) = 0;
    virtual void zero() = 0;
    virtual void goRelNoWait(double mm) = 0;
    virtual void goRel(double mm) = 0;
    virtual void microstep(double mm) = 0;
    virtual void afterMove() = 0;                  // waits for standstill
    virtual void brk() = 0;
    virtual void goZero() = 0;
    virtual void referenceRun() = 0;
    virtual void startCom() = 0;
    virtual QString readInputs() = 0;              // switch-input digit "0".."7"
    // The position in mm; a failure (without a message) when none arrived.
    virtual Result<double> position() = 0;
};
