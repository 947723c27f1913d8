// The devices of the simulated bench: a force gauge (channel A) and a travel sensor (channel B)
// streaming a tensile test of a sample that yields, peaks and breaks, with noise, and a motor
// controller. Each sits on its own pseudo-terminal.
#pragma once

#include "instrumentsimulator.h"
#include "motorsimulator.h"

#include <QObject>
#include <QRandomGenerator>
#include <QTimer>

class BenchDevices : public QObject
{
    Q_OBJECT

public:
    static constexpr int LineMs = 20;            // one line of each instrument every 20 ms
    static constexpr double MmPerLine = 0.01;    // travel of the crosshead per line
    static constexpr double BreakMm = 5.0;       // the sample breaks here
    static constexpr double CycleMm = 8.0;       // then a fresh sample starts at 0

    explicit BenchDevices(QObject *parent = nullptr);

    // Force in N of the sample at `travelMm`, without noise: rises, flattens, peaks, breaks.
    static double forceAt(double travelMm);

    InstrumentSimulator force;
    InstrumentSimulator travel;
    MotorSimulator motor{1};

private:
    void line();

    QTimer m_timer;
    double m_travelMm = 0.0;
    QRandomGenerator m_noise{20261212};
};
