/*
 * Runs the simulated bench from a LineMs timer. Each tick reads the motor's step position as
 * millimetres, logs changes of it, keeps track of the clamped specimen and sends one force line
 * and one travel line to the two instrument simulators. A fresh specimen with a new random
 * strength is clamped once the crosshead returns to zero after pulling. Lines queued by
 * replaceLines take the place of the next streamed lines, one per tick per instrument. log()
 * writes only after logTo has opened the file.
 */
#include "benchdevices.h"

#include "motorini.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

// Space (0x20) is escaped too, and hex digits are lowercase, so "\r" becomes \x0d.
QByteArray escaped(const QByteArray &bytes)
{
    QByteArray out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x21 && u <= 0x7E)
            out += c;
        else
            out += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
    }
    return out;
}

} // namespace

BenchDevices::BenchDevices(QObject *parent) : QObject(parent)
{
    force.setReplyDelayMs(0);
    travel.setReplyDelayMs(0);
    // The program sends speeds as mm/s times its speed factor (Motor.ini, SpeedPer1MM).
    motor.setSpeedScale(StepsPerMm / MotorIniValues{}.SpeedPer1MM);
    connect(&motor, &MotorSimulator::commandReceived, this, [this](const QByteArray &command) {
        log("command", escaped(command));
    });
    // No file can be open yet here, so this first "specimen" event is never logged.
    clampSpecimen();
    connect(&m_timer, &QTimer::timeout, this, &BenchDevices::line);
    m_timer.start(LineMs);
}

double BenchDevices::forceAt(double travelMm)
{
    if (travelMm <= 0.0)
        return 0.0;
    // Worked value at 4.5 mm: elastic 400·(1−e^−5.625) ≈ 398.6, hardening 60·sin(π/2) = 60,
    // necking 0, which gives about 458.6 N. At 5 mm necking takes off 150 N.
    const double elastic = 400.0 * (1.0 - std::exp(-travelMm / 0.8));
    const double hardening = 60.0 * std::sin(std::min(travelMm / 4.5, 1.0) * M_PI / 2.0);
    const double necking = travelMm > 4.5 ? -300.0 * (travelMm - 4.5) : 0.0;
    return elastic + hardening + necking;
}

double BenchDevices::travelMm() const
{
    return motor.positionSteps() / StepsPerMm;
}

bool BenchDevices::logTo(const QString &path)
{
    m_log.setFileName(path);
    return m_log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered);
}

void BenchDevices::clampSpecimen()
{
    // The strength is uniform in [0.9, 1.1).
    m_specimen = {.strength = 0.9 + 0.2 * m_specimens.generateDouble(), .reachedMm = 0.0, .broken = false};
    log("specimen", QByteArray::number(m_specimen.strength, 'f', 3));
}

void BenchDevices::line()
{
    const double x = travelMm();
    // Only moves of 0.0005 mm or more are logged. m_loggedMm starts at −1e9, so the first tick
    // always logs.
    if (std::abs(x - m_loggedMm) >= 0.0005) {
        m_loggedMm = x;
        log("position", QByteArray::number(x, 'f', 3));
    }
    // This check runs before reachedMm is updated, so the new specimen starts from 0. The
    // reachedMm test clamps a new specimen only once per return to zero, not on every tick spent
    // there.
    if (x <= ZeroToleranceMm && m_specimen.reachedMm > ZeroToleranceMm)
        clampSpecimen();
    m_specimen.reachedMm = std::max(m_specimen.reachedMm, x);
    // Once set, broken stays true until the next clamp.
    m_specimen.broken = m_specimen.broken || m_specimen.reachedMm >= BreakMm;
    const double noise = (m_noise.generateDouble() - 0.5) * 2.0;
    // The noise lies in [−1, 1) N. With strength 1.0 at 4.5 mm the line is about 458.6 N; once
    // broken it is 4 N plus noise.
    const double f = (m_specimen.broken ? BrokenRestN : m_specimen.strength * forceAt(x)) + noise;
    sendLine(force, m_forceReplacements, "force", QByteArray::number(f, 'f', 2) + "\r");
    sendLine(travel, m_travelReplacements, "travel", QByteArray::number(x, 'f', 3) + "\r");
}

void BenchDevices::replaceLines(bool travelSensor, const QByteArrayList &lines)
{
    (travelSensor ? m_travelReplacements : m_forceReplacements).append(lines);
}

void BenchDevices::sendLine(InstrumentSimulator &device, QByteArrayList &replacements, const char *name,
                            const QByteArray &line)
{
    // An empty entry is used up as a gap, and the true line goes out in its place.
    if (replacements.isEmpty() || replacements.constFirst().isEmpty()) {
        if (!replacements.isEmpty())
            replacements.removeFirst();
        device.send(line, 0);
        return;
    }
    const QByteArray replaced = replacements.takeFirst();
    log("replaced", name + QByteArray(":") + escaped(replaced));
    device.send(replaced, 0);
}

void BenchDevices::log(const char *event, const QByteArray &detail)
{
    if (!m_log.isOpen())
        return;
    m_log.write(QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\t' + event + '\t' + detail + '\n');
}
