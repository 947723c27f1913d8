#include "benchdevices.h"

#include <cmath>

BenchDevices::BenchDevices(QObject *parent) : QObject(parent)
{
    force.setReplyDelayMs(0);
    travel.setReplyDelayMs(0);
    connect(&m_timer, &QTimer::timeout, this, &BenchDevices::line);
    m_timer.start(LineMs);
}

double BenchDevices::forceAt(double travelMm)
{
    if (travelMm <= 0.0 || travelMm >= CycleMm)
        return 0.0;
    if (travelMm >= BreakMm)
        return 4.0;                                   // the broken sample's rest
    // Elastic rise, then yield towards a peak of about 450 N near 4.5 mm.
    const double elastic = 400.0 * (1.0 - std::exp(-travelMm / 0.8));
    const double hardening = 60.0 * std::sin(std::min(travelMm / 4.5, 1.0) * M_PI / 2.0);
    const double necking = travelMm > 4.5 ? -300.0 * (travelMm - 4.5) : 0.0;
    return elastic + hardening + necking;
}

void BenchDevices::line()
{
    m_travelMm = m_travelMm + MmPerLine > CycleMm ? 0.0 : m_travelMm + MmPerLine;
    const double noise = (m_noise.generateDouble() - 0.5) * 2.0;
    const double f = forceAt(m_travelMm) + noise;
    force.send(QByteArray::number(f, 'f', 2) + "\r", 0);
    travel.send(QByteArray::number(m_travelMm, 'f', 3) + "\r", 0);
}
