// One serial port of the program over QSerialPort: opened by COM number through the COM
// map, run-time line settings (recorded even where a pseudo-terminal refuses them), data
// triggers on terminator strings, character and string I/O with pushed writes, capped
// trace and log files, and one clean "device lost" when the device hangs up.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <memory>
#include <optional>

// The framing, rate and modem lines a SerialLine was asked for.
struct LineSettings {
    int comNumber = 1;
    qint32 baud = 9600;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    bool dtr = true;     // a port raises DTR and RTS when it opens
    bool rts = true;

    friend bool operator==(const LineSettings &, const LineSettings &) = default;
};

// A capped text file of the port's traffic (trace) or of its events (log).
struct PortFile {
    bool on = false;
    QString path;
    qint64 capBytes = 0;   // the file restarts empty before it would grow past this size
};

class SerialLine : public QObject
{
    Q_OBJECT

public:
    static constexpr int MinComNumber = 1;
    static constexpr int MaxComNumber = 99;

    // True for the COM numbers the program's serial ports may use (1..99).
    static bool isValidComNumber(int comNumber);
    // True for the baud rates the program offers (300 .. 115200, standard rates only).
    static bool isSupportedBaud(qint32 baud);
    // The port-availability test: COM `comNumber` maps to a device that is present (it can
    // be opened now, or another user holds it open).
    static bool isPortAvailable(int comNumber);

    explicit SerialLine(QObject *parent = nullptr);
    ~SerialLine() override;

    // --- settings: always recorded; applied at once when the port is open --------------
    // The settings last asked for (what tests assert, whatever the device accepted).
    const LineSettings &settings() const;
    // Records the COM number for the next open(); false (nothing changed) when invalid.
    bool setComNumber(int comNumber);
    // Sets the rate; false (nothing changed) for an unsupported rate.
    bool setBaud(qint32 baud);
    // Sets data bits, parity and stop bits; a pty's refusal counts as done.
    void setFraming(QSerialPort::DataBits dataBits, QSerialPort::Parity parity,
                    QSerialPort::StopBits stopBits);
    // Sets the DTR line; emits dtrRequested (a pty has no such line).
    void setDtr(bool on);

    // --- open and close -------------------------------------------------------------
    // Opens the recorded COM number with the recorded settings; an open port is closed and
    // opened again. False with errorString() when the number is unmapped or the device
    // cannot be opened. Clears the device-lost state. The calling thread, which the line's
    // input wakes, asks the scheduler for prompt wake-ups (promptwakeup.h).
    bool open();
    // Closes the port (nothing when closed); removes its data triggers and discards input.
    void close();
    bool isOpen() const;
    // The device hung up or failed while open; stays set until the next open().
    bool isDeviceLost() const;
    // Text of the last failure ("COM 3: device lost", an open error, ...).
    QString errorString() const;
    // Path the COM number mapped to at the last open().
    QString devicePath() const;

    // --- I/O (all false / empty when the port is not open) --------------------------
    // Sends `bytes` and returns once they were handed to the device (or the port failed).
    bool write(const QByteArray &bytes);
    bool putChar(char c);
    // Pulls what the device has received and returns the count of characters waiting.
    int bytesWaiting();
    // Takes the next waiting character; nullopt when none is waiting.
    std::optional<char> takeChar();
    // Discards received input: the driver's, Qt's and our own buffer.
    void flushInput();
    // Lets pending output drain to the device (nothing is discarded).
    void flushOutput();
    // Pulls pending input and delivers its dataAvailable / triggerMatched events now, for
    // readers that poll from inside a loop. Not re-entrant: a
    // call from inside one of those events only pulls bytes.
    void dispatchEvents();

    // --- data triggers ---------------------------------------------------------------
    // Installs a case-sensitive trigger on `text`; returns its handle (> 0), 0 for an
    // empty text. Several triggers may be installed; each match emits triggerMatched.
    int addDataTrigger(const QByteArray &text);
    void removeDataTrigger(int handle);

    // --- trace and log --------------------------------------------------------------
    void setTrace(const PortFile &trace);
    void setLog(const PortFile &log);
    const PortFile &trace() const;
    const PortFile &log() const;

signals:
    // New input: `count` characters wait, ending with the terminator of the trigger event
    // that follows in the same block (if any). Emitted before triggerMatched.
    void dataAvailable(int count);
    // A trigger's text was received; emitted after the dataAvailable of its block.
    void triggerMatched(int handle);
    // Any news for a waiting loop: bytes arrived or the device was lost.
    void inputChanged();
    // The device hung up or failed; emitted once per open.
    void deviceLost(const QString &message);
    // A DTR change was asked for (the request is recorded in settings()).
    void dtrRequested(bool on);

private:
    // Closes the port after a read or resource error and reports the loss once.
    void markLost(const QString &reason);

    struct Private;
    std::unique_ptr<Private> d;
};
