// One active amplifier connection: its port, receive thread, parser, value ring, pending
// write, awaited answer, and the command primitives built on them. Callers hold the
// connection's locks as each function states; the receive thread takes only the buffer lock.
#pragma once

#include "frameparser.h"
#include "manualevent.h"
#include "pollableevent.h"
#include "serialport.h"
#include "slotlocks.h"
#include "valuering.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace qjhpx {

// The answer of a query: `value` is the big-endian number of up to 4 answer bytes;
// `bytes` holds all answer bytes (up to 8) in arrival order.
struct Answer {
    uint32_t value = 0;
    std::array<uint8_t, 8> bytes{};
    int length = 0;
};

class DeviceConnection final : private FrameSink
{
public:
    static constexpr int kStandardTimeoutMs = 1000;
    enum State { Idle = 1, AsyncPending = 2 };

    // A connection with a ring of `bufferValues` (clamped) and its events; nullptr when
    // memory or descriptors are short. `locks` are the connection's slot locks.
    static std::shared_ptr<DeviceConnection> create(std::shared_ptr<SlotLocks> locks,
                                                    int64_t bufferValues);
    ~DeviceConnection() override;
    DeviceConnection(const DeviceConnection &) = delete;
    DeviceConnection &operator=(const DeviceConnection &) = delete;

    // --- Port and receive thread (activating or releasing thread only) ---
    bool openPort(const std::string &path, int baud, bool hardwareHandshake);
    SerialPort &port() { return m_port; }
    // Clears error and flags, sets the pause flag, starts the thread; false when it fails.
    bool startReceiving(bool withAbortEvent);
    // Stops and joins the thread, then closes the port. Safe to call twice.
    void stopReceiving();

    // --- Writes (command lock) ---
    // 1 written completely, 0 failed, -1 pending (finished by the receive thread or finishWrite).
    int startWrite(std::span<const uint8_t> bytes);
    // Completes a write started with `startResult` and drains the port; true when all went
    // out. With `limit`, a write still pending after it is dropped and fails.
    bool finishWrite(int startResult,
                     std::optional<std::chrono::milliseconds> limit = std::nullopt);
    bool sendBytes(std::span<const uint8_t> bytes);
    // Descriptor that is readable once the pending write has finished.
    int writeEventFd() const { return m_writeEvent.fd(); }

    // --- Commands (command lock; syncAndDiscard also the buffer lock) ---
    // Code byte plus its parameter bytes (the low bytes of `value`, most significant first).
    bool sendCommand(int code, uint32_t value);
    // Code byte plus its parameter bytes from `data` (none when null); with `delayMs` > 0
    // every byte is its own write after a pause of that length.
    bool sendRawCommand(int code, const uint8_t *data, int delayMs);
    // Sends `code` (with `param` when it has parameter bytes) and awaits its answer.
    std::optional<Answer> query(int code, std::optional<uint32_t> param, int timeoutMs);
    // Control word from command 42(3) (sets the model) or command 3.
    std::optional<uint32_t> readControlWord(bool extended, int timeoutMs);
    // Resynchronises the value stream: -1 no answer, 1 values discarded, 0 ring was empty.
    // Leaves the pause flag set; the caller clears it.
    int syncAndDiscard(int timeoutMs);
    // Empties ring and input and waits for the thread's acknowledgement. The caller holds
    // the buffer lock; it is released once here and not taken back.
    bool purgeReceiver();
    // Awaits the next value the device sends, as the confirmation of `code` (a command
    // without answer bytes); with `requestValue` asks for one (command 59) first.
    // True when a value came within `timeoutMs`.
    bool awaitNextValue(int code, bool requestValue, int timeoutMs);

    // --- Values (buffer lock) ---
    // Takes up to `count` values oldest first: 1 with *taken set, 0 none, -1 none and a
    // receive error recorded (taken is written only for 1 and 0).
    int readValues(double *values, uint8_t *statuses, int count, int *taken);
    // 1 values waiting, 0 none, -1 none and a receive error recorded.
    int received();
    // Descriptor of the data event, created on the first call; -1 when that fails.
    int requestDataEvent();
    void resetDataEvent();

    // --- Device wait during activation ---
    // Blocks until the device sent a byte (true) or the abort event was set (false).
    bool waitForByteOrAbort();
    void resetReadEvent() { m_readEvent.reset(); }
    // Sets the abort event when the activation asked for one; false otherwise.
    bool abort();

    int receiveError() const { return m_receiveError.load(); }
    bool flushSupported() const { return m_flushSupported.load(); }
    void setPause(bool on) { m_pause.store(on); }
    uint32_t capacity() const { return m_ring->capacity(); }

    // Device facts shared with the readers and the receive thread.
    std::atomic<int> model{0};
    std::atomic<int> sleepFlag{-1};
    std::atomic<int> samplingFlags{-1};
    std::atomic<int> state{Idle};
    std::atomic<bool> bipolar{false};
    std::atomic<double> norm{1.0};
    // Facts only used under the command lock.
    uint32_t options = 0;
    // Display norm parts as last read from the device; each store recomputes `norm`.
    void storeNormExponent(int exponent);
    void storeNormMantissa(uint32_t mantissa);
    int normExponent() const { return m_normExponent; }
    uint32_t normMantissa() const { return m_normMantissa; }

private:
    DeviceConnection(std::shared_ptr<SlotLocks> locks, std::unique_ptr<ValueRing> ring, int wakeFd);

    AnswerOffer offerAnswer(std::span<const uint8_t> frame) override;
    bool storeValue(const ValueEntry &entry) override;
    void passEnded() override;

    void run();
    void readAndParse();
    void wake() const;
    void failPendingWrite();
    // Pushes what the port takes of the pending write; m_writeMutex held.
    void serviceWriteLocked();
    bool writeActive();
    int waitReply(int timeoutMs);

    std::shared_ptr<SlotLocks> m_locks;
    std::unique_ptr<ValueRing> m_ring;
    FrameParser m_parser;
    SerialPort m_port;
    std::thread m_thread;
    int m_wakeFd;

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_purge{false};
    std::atomic<bool> m_pause{false};
    std::atomic<bool> m_portFailed{false};
    std::atomic<int> m_receiveError{0};
    std::atomic<bool> m_flushSupported{true};

    ManualEvent m_reply;
    ManualEvent m_readEvent;
    ManualEvent m_abortEvent;
    std::atomic<bool> m_hasAbortEvent{false};

    std::mutex m_answerMutex;
    int m_pendingCode;
    Answer m_answer;

    std::mutex m_writeMutex;
    bool m_writeActive = false;
    bool m_writeOk = false;
    std::vector<uint8_t> m_writeBytes;
    size_t m_writeOffset = 0;
    PollableEvent m_writeEvent;

    int m_normExponent = 1;
    uint32_t m_normMantissa = 0;

    std::unique_ptr<PollableEvent> m_dataEventOwner;
    std::atomic<PollableEvent *> m_dataEvent{nullptr};
};

} // namespace qjhpx
