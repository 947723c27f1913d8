// Starts the simulated bench's devices and prints where they are as shell assignments
// (FORCE_TTY=..., TRAVEL_TTY=..., MOTOR_TTY=...); runs until terminated.
// Usage: simbench_devices [--log <file>]   (the bench's log, see BenchDevices::logTo)
#include "benchdevices.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchDevices devices;
    if (!devices.force.isOpen() || !devices.travel.isOpen() || !devices.motor.isOpen()) {
        std::fprintf(stderr, "simbench_devices: no pseudo-terminal\n");
        return 1;
    }
    const QStringList args = QCoreApplication::arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--log")); at >= 0) {
        if (at + 1 >= args.size() || !devices.logTo(args.at(at + 1))) {
            std::fprintf(stderr, "simbench_devices: cannot write the log file\n");
            return 1;
        }
    }
    std::printf("FORCE_TTY=%s\nTRAVEL_TTY=%s\nMOTOR_TTY=%s\n", qPrintable(devices.force.slavePath()),
                qPrintable(devices.travel.slavePath()), qPrintable(devices.motor.slavePath()));
    std::fflush(stdout);
    return app.exec();
}
