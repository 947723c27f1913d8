// The speed measurement of a move (SpeedCheck): times the move from 10 % of the distance
// to 90 % (a device whose speed follows its angle) or 60 % (motor) and gives the speed and, in angle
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
    // A run's fresh start: the measured speed, marks and positions cleared; armed when `on`.
    void reset(bool on);
    // One step at `position` of a move over `distance`: a rotary drive's angle counts
    // (`rotaryDrive`, divided by `countsPerDegree`) or a motor position in mm; nothing while
    // not armed. Returns the label texts when this step took the stop mark with a positive time.
    std::optional<Shown> step(double position, double distance, bool rotaryDrive, double countsPerDegree);
    // The speed of the last measurement (0 while none was taken).
    double measuredSpeed() const;

private:
    Clock m_clock;
    double m_startSeconds = 0.0;
};
