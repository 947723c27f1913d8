// A motor simulator of one type and the driver connected to it on COM 7, as the callers
// connect the driver; shared by the motor driver tests.
#pragma once

#include "motor1.h"
#include "motorsimulator.h"

#include <QtGlobal>

struct MotorBench {
    explicit MotorBench(int type, double stepsPerMM = 20.0)
        : sim(type)
    {
        qputenv("VG_COM_7", sim.slavePath().toLocal8Bit());
        motor.FMotorTyp = type;
        motor.FStepsPerMM = stepsPerMM;
        motor.setFAbort(false);
        motor.setFOnline(true);
        motor.MotorOpen(7);
        sim.clearLog();
    }
    MotorSimulator sim;
    TMotor1 motor;
};
