// One amplifier connection. The receive thread:
//   loop until stop: poll(wake fd, port: POLLIN [+ POLLOUT while a write is pending])
//     wake    -> drain; stop: end; purge: drop parser state, clear purge, set reply (ack)
//     POLLOUT -> push more of the pending write (sets the write event when done)
//     POLLIN  -> read what is there into the parser and parse
//   A failed read is kept as the sticky receive error; the port is then no longer polled
//   (a hung-up terminal would report itself on every poll), only the wake fd is.
// Answers land in the connection's own answer buffer under m_answerMutex; a caller that
// gave up resets the awaited code under the same mutex, so a late answer is dropped.
#include "deviceconnection.h"

#include "checks.h"
#include "commandtable.h"
#include "conversions.h"
#include "valuedecoder.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace qjhpx {
namespace {

// storeValue waits for the buffer lock in 100 ms slices and re-checks the stop, purge and pause
// flags between tries.
constexpr auto kLockSlice = std::chrono::milliseconds(100);
// The interval at which purgeReceiver flushes and wakes again until the receive thread
// acknowledges the purge.
constexpr auto kPurgeSlice = std::chrono::milliseconds(100);

// Reads most significant byte first, matching sendCommand's parameter order: {0x01, 0x02, 0x03}
// gives 0x010203, and a count of 0 gives 0.
uint32_t bigEndian(const uint8_t *bytes, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

} // namespace

// Each step releases what was already made when a later step fails, and the result on any failure
// is nullptr. The eventfd is non-blocking, so wake never blocks.
std::shared_ptr<DeviceConnection> DeviceConnection::create(std::shared_ptr<SlotLocks> locks,
                                                           int64_t bufferValues)
{
    std::unique_ptr<ValueRing> ring = ValueRing::create(bufferValues);
    if (!ring)
        return nullptr;
    const int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0)
        return nullptr;
    std::shared_ptr<DeviceConnection> connection(
        new (std::nothrow) DeviceConnection(std::move(locks), std::move(ring), wakeFd));
    if (!connection) {
        close(wakeFd);
        return nullptr;
    }
    // Dropping the returned pointer destroys the connection, and the destructor closes the wake
    // fd.
    if (!connection->m_writeEvent.valid())
        return nullptr;
    return connection;
}

// Starting with m_pendingCode = kNoCommand means no answer is awaited, so offerAnswer refuses
// frames until a query arms it.
DeviceConnection::DeviceConnection(std::shared_ptr<SlotLocks> locks,
                                   std::unique_ptr<ValueRing> ring, int wakeFd)
    : m_locks(std::move(locks)), m_ring(std::move(ring)), m_parser(*this), m_wakeFd(wakeFd),
      m_pendingCode(kNoCommand)
{
}

// The thread is stopped first because run polls m_wakeFd.
DeviceConnection::~DeviceConnection()
{
    stopReceiving();
    close(m_wakeFd);
}

// configure runs only after open has succeeded.
bool DeviceConnection::openPort(const std::string &path, int baud, bool hardwareHandshake)
{
    return m_port.open(path) && m_port.configure(baud, hardwareHandshake);
}

// The flags are reset before the thread starts because run reads them at once. Returns false when
// the thread cannot be created.
bool DeviceConnection::startReceiving(bool withAbortEvent)
{
    m_receiveError = 0;
    m_portFailed = false;
    m_stop = false;
    m_purge = false;
    m_pause = true; // values arriving during the handshake are dropped
    sleepFlag = -1;
    m_hasAbortEvent = withAbortEvent;
    try {
        m_thread = std::thread(&DeviceConnection::run, this);
    } catch (const std::system_error &) {
        return false;
    }
    return true;
}

// Can be called when no thread runs, as the destructor does. stop and purge are set before the
// wake so the thread exits after draining. The pending write is then failed so a waiting
// finishWrite returns, and the port is closed only after the thread that uses its fd has been
// joined.
void DeviceConnection::stopReceiving()
{
    resetDataEvent();
    m_stop = true;
    m_purge = true;
    if (m_thread.joinable()) {
        m_port.flushInput();
        wake();
        m_thread.join();
    }
    failPendingWrite();
    m_port.close();
}

// Adds 1 to the eventfd counter and ignores the result.
void DeviceConnection::wake() const
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
}

void DeviceConnection::run()
{
    while (!m_stop) {
        const bool portUsable = !m_portFailed && m_port.isOpen();
        // An fd of -1 makes poll skip the port after a failure. POLLOUT is asked for only while a
        // background write is active.
        pollfd fds[2] = {
            {.fd = m_wakeFd, .events = POLLIN, .revents = 0},
            {.fd = portUsable ? m_port.fd() : -1,
             .events = short(POLLIN | (portUsable && writeActive() ? POLLOUT : 0)),
             .revents = 0},
        };
        // poll waits without a timeout, so only the wake fd or the port ends the wait. Any error
        // other than EINTR becomes the sticky error.
        if (poll(fds, 2, -1) < 0) {
            if (errno != EINTR) {
                m_receiveError = errno;
                m_portFailed = true;
            }
            continue;
        }
        if (fds[0].revents & POLLIN) {
            uint64_t count = 0;
            // Draining the counter keeps the wake fd from staying readable.
            [[maybe_unused]] const ssize_t got = read(m_wakeFd, &count, sizeof count);
        }
        if (m_stop)
            break;
        // A purge takes precedence over any I/O reported in this round. Setting m_reply is the
        // acknowledgement that purgeReceiver waits for.
        if (m_purge) {
            m_parser.reset();
            m_purge = false;
            m_reply.set();
            continue;
        }
        if (fds[1].revents & POLLOUT) {
            std::lock_guard lock(m_writeMutex);
            serviceWriteLocked();
        }
        // Hang-up and error events also go to the read, so that read records the failure as the
        // sticky error.
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))
            readAndParse();
    }
}

void DeviceConnection::readAndParse()
{
    const std::span<uint8_t> space = m_parser.freeSpace();
    // Reads straight into the parser's free space. A read of 0 bytes (end of file) is recorded as
    // EIO. Setting m_readEvent releases waitForByteOrAbort.
    const ssize_t got = read(m_port.fd(), space.data(), space.size());
    if (got > 0) {
        m_readEvent.set();
        m_parser.parse(size_t(got));
        return;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    m_receiveError = got == 0 ? EIO : errno;
    m_portFailed = true;
    failPendingWrite();
    m_reply.set(); // wake a waiting query: it fails at once on the recorded error
}

FrameSink::AnswerOffer DeviceConnection::offerAnswer(std::span<const uint8_t> frame)
{
    std::lock_guard lock(m_answerMutex);
    // A default offer leaves the frame to the parser, which happens whenever nothing is awaited.
    if (m_pendingCode == kNoCommand)
        return {};
    const bool withModel = frame[0] == '$';
    if (withModel && m_pendingCode != 42)
        return {};
    const int answerBytes = commandCounts(m_pendingCode).answerBytes;
    // A '$' frame, accepted only for 42, carries one extra model byte. Awaiting 42 with '$' gives
    // a total of 1 + 3 + 1 = 5, so a 4-byte frame is Incomplete with 1 byte missing.
    const size_t total = 1 + size_t(answerBytes) + (withModel ? 1 : 0);
    if (frame.size() < total)
        return {.state = AnswerState::Incomplete, .bytes = total - frame.size()};
    m_answer = {};
    m_answer.length = answerBytes;
    std::copy_n(frame.begin() + 1, answerBytes, m_answer.bytes.begin());
    if (m_pendingCode == 42)
        model = withModel ? frame[total - 1] : 0;
    // Clearing the awaited code and setting the reply under the mutex is what query checks
    // afterwards.
    m_pendingCode = kNoCommand;
    m_reply.set();
    return {.state = AnswerState::Taken, .bytes = total};
}

bool DeviceConnection::storeValue(const ValueEntry &entry)
{
    {
        // A command without answer bytes is confirmed by the first value after it.
        std::lock_guard lock(m_answerMutex);
        if (m_pendingCode != kNoCommand && commandCounts(m_pendingCode).answerBytes == 0) {
            m_pendingCode = kNoCommand;
            m_reply.set();
        }
    }
    // Returns true while stopping or purging and false while paused. Otherwise it returns the
    // purge flag after the value has been stored.
    for (;;) {
        if (m_stop || m_purge)
            return true;
        if (m_pause)
            return false;
        // A system-clock deadline makes this a pthread_mutex_timedlock, which the thread
        // sanitizer understands; a clock step only shortens or stretches one slice.
        if (m_locks->buffer.try_lock_until(std::chrono::system_clock::now() + kLockSlice))
            break;
    }
    std::unique_lock lock(m_locks->buffer, std::adopt_lock);
    // The pause flag may have been set while this thread was waiting for the lock.
    if (m_pause)
        return false;
    if (!m_purge)
        m_ring->push(entry);
    return m_purge;
}

void DeviceConnection::passEnded()
{
    if (PollableEvent *event = m_dataEvent.load())
        event->set();
}

bool DeviceConnection::writeActive()
{
    std::lock_guard lock(m_writeMutex);
    return m_writeActive;
}

void DeviceConnection::serviceWriteLocked()
{
    // The caller must hold m_writeMutex. EAGAIN or EINTR leaves the write active for the next
    // POLLOUT. A write of 0 bytes or any other error ends the write, with m_writeOk false.
    while (m_writeActive && m_writeOffset < m_writeBytes.size()) {
        const ssize_t put = write(m_port.fd(), m_writeBytes.data() + m_writeOffset,
                                  m_writeBytes.size() - m_writeOffset);
        if (put > 0) {
            m_writeOffset += size_t(put);
        } else if (put < 0 && (errno == EAGAIN || errno == EINTR)) {
            return;
        } else {
            break;
        }
    }
    if (!m_writeActive)
        return;
    m_writeOk = m_writeOffset == m_writeBytes.size();
    m_writeActive = false;
    m_writeEvent.set();
}

// Sets m_writeEvent with failure so any waiter is released.
void DeviceConnection::failPendingWrite()
{
    std::lock_guard lock(m_writeMutex);
    if (!m_writeActive)
        return;
    m_writeOk = false;
    m_writeActive = false;
    m_writeEvent.set();
}

// Returns 1 when all bytes went out at once and 0 on failure, including a closed port or empty
// input. It returns -1 when the rest is queued: 5 bytes with 2 written leaves offset 2 pending.
// The event is reset first so an earlier completion cannot satisfy this write.
int DeviceConnection::startWrite(std::span<const uint8_t> bytes)
{
    std::lock_guard lock(m_writeMutex);
    m_writeEvent.reset();
    if (!m_port.isOpen() || bytes.empty())
        return 0;
    const ssize_t put = write(m_port.fd(), bytes.data(), bytes.size());
    if (put == ssize_t(bytes.size()))
        return 1;
    if (put < 0 && errno != EAGAIN && errno != EINTR)
        return 0;
    m_writeBytes.assign(bytes.begin(), bytes.end());
    m_writeOffset = put > 0 ? size_t(put) : 0;
    m_writeActive = true;
    m_writeOk = false;
    wake(); // the receive thread adds POLLOUT and finishes the write in the background
    return -1;
}

bool DeviceConnection::finishWrite(int startResult, std::optional<std::chrono::milliseconds> limit)
{
    if (startResult == 0)
        return false;
    bool ok = true;
    // The calling thread also services the queued write, polling POLLOUT between attempts. Without
    // a limit it waits indefinitely. When the limit expires it flushes the port and fails the
    // write.
    if (startResult < 0) {
        const auto deadline = std::chrono::steady_clock::now() + limit.value_or(std::chrono::milliseconds(0));
        for (;;) {
            {
                std::lock_guard lock(m_writeMutex);
                if (m_writeActive)
                    serviceWriteLocked();
                if (!m_writeActive) {
                    ok = m_writeOk;
                    break;
                }
            }
            int waitMs = -1;
            if (limit) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                if (left.count() <= 0) {
                    m_port.flushAll();
                    failPendingWrite();
                    return false;
                }
                waitMs = int(left.count());
            }
            pollfd fd{.fd = m_port.fd(), .events = POLLOUT, .revents = 0};
            poll(&fd, 1, waitMs);
        }
    }
    // ENOTTY and EINVAL only mark draining as unsupported. Any other drain error fails the send.
    if (const int error = m_port.drain(); error != 0) {
        m_flushSupported = false;
        if (error != ENOTTY && error != EINVAL)
            return false;
    }
    return ok;
}

bool DeviceConnection::sendBytes(std::span<const uint8_t> bytes)
{
    return finishWrite(startWrite(bytes));
}

// Code 8 (2 parameter bytes) with 0x1234 sends {8, 0x12, 0x34}. Code 30, with 8 parameter bytes,
// is refused here.
bool DeviceConnection::sendCommand(int code, uint32_t value)
{
    const int paramBytes = commandCounts(code).paramBytes;
    if (paramBytes < 0 || paramBytes > 4)
        return false;
    std::array<uint8_t, 5> bytes{uint8_t(code)};
    for (int i = 0; i < paramBytes; ++i)
        bytes[1 + i] = uint8_t(value >> (8 * (paramBytes - 1 - i)));
    return sendBytes(std::span<const uint8_t>(bytes.data(), size_t(1 + paramBytes)));
}

// A non-null `data` must hold the command's parameter bytes, and null sends only the code. With a
// delay, each byte is sent alone after at least `delayMs`, and every byte is attempted even after
// a failure.
bool DeviceConnection::sendRawCommand(int code, const uint8_t *data, int delayMs)
{
    const int paramBytes = commandCounts(code).paramBytes;
    if (paramBytes < 0)
        return false;
    std::vector<uint8_t> bytes{uint8_t(code)};
    if (data)
        bytes.insert(bytes.end(), data, data + paramBytes);
    if (delayMs <= 0)
        return sendBytes(bytes);
    bool ok = true;
    for (const uint8_t byte : bytes) {
        sleepAtLeast(delayMs);
        ok = sendBytes(std::span<const uint8_t>(&byte, 1)) && ok;
    }
    return ok;
}

// A recorded error is returned before waiting. A timeout also returns 0, so callers tell it apart
// by whether the awaited code is still set.
int DeviceConnection::waitReply(int timeoutMs)
{
    if (const int error = m_receiveError.load(); error != 0)
        return error;
    m_reply.waitFor(std::chrono::milliseconds(timeoutMs));
    return m_receiveError.load();
}

std::optional<Answer> DeviceConnection::query(int code, std::optional<uint32_t> param, int timeoutMs)
{
    const CommandCounts counts = commandCounts(code);
    // Refuses codes without a command and 153.
    if (counts.answerBytes < 0 || code == kNoCommand)
        return std::nullopt;
    {
        // The answer is armed before sending, so a quick answer cannot arrive before the wait.
        std::lock_guard lock(m_answerMutex);
        m_pendingCode = code;
        m_answer = {};
        m_reply.reset();
    }
    const uint8_t codeByte = uint8_t(code);
    const bool sent = counts.paramBytes > 0 ? sendCommand(code, param.value_or(0))
                                            : sendBytes(std::span<const uint8_t>(&codeByte, 1));
    const bool waitFailed = sent && waitReply(timeoutMs) != 0;
    std::lock_guard lock(m_answerMutex);
    // If the code is still set there was no answer. Clearing it makes offerAnswer drop a late
    // answer.
    if (!sent || waitFailed || m_pendingCode != kNoCommand) {
        m_pendingCode = kNoCommand;
        return std::nullopt;
    }
    Answer answer = m_answer;
    // Builds `value` from at most the first 4 answer bytes.
    answer.value = bigEndian(answer.bytes.data(), std::min(answer.length, 4));
    return answer;
}

std::optional<uint32_t> DeviceConnection::readControlWord(bool extended, int timeoutMs)
{
    const std::optional<Answer> answer =
        extended ? query(42, 3, timeoutMs) : query(3, std::nullopt, timeoutMs);
    if (!answer)
        return std::nullopt;
    return answer->value;
}

int DeviceConnection::syncAndDiscard(int timeoutMs)
{
    // Value storing stays paused afterwards. The wait gets 100 ms more when values were flowing.
    // Returns -1 without an answer, 1 when buffered values were dropped and 0 otherwise.
    const bool wasPaused = m_pause.exchange(true);
    const std::optional<Answer> answer = query(4, std::nullopt, timeoutMs + (wasPaused ? 0 : 100));
    const uint32_t dropped = m_ring->discardAll();
    resetDataEvent();
    if (!answer)
        return -1;
    return dropped > 0 ? 1 : 0;
}

bool DeviceConnection::purgeReceiver()
{
    m_reply.reset();
    resetDataEvent();
    m_ring->discardAll();
    m_purge = true;
    m_port.flushInput();
    wake();
    // Releases the buffer lock, which the caller must hold. Flushing and waking repeat until the
    // receive thread acknowledges with m_reply.
    m_locks->buffer.unlock();
    while (!m_reply.waitFor(kPurgeSlice)) {
        m_port.flushInput();
        wake();
    }
    return true;
}

// Returns true when offerAnswer or storeValue cleared the awaited code within `timeoutMs`. When
// asked, it first sends code 59 without parameters.
bool DeviceConnection::awaitNextValue(int code, bool requestValue, int timeoutMs)
{
    {
        std::lock_guard lock(m_answerMutex);
        m_reply.reset();
        m_pendingCode = code;
    }
    if (requestValue)
        sendRawCommand(59, nullptr, 0);
    m_reply.waitFor(std::chrono::milliseconds(timeoutMs));
    std::lock_guard lock(m_answerMutex);
    const bool arrived = m_pendingCode == kNoCommand;
    m_pendingCode = kNoCommand;
    return arrived;
}

void DeviceConnection::storeNormExponent(int exponent)
{
    m_normExponent = exponent;
    // The norm is recomputed from both stored parts, so the parts can be set in either order.
    norm = normOf(m_normExponent, m_normMantissa);
}

void DeviceConnection::storeNormMantissa(uint32_t mantissa)
{
    m_normMantissa = mantissa;
    norm = normOf(m_normExponent, m_normMantissa);
}

int DeviceConnection::readValues(double *values, uint8_t *statuses, int count, int *taken)
{
    // An empty ring gives -1 when an error is recorded, leaving `taken` untouched, or 0 with
    // `taken` = 0. `statuses` may be null.
    if (m_ring->count() == 0) {
        resetDataEvent();
        if (m_receiveError.load() != 0)
            return -1;
        *taken = 0;
        return 0;
    }
    const uint32_t n = std::min<uint32_t>(uint32_t(count), m_ring->count());
    const bool isBipolar = bipolar.load();
    const double textNorm = norm.load();
    for (uint32_t i = 0; i < n; ++i) {
        const ValueEntry entry = m_ring->pop();
        values[i] = decodeValue(entry, isBipolar, textNorm);
        if (statuses)
            statuses[i] = entry.status;
    }
    // The data event is cleared once the ring is drained.
    if (m_ring->count() == 0)
        resetDataEvent();
    *taken = int(n);
    return 1;
}

int DeviceConnection::received()
{
    // Returns 1 when values wait, -1 when none wait and an error is recorded, and 0 otherwise.
    if (m_ring->count() > 0) {
        if (PollableEvent *event = m_dataEvent.load())
            event->set();
        return 1;
    }
    resetDataEvent();
    return m_receiveError.load() != 0 ? -1 : 0;
}

int DeviceConnection::requestDataEvent()
{
    // The event is created once and set at once if values already wait. It is published only after
    // that, so passEnded never sees a half-made event. Returns -1 on failure.
    if (!m_dataEventOwner) {
        auto event = std::make_unique<PollableEvent>();
        if (!event->valid())
            return -1;
        m_dataEventOwner = std::move(event);
        if (m_ring->count() > 0)
            m_dataEventOwner->set();
        m_dataEvent.store(m_dataEventOwner.get());
    }
    return m_dataEventOwner->fd();
}

void DeviceConnection::resetDataEvent()
{
    if (PollableEvent *event = m_dataEvent.load())
        event->reset();
}

bool DeviceConnection::waitForByteOrAbort()
{
    // Returns false when an abort woke the wait.
    m_readEvent.wait();
    return !m_abortEvent.isSet();
}

bool DeviceConnection::abort()
{
    // Works only when startReceiving enabled the abort event.
    if (!m_hasAbortEvent)
        return false;
    m_abortEvent.set();
    m_readEvent.set(); // wakes the device wait, which then sees the abort
    return true;
}

} // namespace qjhpx
