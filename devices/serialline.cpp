// SerialLine: QSerialPort for opening and line settings, plain descriptor I/O for pushed
// writes and input pulls, our own input buffer for character reads and data triggers.
//
// Input path: the port's readyRead (or any read/dispatch call) pulls bytes into `input`
// and cuts the new bytes into segments, each ending at a trigger match (or at the end of
// the new bytes). Dispatching a segment emits dataAvailable(bytes waiting up to its end),
// then triggerMatched for each trigger that ended there, so a handler sees the bytes
// before the trigger that ended them.
// Hang-up: the first read or resource error closes the port, sets the lost state and
// emits deviceLost once; the lost state stays until the next open().
#include "serialline.h"

#include "commap.h"
#include "messages.h"
#include "portfilewriter.h"
#include "promptwakeup.h"

#include <QElapsedTimer>
#include <QList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace {

// isSupportedBaud accepts only these exact values; e.g. 14400 lies between 9600 and 19200 but is
// not listed, so setBaud(14400) returns false and settings.baud keeps its value.
constexpr qint32 SupportedBauds[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr int WriteTimeoutMs = 2000;

// Unix98 pseudo-terminal slaves have majors 136..143.
bool isPseudoTerminal(const QString &path)
{
    struct stat info {};
    // A path that cannot be stat'ed, or is not a character device, counts as no pseudo-terminal,
    // so open() then treats refused settings as real errors.
    if (::stat(path.toLocal8Bit().constData(), &info) != 0 || !S_ISCHR(info.st_mode))
        return false;
    const unsigned int major = major(info.st_rdev);
    return major >= 136 && major <= 143;
}

// Renders bytes for trace and log: printable ASCII stays as it is, and every other byte becomes
// two lower-case hex digits in angle brackets, e.g. "OK\r\n" becomes "OK<0d><0a>".
QString printable(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("<%1>").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}

// An installed data trigger: the handle returned by addDataTrigger and the bytes whose arrival
// emits triggerMatched(handle).
struct Trigger {
    int handle = 0;
    QByteArray text;
};

// New input not yet announced: `length` bytes ending with the matches of `handles`.
struct Segment {
    int length = 0;
    // Several triggers can end at the same byte, e.g. "\n" and "\r\n", so one segment can carry
    // several handles.
    QList<int> handles;
};

} // namespace

struct SerialLine::Private {
    QSerialPort port;
    LineSettings settings;
    QString path;
    // Set at open() from the device path; while true, refused rate, framing and DTR changes are
    // not recorded as errors.
    bool pty = false;
    // Set by markLost and cleared only by open(); while set, isOpen() is false and bytesWaiting
    // stops pulling from the port.
    bool lost = false;
    QString error;
    // Received bytes not yet taken; takeChar consumes from the front, and flushInput and close
    // empty it.
    QByteArray input;
    QList<Segment> undelivered;
    // Sum of the segment lengths in undelivered, kept no larger than input.size() by takeChar's
    // trimming.
    int undeliveredBytes = 0;
    QList<Trigger> triggers;
    QByteArray recent;          // the last received bytes, for triggers longer than one byte
    // Handles start at 1 and only grow, so 0 can mean "no trigger" and a removed handle is not
    // handed out again by the same line.
    int nextHandle = 1;
    // Keeps a slot connected to dataAvailable or triggerMatched from starting a nested delivery
    // loop through dispatchEvents.
    bool dispatching = false;
    PortFileWriter trace;
    PortFileWriter log;
};

bool SerialLine::isValidComNumber(int comNumber)
{
    return comNumber >= MinComNumber && comNumber <= MaxComNumber;
}

bool SerialLine::isSupportedBaud(qint32 baud)
{
    return std::find(std::begin(SupportedBauds), std::end(SupportedBauds), baud) != std::end(SupportedBauds);
}

bool SerialLine::isPortAvailable(int comNumber)
{
    if (!isValidComNumber(comNumber))
        return false;
    const std::string path = commap::devicePath(comNumber);
    if (path.empty())
        return false;
    // Opened non-blocking and without becoming the controlling terminal, just to probe the device;
    // EBUSY means it exists but is held, which still counts as available.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EBUSY;
    ::close(fd);
    return true;
}

SerialLine::SerialLine(QObject *parent)
    : QObject(parent), d(std::make_unique<Private>())
{
    connect(&d->port, &QSerialPort::readyRead, this, &SerialLine::dispatchEvents);
    connect(&d->port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // Only read and resource errors count as a loss; other errors, such as a refused setting,
        // leave the port open.
        if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError)
            markLost(d->port.errorString());
    });
}

void SerialLine::markLost(const QString &reason)
{
    // Keeps the loss to one report per open: a later error, or an error while already closed, does
    // nothing.
    if (d->lost || !d->port.isOpen())
        return;
    d->lost = true;
    d->error = msgText(Msg::DeviceLost).arg(d->settings.comNumber);
    d->log.append(d->error + QStringLiteral(" (") + reason + QLatin1Char(')'));
    // Closing at the first error stops the port's notifier, so no error flood follows.
    d->port.close();
    emit deviceLost(d->error);
    emit inputChanged();
}

SerialLine::~SerialLine() = default;

const LineSettings &SerialLine::settings() const
{
    return d->settings;
}

bool SerialLine::setComNumber(int comNumber)
{
    if (!isValidComNumber(comNumber))
        return false;
    d->settings.comNumber = comNumber;
    return true;
}

bool SerialLine::setBaud(qint32 baud)
{
    if (!isSupportedBaud(baud))
        return false;
    d->settings.baud = baud;
    // The rate is recorded even when the port refuses it; on a pty the refusal leaves errorString
    // as it was.
    if (isOpen() && !d->port.setBaudRate(baud) && !d->pty)
        d->error = d->port.errorString();
    d->log.append(QStringLiteral("baud %1").arg(baud));
    return true;
}

void SerialLine::setFraming(QSerialPort::DataBits dataBits, QSerialPort::Parity parity,
                            QSerialPort::StopBits stopBits)
{
    d->settings.dataBits = dataBits;
    d->settings.parity = parity;
    d->settings.stopBits = stopBits;
    d->log.append(QStringLiteral("framing %1/%2/%3").arg(dataBits).arg(parity).arg(stopBits));
    if (!isOpen())
        return;
    // A pty carries 8 data bits without parity only: its refusal is expected there.
    const bool applied = d->port.setDataBits(dataBits) & d->port.setParity(parity)
                         & d->port.setStopBits(stopBits);
    if (!applied && !d->pty)
        d->error = d->port.errorString();
    d->port.clearError();
}

void SerialLine::setDtr(bool on)
{
    d->settings.dtr = on;
    d->log.append(on ? QStringLiteral("DTR on") : QStringLiteral("DTR off"));
    if (isOpen() && !d->port.setDataTerminalReady(on) && !d->pty)
        d->error = d->port.errorString();
    d->port.clearError();
    emit dtrRequested(on);
}

bool SerialLine::open()
{
    // Reopening starts clean: close() drops buffered input and every data trigger, so triggers
    // must be installed again after each open().
    close();
    d->lost = false;
    d->error.clear();
    const int com = d->settings.comNumber;
    d->path = QString::fromStdString(commap::devicePath(com));
    if (d->path.isEmpty()) {
        d->error = msgText(Msg::SerialNoSuchPort).arg(com);
        d->log.append(d->error);
        return false;
    }
    d->pty = isPseudoTerminal(d->path);
    d->port.setPortName(d->path);
    d->port.setBaudRate(d->settings.baud);
    // The port opens at 8N1 with no flow control; the recorded framing is applied by setFraming
    // once the open has succeeded.
    d->port.setDataBits(QSerialPort::Data8);
    d->port.setParity(QSerialPort::NoParity);
    d->port.setStopBits(QSerialPort::OneStop);
    d->port.setFlowControl(QSerialPort::NoFlowControl);
    if (!d->port.open(QIODevice::ReadWrite)) {
        d->error = msgText(Msg::SerialCannotOpen).arg(com).arg(d->port.errorString());
        d->log.append(d->error);
        d->port.clearError();
        return false;
    }
    d->log.append(QStringLiteral("open COM %1 (%2)").arg(com).arg(d->path));
    setFraming(d->settings.dataBits, d->settings.parity, d->settings.stopBits);
    // DTR and RTS are left alone on a pty, which has no modem lines.
    if (!d->pty) {
        d->port.setDataTerminalReady(d->settings.dtr);
        d->port.setRequestToSend(d->settings.rts);
        d->port.clearError();
    }
    d->error.clear();
    // The thread that opens a line is the one its replies wake.
    promptwakeup::requestForCallingThread();
    return true;
}

void SerialLine::close()
{
    if (d->port.isOpen()) {
        d->log.append(QStringLiteral("close COM %1").arg(d->settings.comNumber));
        d->port.close();
    }
    d->input.clear();
    d->undelivered.clear();
    d->undeliveredBytes = 0;
    d->recent.clear();
    d->triggers.clear();
}

bool SerialLine::isOpen() const
{
    return d->port.isOpen() && !d->lost;
}

bool SerialLine::isDeviceLost() const
{
    return d->lost;
}

QString SerialLine::errorString() const
{
    return d->error;
}

QString SerialLine::devicePath() const
{
    return d->path;
}

bool SerialLine::write(const QByteArray &bytes)
{
    if (!isOpen())
        return false;
    if (d->trace.isOn())
        d->trace.append(QStringLiteral("> ") + printable(bytes));
    // Writes go straight to the descriptor, not through QSerialPort's buffer, so the bytes reach
    // the driver before write returns without the event loop running.
    const int fd = static_cast<int>(d->port.handle());
    qint64 done = 0;
    QElapsedTimer clock;
    clock.start();
    // Loops over partial writes; e.g. 10 bytes with a first write of 4 leaves 6 for the next pass.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        const qint64 left = WriteTimeoutMs - clock.elapsed();
        // A full non-blocking buffer is waited out in poll, but only for what remains of the
        // WriteTimeoutMs budget; once that is used up, EAGAIN falls through to failure.
        if (n < 0 && errno == EAGAIN && left > 0) {
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, static_cast<int>(left));
            continue;
        }
        // errno is saved across msgText and log.append so the EIO test below sees the write's own
        // error.
        const int failure = errno;
        d->error = msgText(Msg::SerialWriteFailed).arg(d->settings.comNumber);
        d->log.append(d->error);
        errno = failure;
        // Only EIO is treated as a hang-up; other write errors return false and leave the line
        // open.
        if (n < 0 && errno == EIO)
            markLost(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    return true;
}

bool SerialLine::putChar(char c)
{
    return write(QByteArray(1, c));
}

namespace {

// Cuts `fresh` into segments that end at trigger matches, keeping `recent` as the tail
// needed to match triggers of several bytes across blocks.
void segmentInput(const QByteArray &fresh, const QList<Trigger> &triggers, QByteArray &recent,
                  QList<Segment> &out)
{
    // The tail keeps as many bytes as the longest trigger, at least one; e.g. triggers "\r" and
    // "END" keep three bytes.
    qsizetype longest = 1;
    for (const Trigger &trigger : triggers)
        longest = std::max(longest, trigger.text.size());
    Segment current;
    for (const char c : fresh) {
        recent.append(c);
        if (recent.size() > longest)
            recent.remove(0, recent.size() - longest);
        ++current.length;
        // Each byte is tested against every trigger, so "\r\n" and "\n" installed together both
        // match at the same "\n" and end one segment with two handles.
        for (const Trigger &trigger : triggers)
            if (recent.endsWith(trigger.text))
                current.handles.append(trigger.handle);
        if (!current.handles.isEmpty()) {
            out.append(current);
            current = Segment{};
        }
    }
    // Bytes after the last match form a final segment without handles, which is announced by
    // dataAvailable alone.
    if (current.length > 0)
        out.append(current);
}

} // namespace

int SerialLine::bytesWaiting()
{
    // After a loss nothing more is pulled, but bytes already buffered still count and can still be
    // taken.
    if (d->port.isOpen() && !d->lost) {
        const QByteArray fresh = d->port.readAll();
        if (!fresh.isEmpty()) {
            if (d->trace.isOn())
                d->trace.append(QStringLiteral("< ") + printable(fresh));
            d->input.append(fresh);
            d->undeliveredBytes += static_cast<int>(fresh.size());
            // recent lives across calls, so "\r" at the end of one read and "\n" at the start of
            // the next still match a "\r\n" trigger.
            segmentInput(fresh, d->triggers, d->recent, d->undelivered);
            emit inputChanged();
        }
    }
    return static_cast<int>(d->input.size());
}

std::optional<char> SerialLine::takeChar()
{
    if (bytesWaiting() == 0)
        return std::nullopt;
    const char c = d->input.front();
    d->input.remove(0, 1);
    // Characters taken before their events were dispatched shrink the pending segments.
    if (d->undeliveredBytes > d->input.size()) {
        d->undeliveredBytes = static_cast<int>(d->input.size());
        int keep = d->undeliveredBytes;
        QList<Segment> kept;
        for (auto it = d->undelivered.rbegin(); it != d->undelivered.rend() && keep > 0; ++it) {
            Segment segment = *it;
            if (segment.length > keep)
                segment.length = keep;
            keep -= segment.length;
            kept.prepend(segment);
        }
        d->undelivered = kept;
    }
    return c;
}

void SerialLine::flushInput()
{
    // Unlike close(), this keeps the installed triggers.
    if (d->port.isOpen() && !d->lost)
        d->port.clear(QSerialPort::Input);
    d->input.clear();
    d->undelivered.clear();
    d->undeliveredBytes = 0;
}

void SerialLine::flushOutput()
{
    if (isOpen())
        ::tcdrain(static_cast<int>(d->port.handle()));
}

void SerialLine::dispatchEvents()
{
    // Pulls first so a re-entrant call still buffers new bytes; only the outer call delivers them.
    bytesWaiting();
    if (d->dispatching)
        return;
    d->dispatching = true;
    while (!d->undelivered.isEmpty()) {
        const Segment segment = d->undelivered.takeFirst();
        d->undeliveredBytes -= segment.length;
        // Bytes waiting up to this segment's end; e.g. 10 bytes of input with 4 still undelivered
        // after this segment gives dataAvailable(6), never below zero.
        const int waiting = static_cast<int>(d->input.size()) - d->undeliveredBytes;
        emit dataAvailable(std::max(waiting, 0));
        for (const int handle : segment.handles)
            emit triggerMatched(handle);
        // Bytes that arrived while the slots ran become new segments here, so the loop delivers
        // them too before returning.
        bytesWaiting();
    }
    d->dispatching = false;
}

int SerialLine::addDataTrigger(const QByteArray &text)
{
    // An empty text would match after every byte, so it installs nothing and yields handle 0.
    if (text.isEmpty())
        return 0;
    const int handle = d->nextHandle++;
    d->triggers.append({handle, text});
    d->log.append(QStringLiteral("trigger %1 on %2").arg(handle).arg(printable(text)));
    return handle;
}

void SerialLine::removeDataTrigger(int handle)
{
    // An unknown handle removes nothing; segments already cut keep the handle and may still emit
    // it.
    d->triggers.removeIf([handle](const Trigger &trigger) { return trigger.handle == handle; });
}

void SerialLine::setTrace(const PortFile &trace)
{
    d->trace.configure(trace);
}

void SerialLine::setLog(const PortFile &log)
{
    d->log.configure(log);
}

const PortFile &SerialLine::trace() const
{
    return d->trace.file();
}

const PortFile &SerialLine::log() const
{
    return d->log.file();
}
