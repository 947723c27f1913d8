// The devices of the simulated bench, each on its own pseudo-terminal: a motor controller
// (type 1) drives the crosshead; the travel sensor (channel B) reports the crosshead's
// position and the force gauge (channel A) the force of the specimen clamped at the zero
// position, which rises, peaks and breaks as the crosshead pulls it. Both instruments stream
// one line every LineMs. A fresh specimen, of a strength that varies from one to the next,
// is clamped whenever the crosshead is back at its zero position.
#pragma once

#include "instrumentsimulator.h"
#include "motorsimulator.h"

#include <QByteArrayList>
#include <QFile>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>

class BenchDevices : public QObject
{
    Q_OBJECT

public:
    static constexpr int LineMs = 20;             // one line of each instrument every 20 ms
    static constexpr double StepsPerMm = 20.0;    // the delivered type-1 controller (MOTLIST StepPerMy)
    static constexpr double BreakMm = 5.0;        // the specimen breaks here
    static constexpr double BrokenRestN = 4.0;    // what the gauge still shows once it broke
    static constexpr double ZeroToleranceMm = 0.01;

    explicit BenchDevices(QObject *parent = nullptr);

    // Force in N of an unbroken specimen of nominal strength at `travelMm`, without noise:
    // elastic rise, flattening, a peak of about 459 N at 4.5 mm, necking.
    static double forceAt(double travelMm);
    // The crosshead's position in mm.
    double travelMm() const;
    // Strength factor of the clamped specimen (its force over the nominal one), 0.9 .. 1.1.
    double specimenStrength() const { return m_specimen.strength; }

    // Appends one line per event to `path`: "<ms since the epoch>\t<event>\t<detail>", the
    // events being "command" (each command the controller receives; bytes outside
    // 0x21..0x7E written as \xNN), "position" (each change of the crosshead's position, mm)
    // and "specimen" (a fresh specimen is clamped; its strength factor). False when the file
    // cannot be opened.
    bool logTo(const QString &path);

    // Faults of a reply: the next streamed lines of the force gauge (`travelSensor` false)
    // or of the travel sensor are these bytes instead, one a line, in order; an empty entry
    // lets one true line through. Each replaced line is logged as event "replaced"
    // ("force:" or "travel:" and the bytes, escaped as the commands are).
    void replaceLines(bool travelSensor, const QByteArrayList &lines);

    InstrumentSimulator force;
    InstrumentSimulator travel;
    MotorSimulator motor{1};

private:
    struct Specimen {
        double strength = 1.0;
        double reachedMm = 0.0;    // the farthest the crosshead has pulled it
        bool broken = false;
    };

    void line();
    void clampSpecimen();
    void log(const char *event, const QByteArray &detail);
    void sendLine(InstrumentSimulator &device, QByteArrayList &replacements, const char *name,
                  const QByteArray &line);

    QTimer m_timer;
    // Specimens come in the same order on every start of the bench; the noise is apart.
    QRandomGenerator m_specimens{20261212};
    QRandomGenerator m_noise{1212};
    Specimen m_specimen;
    QByteArrayList m_forceReplacements;
    QByteArrayList m_travelReplacements;
    QFile m_log;
    double m_loggedMm = -1e9;
};
