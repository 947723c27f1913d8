// The run engine on fake devices that stores through a real store: instruments, motor,
// drives, clock and panel are the fakes of runfakes.h; the points and measurements go to the
// store the test gives, over the data module at its sample and measurement.
#pragma once

#include "runfakes.h"

struct StoringEngine {
    // The engine over the fakes and `store` (not owned; must outlive this object).
    explicit StoringEngine(RunStore &store)
        : engine({instruments, motor, rotary, clock, store, panel, overload, speed, nullptr})
    {
    }

    // Steps until the run ends or `passes` passes were made, `msPerPass` of the clock apart.
    void run(int passes = 100000, std::uint32_t msPerPass = 10)
    {
        for (int i = 0; i < passes && !engine.finished(); ++i) {
            engine.step();
            clock.now += msPerPass;
        }
    }

    FakeInstruments instruments;
    FakeMotor motor;
    FakeRotaryDrive rotary;
    FakeClock clock;
    FakePanel panel;
    OverloadCheck overload;
    SpeedCheck speed{[this] { return clock.now / 1000.0; }};
    RunEngine engine;
};
