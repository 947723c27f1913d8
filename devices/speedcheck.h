// The speed measurement of a move (SpeedCheck): times the move from 10 % of the distance
// to 90 % (rotary drive, device code 21) or 60 % (motor) and gives the speed and, in angle
// mode, the revolutions per minute. Keeps its marks in the program-wide Speed* values.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class SpeedCheck
{
public:
    // Seconds on a steady clock (the stopwatch).
    using Clock = std::function<double()>;
    // The texts of the speed labels once the stop mark is taken.
    struct Shown {
        QString speed;   // Label18, 1 decimal
        QString rpm;     // Label20, 1 decimal in angle mode, else empty
    };

    // `clock` defaults to a monotonic clock.
    explicit SpeedCheck(Clock clock = {});

    // Arms a measurement: SpeedCheckOn set, marks and positions cleared.
    void arm();
    // One step at `position` of a move over `distance`; nothing while not armed. Returns
    // the label texts when this step took the stop mark with a positive time.
    std::optional<Shown> step(double position, double distance);

private:
    Clock m_clock;
    double m_startSeconds = 0.0;
};
