// The instrument simulator: a pty master watched by a socket notifier on the test's own
// event loop, so replies arrive while the program waits in its nested loops.
#include "instrumentsimulator.h"

#include "ptypair.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Rates not listed here map to 0, the same result baud() gives when the terminal cannot be read.
int speedOf(speed_t speed)
{
    switch (speed) {
    case B300: return 300;
    case B600: return 600;
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
    }
}

} // namespace

InstrumentSimulator::InstrumentSimulator(QObject *parent)
    : QObject(parent), m_stream(new QTimer(this))
{
    // Started first, so the log times count from construction.
    m_clock.start();
    const PtyPair pair = openRawPtyPair(O_NONBLOCK | O_CLOEXEC, O_CLOEXEC);
    m_master = pair.master;
    m_slave = pair.slave;
    m_slavePath = QString::fromStdString(pair.slavePath);
    // hangUp closes whatever part of the pair was opened and leaves isOpen() false.
    if (m_master < 0) {
        hangUp();
        return;
    }
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InstrumentSimulator::onReadable);
    // Streamed lines skip send(): there is no reply delay and no splitting, but silence and
    // garbage still apply.
    connect(m_stream, &QTimer::timeout, this, [this] {
        if (!m_silent)
            writeNow(m_garbage ? QByteArray("x?:#\r\n") : m_streamLine);
    });
}

InstrumentSimulator::~InstrumentSimulator()
{
    hangUp();
}

void InstrumentSimulator::exportAsCom(int comNumber) const
{
    ::setenv(QStringLiteral("VG_COM_%1").arg(comNumber).toLocal8Bit().constData(),
             m_slavePath.toLocal8Bit().constData(), 1);
}

int InstrumentSimulator::baud() const
{
    termios settings {};
    if (m_slave < 0 || ::tcgetattr(m_slave, &settings) != 0)
        return 0;
    return speedOf(::cfgetospeed(&settings));
}

int InstrumentSimulator::dataBits() const
{
    termios settings {};
    if (m_slave < 0 || ::tcgetattr(m_slave, &settings) != 0)
        return 0;
    switch (settings.c_cflag & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    default: return 8;
    }
}

bool InstrumentSimulator::twoStopBits() const
{
    termios settings {};
    return m_slave >= 0 && ::tcgetattr(m_slave, &settings) == 0 && (settings.c_cflag & CSTOPB);
}

// Each rule's used counter sits at the same index as the rule, so the re-sort below moves the two
// together and no rule loses its place in its reply sequence.
void InstrumentSimulator::addRule(const QByteArray &request, const QList<QByteArray> &replies)
{
    m_rules.push_back({request, replies});
    m_used.push_back(0);
    // Longer requests first, so "DAS 1.1\r" is not answered as "1\r".
    std::vector<size_t> order(m_rules.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // stable_sort keeps insertion order among requests of equal length. For example, adding "1\r"
    // and then "DAS 1.1\r" gives the order [1, 0].
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return m_rules[a].request.size() > m_rules[b].request.size();
    });
    std::vector<SimRule> rules;
    std::vector<int> used;
    for (const size_t i : order) {
        rules.push_back(m_rules[i]);
        used.push_back(m_used[i]);
    }
    m_rules = std::move(rules);
    m_used = std::move(used);
}

void InstrumentSimulator::addRules(const std::vector<SimRule> &rules)
{
    for (const SimRule &rule : rules)
        addRule(rule.request, rule.replies);
}

void InstrumentSimulator::setDtr(bool on)
{
    m_dtrLog.append(on);
    // DTR off is only logged. Each DTR on takes the next reply of m_dtrRule.
    if (on && !m_dtrRule.replies.isEmpty())
        send(nextReply(m_dtrRule, m_dtrUsed));
}

void InstrumentSimulator::send(const QByteArray &bytes, int delayMs)
{
    // Silence is checked when a reply is scheduled, so writes already scheduled still go out after
    // setSilent(true).
    if (bytes.isEmpty() || m_silent)
        return;
    const QByteArray out = m_garbage ? QByteArray("x?:#\r\n") : bytes;
    const int delay = delayMs >= 0 ? delayMs : m_replyDelayMs;
    if (m_splitBytes <= 0) {
        QTimer::singleShot(delay, Qt::PreciseTimer, this, [this, out] { writeNow(out); });
        return;
    }
    // Example: 7 bytes, m_splitBytes 3, gap 10 ms, delay 30 ms gives pieces of 3, 3 and 1 bytes at
    // 30, 40 and 50 ms.
    for (qsizetype at = 0, piece = 0; at < out.size(); at += m_splitBytes, ++piece) {
        const QByteArray part = out.mid(at, m_splitBytes);
        QTimer::singleShot(delay + static_cast<int>(piece) * m_splitGapMs, Qt::PreciseTimer, this,
                           [this, part] { writeNow(part); });
    }
}

void InstrumentSimulator::startStreaming(const QByteArray &line, int periodMs)
{
    m_streamLine = line;
    m_stream->start(periodMs);
}

void InstrumentSimulator::stopStreaming()
{
    m_stream->stop();
}

void InstrumentSimulator::setSplit(int bytes, int gapMs)
{
    m_splitBytes = bytes;
    m_splitGapMs = gapMs;
}

void InstrumentSimulator::hangUp()
{
    // The notifier is deleted before the descriptor is closed. Both descriptors are set to −1, so
    // calling this again from the destructor does nothing.
    m_stream->stop();
    delete m_notifier;
    m_notifier = nullptr;
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
    if (m_slave >= 0)
        ::close(m_slave);
    m_slave = -1;
}

void InstrumentSimulator::clearLog()
{
    // Clearing m_pending keeps a half-received request from matching after the clear.
    m_received.clear();
    m_log.clear();
    m_pending.clear();
}

QByteArray InstrumentSimulator::nextReply(SimRule &rule, int &used)
{
    if (rule.replies.isEmpty())
        return {};
    // With replies {A, B} the sequence is A, B, B, B…; used keeps counting past the end.
    const int index = std::min(used, static_cast<int>(rule.replies.size()) - 1);
    ++used;
    return rule.replies.at(index);
}

void InstrumentSimulator::writeNow(const QByteArray &bytes)
{
    // After hangUp, writes are dropped.
    if (m_master < 0)
        return;
    emit writing();
    // Partial writes continue from `done` and EINTR is retried. Any other error, such as EAGAIN on
    // the non-blocking master, drops the rest of the bytes.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR)
            return;
    }
}

void InstrumentSimulator::onReadable()
{
    char buffer[512];
    // One read of at most 512 bytes per activation; bytes beyond that are read on a later
    // activation.
    const ssize_t n = ::read(m_master, buffer, sizeof buffer);
    if (n <= 0)
        return;
    const QByteArray bytes(buffer, n);
    m_received.append(bytes);
    m_log.append({m_clock.elapsed(), bytes});
    // Matching runs byte by byte, so a chunk holding several requests gets a reply for each. The
    // first match in the sorted list, which is the longest request, wins and resets m_pending.
    for (const char c : bytes) {
        m_pending.append(c);
        for (size_t i = 0; i < m_rules.size(); ++i) {
            if (!m_rules[i].request.isEmpty() && m_pending.endsWith(m_rules[i].request)) {
                send(nextReply(m_rules[i], m_used[i]));
                m_pending.clear();
                break;
            }
        }
    }
    // The handler sees only what is left unmatched after the whole chunk. An empty reply keeps
    // m_pending growing, so the next call gets the longer buffer.
    if (!m_pending.isEmpty() && m_handler) {
        const QByteArray reply = m_handler(m_pending);
        if (!reply.isEmpty()) {
            m_pending.clear();
            send(reply);
        }
    }
}
