// Starts the simulated bench's devices and prints where they are as shell assignments
// (FORCE_TTY=..., TRAVEL_TTY=..., MOTOR_TTY=...); runs until terminated.
// Usage: simbench_devices [--log <file>]   (the bench's log, see BenchDevices::logTo)
// Standard input takes faults of the instruments' replies, one a line:
//   force <hex bytes>   travel <hex bytes>   the next streamed line is these bytes instead
//   force -             travel -             one true line (a gap between faults)
#include "benchdevices.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

// Reads the fault lines of standard input as they come; stops at its end.
class FaultInput : public QObject
{
public:
    FaultInput(BenchDevices &devices) : m_devices(devices), m_notifier(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &FaultInput::readAvailable);
    }

private:
    void readAvailable()
    {
        char chunk[4096];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            m_notifier.setEnabled(false);
            return;
        }
        m_pending.append(chunk, got);
        for (qsizetype end; (end = m_pending.indexOf('\n')) >= 0; m_pending.remove(0, end + 1)) {
            const QList<QByteArray> words = m_pending.left(end).trimmed().split(' ');
            if (words.size() != 2 || (words[0] != "force" && words[0] != "travel"))
                continue;
            const QByteArray bytes = words[1] == "-" ? QByteArray() : QByteArray::fromHex(words[1]);
            m_devices.replaceLines(words[0] == "travel", {bytes});
        }
    }

    BenchDevices &m_devices;
    QSocketNotifier m_notifier;
    QByteArray m_pending;
};

} // namespace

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
    const FaultInput faults(devices);
    std::printf("FORCE_TTY=%s\nTRAVEL_TTY=%s\nMOTOR_TTY=%s\n", qPrintable(devices.force.slavePath()),
                qPrintable(devices.travel.slavePath()), qPrintable(devices.motor.slavePath()));
    std::fflush(stdout);
    return app.exec();
}
