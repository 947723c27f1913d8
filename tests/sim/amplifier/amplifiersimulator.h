// A simulated HPX amplifier on a pseudo-terminal: parses commands by the library's command
// table, answers from a register model, streams value frames at a set rate, logs every
// received byte with its time, and injects faults (silence, late answers, garbage, split
// frames, hang-up, a full input queue). Runs its own thread; every member is thread-safe.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class AmplifierSimulator
{
public:
    using Clock = std::chrono::steady_clock;
    enum class FrameKind { Comma24, Amp16, A5, Text };
    struct LoggedByte {
        Clock::time_point at;
        uint8_t byte;
    };

    AmplifierSimulator();
    ~AmplifierSimulator();
    AmplifierSimulator(const AmplifierSimulator &) = delete;
    AmplifierSimulator &operator=(const AmplifierSimulator &) = delete;

    // Path of the terminal the library opens (point VG_COM_<n> at it).
    std::string slavePath() const { return m_slavePath; }

    // --- Device model ---
    // Generation: 0 answers 42 with ';', 1.. with '$' plus this model byte.
    void setModel(int model);
    // Value of the register that command `readCode` answers (written by its write code).
    void setRegister(int readCode, uint32_t value);
    uint32_t reg(int readCode) const;
    // CAN setting `index` (141 reads, 140 writes).
    void setCanSetting(int index, uint16_t value);
    uint16_t canSetting(int index) const;
    // Device memory: 56 reads a word with status 0xA0, 57 writes a byte (or, with the check
    // flag, only compares it: status 0xA0 equal, 0xA1 different).
    void setMemory(int address, const std::vector<uint8_t> &bytes);
    std::vector<uint8_t> memory(int address, int count) const;
    // Answers of the next memory accesses: a status byte each, or -1 for no answer.
    void queueMemoryAnswers(const std::vector<int> &statuses);
    // Serial number (31 reads 8 bytes, 30 writes them) and user text (152 writes a character).
    void setSerialNumber(const std::array<uint8_t, 8> &serial);
    std::array<uint8_t, 8> serialNumber() const;
    std::array<uint8_t, 256> userText() const;
    // Norm parts the device computes on command 70.
    void setCalculatedNorm(uint32_t exponent, uint32_t mantissa);
    // False: the calibration commands (11-14) and value requests (59, 60) send no value.
    void setSendsRequestedValues(bool on);

    // --- Stream ---
    // Frames of `kind` at `framesPerSecond` while transmitting (36 starts, 35 stops).
    void setStream(FrameKind kind, double framesPerSecond);
    void setTransmitting(bool on);
    uint64_t framesSent() const;

    // --- Faults ---
    void setSilent(bool silent);                     // no answers at all
    void setAnswerDelay(std::chrono::milliseconds);  // answers arrive this late
    void setSplitGap(std::chrono::milliseconds gap); // > 0: every frame in two writes
    void setReading(bool reading);                   // false: input queue fills up
    void inject(const std::vector<uint8_t> &bytes);  // raw bytes, written at once
    void hangUp();                                   // closes the master side

    // --- Log of received bytes ---
    std::vector<uint8_t> received() const;
    std::vector<LoggedByte> log() const;
    void clearLog();
    // Waits until at least `count` bytes were received; false on time-out.
    bool waitForReceived(size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Output {
        Clock::time_point due;
        std::vector<uint8_t> bytes;
    };

    void run();
    void wake() const;
    void handleByte(uint8_t byte);
    void execute(int code, const std::vector<uint8_t> &params);
    void answer(std::vector<uint8_t> bytes);
    void answerMemory(std::vector<uint8_t> data, uint8_t status);
    void queueFrame(Clock::time_point due);
    std::vector<uint8_t> makeFrame();
    void pumpStream(Clock::time_point now);
    void flushOutput(Clock::time_point now);
    int nextTimeoutMs(Clock::time_point now) const;

    std::string m_slavePath;
    int m_master = -1;
    int m_slave = -1;
    int m_wakeFd = -1;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_logChanged;
    bool m_stop = false;
    bool m_hangUp = false;
    int m_model = 3;
    std::array<uint32_t, 154> m_registers{};
    std::array<uint8_t, 1024> m_memory{};
    std::array<uint16_t, 256> m_can{};
    std::deque<int> m_memoryAnswers;
    std::array<uint8_t, 8> m_serial{};
    std::array<uint8_t, 256> m_userText{};
    uint32_t m_calculatedExponent = 1;
    uint32_t m_calculatedMantissa = 5250020;
    bool m_sendsRequestedValues = true;
    FrameKind m_kind = FrameKind::Comma24;
    double m_rate = 0;
    bool m_transmitting = false;
    Clock::time_point m_streamStart;
    uint64_t m_streamDue = 0;
    uint64_t m_counter = 0;
    uint64_t m_framesSent = 0;
    bool m_silent = false;
    std::chrono::milliseconds m_answerDelay{0};
    std::chrono::milliseconds m_splitGap{0};
    bool m_reading = true;
    std::vector<LoggedByte> m_log;
    int m_code = -1;
    std::vector<uint8_t> m_params;
    std::deque<Output> m_scheduled; // late answers, moved to m_output when due
    std::deque<Output> m_output;    // written in order; an item waits for its due time
    std::vector<uint8_t> m_unsent;  // bytes the master could not take yet
};
