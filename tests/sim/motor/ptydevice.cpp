// Pseudo-terminal handling of the device simulators.
#include "ptydevice.h"

#include "ptypair.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace {

// Maps a termios speed constant to its baud rate; any rate not in the table gives 0, which baud()
// reports as unknown.
int rateOf(speed_t s)
{
    struct Rate {
        speed_t code;
        int baud;
    };
    static const Rate rates[] = {{B300, 300},     {B1200, 1200},   {B2400, 2400},   {B4800, 4800},
                                 {B9600, 9600},   {B19200, 19200}, {B38400, 38400}, {B57600, 57600},
                                 {B115200, 115200}};
    for (const Rate &r : rates)
        if (r.code == s)
            return r.baud;
    return 0;
}

} // namespace

PtyDevice::PtyDevice(QObject *parent)
    : QObject(parent)
{
    m_clock.start();
    // Both ends are opened non-blocking. When no pair opens, hangUp() leaves the descriptors at -1
    // with no notifier, so isOpen() is false.
    const PtyPair pair = openRawPtyPair(O_NONBLOCK, O_NONBLOCK);
    m_master = pair.master;
    m_slave = pair.slave;
    m_slavePath = QString::fromStdString(pair.slavePath);
    if (m_master < 0) {
        hangUp();
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PtyDevice::onReadable);
}

PtyDevice::~PtyDevice()
{
    hangUp();
}

int PtyDevice::baud() const
{
    termios tio {};
    // Reads the line settings through the device's own slave descriptor, which sees whatever the
    // program set on the same terminal.
    if (m_slave < 0 || tcgetattr(m_slave, &tio) != 0)
        return 0;
    return rateOf(cfgetospeed(&tio));
}

void PtyDevice::clearLog()
{
    m_received.clear();
    m_log.clear();
}

void PtyDevice::hangUp()
{
    // The notifier is dropped before the descriptors close. Resetting them to -1 makes a second
    // hangUp(), as in the destructor, do nothing.
    m_notifier.reset();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = -1;
    m_slave = -1;
}

void PtyDevice::onReadable()
{
    char buf[256];
    // Reads until read() returns 0 or fails (no more data on the non-blocking master), draining
    // everything pending on each notification.
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            break;
        const QByteArray block(buf, static_cast<qsizetype>(n));
        m_received += block;
        m_log.append({m_clock.elapsed(), block});
        emit bytesReceived(block);
    }
}

void PtyDevice::reply(const QByteArray &bytes, int extraDelayMs)
{
    if (m_silent)
        return;
    const int delay = m_replyDelayMs + extraDelayMs;
    // A one-off gap takes precedence and is cleared by the exchange; otherwise split mode uses 20
    // ms. Single-byte replies are never split. For example, "S\r" with a 30 ms delay and a 20 ms
    // gap sends "S" at 30 ms and "\r" at 50 ms.
    const int gap = m_nextSplitGapMs > 0 ? std::exchange(m_nextSplitGapMs, 0) : m_split ? 20 : 0;
    if (gap > 0 && bytes.size() > 1) {
        const qsizetype half = bytes.size() / 2;
        QTimer::singleShot(delay, this, [this, first = bytes.left(half)] { writeNow(first); });
        QTimer::singleShot(delay + gap, this, [this, rest = bytes.mid(half)] { writeNow(rest); });
        return;
    }
    QTimer::singleShot(delay, this, [this, bytes] { writeNow(bytes); });
}

void PtyDevice::writeNow(const QByteArray &bytes)
{
    // A reply whose timer fires after hangUp() is dropped.
    if (m_master >= 0)
        [[maybe_unused]] const ssize_t n = ::write(m_master, bytes.constData(), static_cast<size_t>(bytes.size()));
}
