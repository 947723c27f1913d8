// Simulated amplifier. One thread polls the master side (input, wake-up, output space)
// with a time-out until the next frame or answer is due; nothing spins.
#include "amplifiersimulator.h"

#include "commandtable.h"
#include "ptypair.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// Write code -> register (read code) it changes.
struct WritePair {
    int write;
    int read;
};
// execute stores a command's big-endian parameter value into the paired read register before it
// handles the command itself.
constexpr WritePair kWritePairs[] = {
    {.write = 5, .read = 1},     {.write = 6, .read = 2},     {.write = 7, .read = 3},
    {.write = 8, .read = 4},     {.write = 15, .read = 27},   {.write = 16, .read = 26},
    {.write = 17, .read = 28},   {.write = 23, .read = 24},   {.write = 32, .read = 33},
    {.write = 38, .read = 39},   {.write = 40, .read = 41},   {.write = 44, .read = 45},
    {.write = 46, .read = 47},   {.write = 48, .read = 49},   {.write = 50, .read = 51},
    {.write = 52, .read = 53},   {.write = 55, .read = 54},   {.write = 61, .read = 62},
    {.write = 67, .read = 68},   {.write = 128, .read = 129}, {.write = 130, .read = 131},
    {.write = 132, .read = 133}, {.write = 134, .read = 135}, {.write = 136, .read = 137},
    {.write = 138, .read = 139}, {.write = 142, .read = 143}, {.write = 144, .read = 145},
    {.write = 148, .read = 149}, {.write = 150, .read = 151},
};

constexpr uint8_t kMemoryOk = 0xA0;

// Folds the bytes most significant first, e.g. {0x01, 0x02, 0x03} gives 0x010203; an empty vector
// gives 0.
uint32_t bigEndian(const std::vector<uint8_t> &bytes)
{
    uint32_t value = 0;
    for (const uint8_t b : bytes)
        value = value << 8 | b;
    return value;
}

// Writes the low count bytes of value, most significant first; 0x1234 with count 3 gives 00 12 34.
void appendBigEndian(std::vector<uint8_t> &out, uint32_t value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        out.push_back(uint8_t(value >> (8 * i)));
}

} // namespace

AmplifierSimulator::AmplifierSimulator()
{
    // Our own slave descriptor keeps the master from seeing a hang-up between the library's
    // sessions.
    const PtyPair pair = openRawPtyPair(O_CLOEXEC, O_CLOEXEC);
    if (pair.master < 0)
        throw std::runtime_error("no pseudo-terminal");
    m_master = pair.master;
    m_slave = pair.slave;
    m_slavePath = pair.slavePath;
    // Non-blocking, so the reads and writes in run never stall the thread that also serves the
    // wake-up descriptor.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // Any setter that changes what run waits for writes to this counter, so a pending poll returns
    // early and recomputes its timeout.
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);

    m_registers[3] = 0x000032;  // divider 50, bipolar
    m_registers[4] = 0x1234;    // offset: the resynchronisation query
    m_registers[26] = 5250020;  // norm mantissa: norm 1.0 with exponent 1
    m_registers[28] = 1;
    m_registers[64] = 1;        // user interface locked
    m_registers[147] = kMemoryOk;
    // The thread starts last, once the descriptors and registers it reads are in place.
    m_thread = std::thread(&AmplifierSimulator::run, this);
}

AmplifierSimulator::~AmplifierSimulator()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    // The stop flag is set under the lock and then the poll is woken; the thread is joined before
    // the descriptors close so that it never uses a closed one. The master may already be closed
    // by a hang-up.
    wake();
    m_thread.join();
    if (m_master >= 0)
        close(m_master);
    close(m_slave);
    close(m_wakeFd);
}

// The write result is ignored; run drains the counter after each wake-up.
void AmplifierSimulator::wake() const
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t put = write(m_wakeFd, &one, sizeof one);
}

void AmplifierSimulator::setModel(int model)
{
    std::lock_guard lock(m_mutex);
    m_model = model;
}

void AmplifierSimulator::setRegister(int readCode, uint32_t value)
{
    std::lock_guard lock(m_mutex);
    // at() throws std::out_of_range for a code outside the register array.
    m_registers.at(size_t(readCode)) = value;
}

uint32_t AmplifierSimulator::reg(int readCode) const
{
    std::lock_guard lock(m_mutex);
    return m_registers.at(size_t(readCode));
}

void AmplifierSimulator::setCanSetting(int index, uint16_t value)
{
    std::lock_guard lock(m_mutex);
    m_can.at(size_t(index)) = value;
}

uint16_t AmplifierSimulator::canSetting(int index) const
{
    std::lock_guard lock(m_mutex);
    return m_can.at(size_t(index));
}

void AmplifierSimulator::setMemory(int address, const std::vector<uint8_t> &bytes)
{
    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < bytes.size(); ++i)
        m_memory.at(size_t(address) + i) = bytes[i];
}

std::vector<uint8_t> AmplifierSimulator::memory(int address, int count) const
{
    std::lock_guard lock(m_mutex);
    return {m_memory.begin() + address, m_memory.begin() + address + count};
}

// Each queued status is used by exactly one later memory answer, oldest first; see answerMemory.
void AmplifierSimulator::queueMemoryAnswers(const std::vector<int> &statuses)
{
    std::lock_guard lock(m_mutex);
    m_memoryAnswers.insert(m_memoryAnswers.end(), statuses.begin(), statuses.end());
}

void AmplifierSimulator::setSerialNumber(const std::array<uint8_t, 8> &serial)
{
    std::lock_guard lock(m_mutex);
    m_serial = serial;
}

std::array<uint8_t, 8> AmplifierSimulator::serialNumber() const
{
    std::lock_guard lock(m_mutex);
    return m_serial;
}

std::array<uint8_t, 256> AmplifierSimulator::userText() const
{
    std::lock_guard lock(m_mutex);
    return m_userText;
}

void AmplifierSimulator::setCalculatedNorm(uint32_t exponent, uint32_t mantissa)
{
    std::lock_guard lock(m_mutex);
    m_calculatedExponent = exponent;
    m_calculatedMantissa = mantissa;
}

void AmplifierSimulator::setSendsRequestedValues(bool on)
{
    std::lock_guard lock(m_mutex);
    m_sendsRequestedValues = on;
}

// Restarts the frame clock, so frames are counted from now at the new rate.
void AmplifierSimulator::setStream(FrameKind kind, double framesPerSecond)
{
    {
        std::lock_guard lock(m_mutex);
        m_kind = kind;
        m_rate = framesPerSecond;
        m_streamStart = Clock::now();
        m_streamDue = 0;
    }
    wake();
}

void AmplifierSimulator::setTransmitting(bool on)
{
    {
        std::lock_guard lock(m_mutex);
        m_transmitting = on;
        m_streamStart = Clock::now();
        m_streamDue = 0;
    }
    wake();
}

uint64_t AmplifierSimulator::framesSent() const
{
    std::lock_guard lock(m_mutex);
    return m_framesSent;
}

void AmplifierSimulator::setSilent(bool silent)
{
    std::lock_guard lock(m_mutex);
    m_silent = silent;
}

void AmplifierSimulator::setAnswerDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(m_mutex);
    m_answerDelay = delay;
}

void AmplifierSimulator::setSplitGap(std::chrono::milliseconds gap)
{
    std::lock_guard lock(m_mutex);
    m_splitGap = gap;
}

// While reading is off, input stays in the pseudo-terminal unread: it is neither logged nor
// handled until reading resumes.
void AmplifierSimulator::setReading(bool reading)
{
    {
        std::lock_guard lock(m_mutex);
        m_reading = reading;
    }
    wake();
}

// Injected bytes are due at once and skip the silent, delay and split settings that answer
// applies.
void AmplifierSimulator::inject(const std::vector<uint8_t> &bytes)
{
    {
        std::lock_guard lock(m_mutex);
        m_output.push_back({.due = Clock::now(), .bytes = bytes});
    }
    wake();
}

void AmplifierSimulator::hangUp()
{
    {
        std::lock_guard lock(m_mutex);
        m_hangUp = true;
    }
    wake();
}

// The log without its time stamps, in arrival order.
std::vector<uint8_t> AmplifierSimulator::received() const
{
    std::lock_guard lock(m_mutex);
    std::vector<uint8_t> bytes;
    bytes.reserve(m_log.size());
    for (const LoggedByte &entry : m_log)
        bytes.push_back(entry.byte);
    return bytes;
}

std::vector<AmplifierSimulator::LoggedByte> AmplifierSimulator::log() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

void AmplifierSimulator::clearLog()
{
    std::lock_guard lock(m_mutex);
    m_log.clear();
}

// Notified by run after each read batch; returns false if fewer than count bytes are logged when
// the timeout runs out. clearLog does not notify.
bool AmplifierSimulator::waitForReceived(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_logChanged.wait_for(lock, timeout, [&] { return m_log.size() >= count; });
}

// Each round closes the master on a pending hang-up, queues due frames and answers, writes what it
// can, then sleeps in poll with the lock released until input, output space, a wake-up or the next
// due time.
void AmplifierSimulator::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (m_hangUp && m_master >= 0) {
            close(m_master);
            m_master = -1;
        }
        const Clock::time_point now = Clock::now();
        pumpStream(now);
        flushOutput(now);
        const bool masterOpen = m_master >= 0;
        // A negative descriptor makes poll ignore the entry; POLLOUT is asked only while bytes
        // wait, so a full pseudo-terminal wakes the loop when space frees.
        pollfd fds[2] = {
            {.fd = m_wakeFd, .events = POLLIN, .revents = 0},
            {.fd = masterOpen ? m_master : -1,
             .events = short((m_reading ? POLLIN : 0) | (m_unsent.empty() ? 0 : POLLOUT)),
             .revents = 0},
        };
        const int timeoutMs = nextTimeoutMs(now);
        lock.unlock();
        poll(fds, 2, timeoutMs);
        lock.lock();
        if (fds[0].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = read(m_wakeFd, &count, sizeof count);
        }
        // Bytes are logged and handed to the command parser one by one, in order.
        if (masterOpen && m_master >= 0 && m_reading && (fds[1].revents & POLLIN)) {
            uint8_t bytes[4096];
            const ssize_t got = read(m_master, bytes, sizeof bytes);
            const Clock::time_point at = Clock::now();
            for (ssize_t i = 0; i < got; ++i) {
                m_log.push_back({.at = at, .byte = bytes[i]});
                handleByte(bytes[i]);
            }
            if (got > 0)
                m_logChanged.notify_all();
        }
    }
}

// Earliest of the next stream frame, the next delayed answer and the next queued output; -1 makes
// poll wait without a timeout when none is due.
int AmplifierSimulator::nextTimeoutMs(Clock::time_point now) const
{
    Clock::time_point next = Clock::time_point::max();
    // Frame k is due at start + k / rate; with rate 100 and five frames sent, the sixth is due 60
    // ms after the start.
    if (m_transmitting && m_rate > 0)
        next = m_streamStart + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(double(m_streamDue + 1) / m_rate));
    if (!m_scheduled.empty())
        next = std::min(next, m_scheduled.front().due);
    if (!m_output.empty())
        next = std::min(next, m_output.front().due);
    if (next == Clock::time_point::max())
        return -1;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
    // The cast truncates, so one extra millisecond keeps poll from waking just before the due time
    // and looping; an overdue time gives 0.
    return int(std::clamp<long long>(ms + 1, 0, INT_MAX));
}

// Delayed answers move to the output once due; then every frame owed by elapsed × rate is queued.
// At 100 frames/s and 0.055 s elapsed, 5 frames are owed, so a late round catches up in one burst
// stamped now.
void AmplifierSimulator::pumpStream(Clock::time_point now)
{
    while (!m_scheduled.empty() && m_scheduled.front().due <= now) {
        m_output.push_back(std::move(m_scheduled.front()));
        m_scheduled.pop_front();
    }
    if (!m_transmitting || m_rate <= 0)
        return;
    const double elapsed = std::chrono::duration<double>(now - m_streamStart).count();
    const auto due = uint64_t(elapsed * m_rate);
    while (m_streamDue < due) {
        ++m_streamDue;
        queueFrame(now);
    }
}

void AmplifierSimulator::queueFrame(Clock::time_point due)
{
    std::vector<uint8_t> frame = makeFrame();
    ++m_framesSent;
    // A split frame sends its first two bytes now and the rest after the gap; the frame is counted
    // once either way.
    if (m_splitGap.count() > 0 && frame.size() > 1) {
        const std::vector<uint8_t> tail(frame.begin() + 2, frame.end());
        frame.resize(2);
        m_output.push_back({.due = due, .bytes = std::move(frame)});
        m_output.push_back({.due = due + m_splitGap, .bytes = tail});
        return;
    }
    m_output.push_back({.due = due, .bytes = std::move(frame)});
}

// The counter goes up on every frame and its low bits form the payload, so consecutive frames
// differ.
std::vector<uint8_t> AmplifierSimulator::makeFrame()
{
    const uint64_t n = m_counter++;
    switch (m_kind) {
    case FrameKind::Comma24:
        return {0x2C, 0x00, uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    case FrameKind::Amp16:
        return {0x26, uint8_t(0xA0 | (n & 0x1F)), uint8_t(n >> 8), uint8_t(n)};
    case FrameKind::A5:
        return {0xA5, uint8_t(n >> 8), uint8_t(n)};
    // n modulo 1000 divided by 4 with two decimals: n = 1003 gives "+ 0.75" followed by CR LF.
    case FrameKind::Text: {
        char text[32] = {};
        const auto end = std::to_chars(text, text + sizeof text, double(n % 1000) / 4.0,
                                       std::chars_format::fixed, 2).ptr;
        std::vector<uint8_t> frame{'+', ' '};
        frame.insert(frame.end(), text, end);
        frame.push_back('\r');
        frame.push_back('\n');
        return frame;
    }
    }
    // Reached only for a kind outside the enumeration; an empty frame is then queued.
    return {};
}

// Moves each due output into the unsent buffer and writes as much as the non-blocking master
// takes; the rest waits for POLLOUT in run.
void AmplifierSimulator::flushOutput(Clock::time_point now)
{
    // After a hang-up nothing can be delivered, so pending and unsent bytes are dropped.
    if (m_master < 0) {
        m_output.clear();
        m_unsent.clear();
        return;
    }
    while (!m_output.empty() && m_output.front().due <= now) {
        m_unsent.insert(m_unsent.end(), m_output.front().bytes.begin(), m_output.front().bytes.end());
        m_output.pop_front();
    }
    if (m_unsent.empty())
        return;
    const ssize_t put = write(m_master, m_unsent.data(), m_unsent.size());
    // Only the written prefix is removed; a failed write leaves everything for the next round.
    if (put > 0)
        m_unsent.erase(m_unsent.begin(), m_unsent.begin() + put);
}

void AmplifierSimulator::handleByte(uint8_t byte)
{
    // Between commands, bytes that are not commands are dropped; a command whose parameter count
    // is zero executes on its own byte.
    if (m_code < 0) {
        if (!qjhpx::isCommand(byte))
            return; // no command: ignored
        m_code = byte;
        m_params.clear();
    } else {
        m_params.push_back(byte);
    }
    // The command is complete once its parameter bytes are in; m_code returns to -1 before
    // execute, so the next byte starts a new command.
    if (int(m_params.size()) < qjhpx::commandCounts(m_code).paramBytes)
        return;
    const int code = m_code;
    m_code = -1;
    execute(code, m_params);
}

// Silent drops the answer; a delay queues it whole, unsplit, and pumpStream releases it; a split
// gap sends the first byte now and the rest after the gap.
void AmplifierSimulator::answer(std::vector<uint8_t> bytes)
{
    if (m_silent)
        return;
    const Clock::time_point now = Clock::now();
    if (m_answerDelay.count() > 0) {
        m_scheduled.push_back({.due = now + m_answerDelay, .bytes = std::move(bytes)});
        return;
    }
    if (m_splitGap.count() > 0 && bytes.size() > 1) {
        const std::vector<uint8_t> tail(bytes.begin() + 1, bytes.end());
        bytes.resize(1);
        m_output.push_back({.due = now, .bytes = std::move(bytes)});
        m_output.push_back({.due = now + m_splitGap, .bytes = tail});
        return;
    }
    m_output.push_back({.due = now, .bytes = std::move(bytes)});
}

void AmplifierSimulator::answerMemory(std::vector<uint8_t> data, uint8_t status)
{
    int answerStatus = status;
    // A queued status overrides the one given, and a negative queued status suppresses this answer
    // entirely.
    if (!m_memoryAnswers.empty()) {
        answerStatus = m_memoryAnswers.front();
        m_memoryAnswers.pop_front();
    }
    if (answerStatus < 0)
        return;
    // The memory answer is ';', the data bytes, then the status byte.
    std::vector<uint8_t> out{';'};
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(uint8_t(answerStatus));
    answer(std::move(out));
}

void AmplifierSimulator::execute(int code, const std::vector<uint8_t> &params)
{
    const int answerBytes = qjhpx::commandCounts(code).answerBytes;
    const uint32_t value = bigEndian(params);
    // The register is written first, so a write command with answer bytes falls through to the
    // default answer and already reports the new value.
    for (const WritePair &pair : kWritePairs) {
        if (pair.write == code)
            m_registers[pair.read] = value;
    }
    switch (code) {
    case 42: {
        // The lead byte and the trailing model byte depend on whether a model is set; register 3
        // fills three bytes between them.
        std::vector<uint8_t> out{uint8_t(m_model == 0 ? ';' : '$')};
        appendBigEndian(out, m_registers[3], 3);
        if (m_model != 0)
            out.push_back(uint8_t(m_model));
        answer(std::move(out));
        return;
    }
    case 35:
        m_transmitting = false;
        return;
    // Starting the stream restarts its clock, so no backlog of frames is sent at once.
    case 36:
        m_transmitting = true;
        m_streamStart = Clock::now();
        m_streamDue = 0;
        return;
    case 11:
    case 12:
    case 13:
    case 14:
    case 59:
    // Each of these codes queues a single frame, only while requested values are switched on.
    case 60:
        if (m_sendsRequestedValues)
            queueFrame(Clock::now());
        return;
    case 20: // bipolar: control bit 12 clear
        m_registers[3] &= ~(1u << 12);
        return;
    case 21:
        m_registers[3] |= 1u << 12;
        return;
    // Copies the norm given by setCalculatedNorm into the mantissa and exponent registers.
    case 70:
        m_registers[28] = m_calculatedExponent;
        m_registers[26] = m_calculatedMantissa;
        return;
    case 56: {
        // The value is a word address: value 3 reads the four bytes starting at 12; the modulo
        // keeps the start inside the memory.
        const size_t at = (size_t(value) * 4) % m_memory.size();
        answerMemory({m_memory.begin() + long(at), m_memory.begin() + long(at) + 4}, kMemoryOk);
        return;
    }
    case 57: {
        // Bits 8 to 22 give the address, the low byte is the data and bit 23 chooses compare over
        // write; 0x800105 compares byte 1 with 0x05, and a mismatch sets the status' lowest bit.
        const size_t at = ((value >> 8) & 0x7FFF) % m_memory.size();
        const bool check = value & 0x800000;
        uint8_t status = kMemoryOk;
        if (check)
            status = m_memory[at] == uint8_t(value) ? kMemoryOk : uint8_t(kMemoryOk | 1);
        else
            m_memory[at] = uint8_t(value);
        answerMemory({}, status);
        return;
    }
    // Copies all parameter bytes into the serial number; nothing is answered.
    case 30:
        std::copy(params.begin(), params.end(), m_serial.begin());
        return;
    case 31: {
        std::vector<uint8_t> out{';'};
        out.insert(out.end(), m_serial.begin(), m_serial.end());
        answer(std::move(out));
        return;
    }
    case 152:
        m_userText[params[0]] = params[1];
        return;
    // Bits 16 to 23 pick the setting and the low 16 bits are its value.
    case 140:
        m_can[(value >> 16) & 0xFF] = uint16_t(value);
        return;
    // The low byte picks the setting, answered as two bytes after ';'.
    case 141: {
        std::vector<uint8_t> out{';'};
        appendBigEndian(out, m_can[value & 0xFF], 2);
        answer(std::move(out));
        return;
    }
    default:
        break;
    }
    // Every other command answers with the register that has its own code, e.g. three answer bytes
    // of register 3 holding 0x32 give ';' 00 00 32.
    if (answerBytes <= 0)
        return;
    std::vector<uint8_t> out{';'};
    appendBigEndian(out, m_registers[code], answerBytes);
    answer(std::move(out));
}
