// Device memory against the simulated amplifier: word reads and byte writes with their
// statuses, block copy and block check with the memory wait before every access, and
// the retries after an answer of unknown form or silence.
#include "simulatedport.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

// Activation runs in SetUp, and its bytes are cleared from the log, so each test sees only the
// bytes it caused itself.
class Memory : public ::testing::Test
{
protected:
    SimulatedPort port{220};
    void SetUp() override
    {
        Bytes contents(1024);
        // std::iota on uint8_t wraps at 256, so each byte holds its address modulo 256. For
        // example, address 1020 holds 252.
        std::iota(contents.begin(), contents.end(), uint8_t(0));
        port.sim().setMemory(0, contents);
        ASSERT_EQ(HPXactivate(port.port(), 10), 0);
        port.sim().clearLog();
    }
    // Waits until nothing more arrives, then returns what the device received.
    Bytes settledBytes()
    {
        // A fixed 30 ms pause; the code does not check that the line is actually quiet.
        std::this_thread::sleep_for(30ms);
        return port.sim().received();
    }
};

struct WordCase {
    std::string name;
    int address;
    std::vector<int> answers; // status bytes the device answers (-1 silence)
    // The return value of HPXreadMemory: 0 for success, -1 for failure.
    int32_t result;
    uint8_t status;
    Bytes sent;
};

class MemoryWords : public Memory, public ::testing::WithParamInterface<WordCase>
{
};

// The word is prefilled with 0xEE, so bytes that are not written stay visible. On success the four
// bytes must equal the low bytes of their addresses.
TEST_P(MemoryWords, ReadReportsTheStatus)
{
    const WordCase &c = GetParam();
    port.sim().queueMemoryAnswers(c.answers);
    uint8_t word[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    uint8_t status = 0;
    EXPECT_EQ(HPXreadMemory(port.port(), c.address, word, &status), c.result);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(settledBytes(), c.sent);
    if (c.result == 0) {
        EXPECT_EQ((Bytes{word[0], word[1], word[2], word[3]}),
                  (Bytes{uint8_t(c.address), uint8_t(c.address + 1), uint8_t(c.address + 2), uint8_t(c.address + 3)}));
    }
}

// A read sends 56 and the word index, address / 4: 8 gives 2 and 1020 gives 255. Status 0xA5
// reports 5. 0x53 is a device error reported as 0x13. An answer of unknown form reports 16 and
// silence reports 255. Unaligned, negative or out-of-range addresses are refused with 255 before
// anything is sent.
const WordCase kWordCases[] = {
    {"success", 8, {}, 0, 0, {56, 2}},
    {"success_with_device_status", 1020, {0xA5}, 0, 5, {56, 255}},
    {"device_error", 8, {0x53}, -1, 0x13, {56, 2}},
    {"answer_of_unknown_form", 8, {0x00}, -1, 16, {56, 2}},
    {"silence", 8, {-1}, -1, 255, {56, 2}},
    {"unaligned_refused", 2, {}, -1, 255, {}},
    {"beyond_memory_refused", 1024, {}, -1, 255, {}},
    {"negative_refused", -4, {}, -1, 255, {}},
};

INSTANTIATE_TEST_SUITE_P(Words, MemoryWords, ::testing::ValuesIn(kWordCases),
                         [](const auto &info) { return info.param.name; });

// A write sends 57, then the address high and low bytes, then the data byte. A check write sets
// bit 7 of the high byte (0x81) and leaves memory unchanged; status 1 means the bytes differ.
// Address 1024 is refused with 255 and nothing is sent.
TEST_F(Memory, ByteWriteAndCheckWrite)
{
    uint8_t status = 0;
    EXPECT_EQ(HPXwriteMemory(port.port(), 0x123, 0, 0x5A, &status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(port.sim().memory(0x123, 1), Bytes{0x5A});
    EXPECT_EQ(HPXwriteMemory(port.port(), 0x123, 1, 0x5B, &status), 0) << "the device answered";
    EXPECT_EQ(status, 1) << "check write of a different byte";
    EXPECT_EQ(port.sim().memory(0x123, 1), Bytes{0x5A}) << "a check write changes nothing";
    EXPECT_EQ(HPXwriteMemory(port.port(), 1024, 0, 1, &status), -1);
    EXPECT_EQ(status, 255);
    EXPECT_EQ(settledBytes(), (Bytes{57, 0x01, 0x23, 0x5A, 57, 0x81, 0x23, 0x5B}));
}

struct CopyCase {
    std::string name;
    int32_t count;
    int32_t address;
    int32_t result;
    Bytes copied;
    Bytes sent;
};

class MemoryCopies : public Memory, public ::testing::WithParamInterface<CopyCase>
{
};

// After the call the buffer is cut to the expected length, so only the copied bytes are compared.
TEST_P(MemoryCopies, ReadTheWordsThatHoldTheBytes)
{
    const CopyCase &c = GetParam();
    Bytes buffer(16, 0xEE);
    EXPECT_EQ(HPXcopyMemory(port.port(), c.count, c.address, buffer.data()), c.result);
    buffer.resize(c.copied.size());
    EXPECT_EQ(buffer, c.copied);
    EXPECT_EQ(settledBytes(), c.sent);
}

// Every copy first sends 58, then one read of 56 for each word touching the range. Bytes 2 to 8
// span words 0, 1 and 2; bytes 2 to 7 span only 0 and 1. At 1020 only word 255 exists, so four
// bytes come back. A count of 0 sends nothing.
const CopyCase kCopyCases[] = {
    {"seven_at_2", 7, 2, 7, {2, 3, 4, 5, 6, 7, 8}, {58, 56, 0, 56, 1, 56, 2}},
    {"six_at_2", 6, 2, 6, {2, 3, 4, 5, 6, 7}, {58, 56, 0, 56, 1}},
    {"two_at_1", 2, 1, 2, {1, 2}, {58, 56, 0}},
    {"eight_at_0", 8, 0, 8, {0, 1, 2, 3, 4, 5, 6, 7}, {58, 56, 0, 56, 1}},
    {"end_of_memory", 8, 1020, 4, {252, 253, 254, 255}, {58, 56, 255}},
    {"nothing", 0, 5, 0, {}, {}},
    {"address_beyond_memory_refused", 4, 1030, -1, {}, {}},
    {"negative_address_refused", 4, -3, -1, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Copies, MemoryCopies, ::testing::ValuesIn(kCopyCases),
                         [](const auto &info) { return info.param.name; });

// A null buffer is refused for reads, writes and checks before any byte goes out.
TEST_F(Memory, CopyWithoutBufferIsRefused)
{
    EXPECT_EQ(HPXcopyMemory(port.port(), 4, 0, nullptr), -1);
    EXPECT_EQ(HPXcopyMemory(port.port(), -4, 0, nullptr), -1);
    EXPECT_EQ(HPXcheckMemory(port.port(), 4, 0, nullptr), -1);
    EXPECT_EQ(settledBytes(), Bytes{});
}

// A negative count writes bytes one at a time with 57. Starting at 1022, the third byte would land
// at 1024, so it is never sent and the call returns 2.
TEST_F(Memory, CopyWritesByteByByteUpToTheEnd)
{
    const Bytes data = {0xA1, 0xA2, 0xA3};
    EXPECT_EQ(HPXcopyMemory(port.port(), -3, 1021, const_cast<uint8_t *>(data.data())), 3);
    EXPECT_EQ(port.sim().memory(1021, 3), data);
    port.sim().clearLog();
    EXPECT_EQ(HPXcopyMemory(port.port(), -3, 1022, const_cast<uint8_t *>(data.data())), 2)
        << "the byte past the end fails and ends the copy";
    EXPECT_EQ(settledBytes(), (Bytes{58, 57, 0x03, 0xFE, 0xA1, 57, 0x03, 0xFF, 0xA2}));
}

// Only one write frame goes out: a device error status fails the call without a retry.
TEST_F(Memory, FirstByteFailingFailsTheWrite)
{
    port.sim().queueMemoryAnswers({0x51});
    uint8_t byte = 7;
    EXPECT_EQ(HPXcopyMemory(port.port(), -1, 0, &byte), -1);
    EXPECT_EQ(settledBytes(), (Bytes{58, 57, 0, 0, 7})) << "a device error is not retried";
}

struct RetryCase {
    std::string name;
    std::vector<int> answers;
    // A lower bound on the elapsed time, because each failed try waits before the next.
    long long minimumMs;
};

class MemoryRetries : public Memory, public ::testing::WithParamInterface<RetryCase>
{
};

// Each queued failure causes one repeat of the same word read, 56 then 2, before the final
// success. The expected bytes are therefore 58 followed by answers.size() + 1 reads.
TEST_P(MemoryRetries, TryAgainAfter250Ms)
{
    const RetryCase &c = GetParam();
    port.sim().queueMemoryAnswers(c.answers);
    Bytes buffer(4, 0xEE);
    int32_t result = 0;
    const long long ms = elapsedMs([&] { result = HPXcopyMemory(port.port(), 4, 8, buffer.data()); });
    EXPECT_EQ(result, 4);
    EXPECT_EQ(buffer, (Bytes{8, 9, 10, 11}));
    EXPECT_GE(ms, c.minimumMs);
    Bytes sent{58};
    for (size_t i = 0; i <= c.answers.size(); ++i) {
        sent.push_back(56);
        sent.push_back(2);
    }
    EXPECT_EQ(settledBytes(), sent);
}

const RetryCase kRetryCases[] = {
    {"after_an_answer_of_unknown_form", {0x00}, 250},
    {"after_silence", {-1}, 1250},
    {"twice", {0x00, 0x7F}, 500},
};

INSTANTIATE_TEST_SUITE_P(Retries, MemoryRetries, ::testing::ValuesIn(kRetryCases),
                         [](const auto &info) { return info.param.name; });

// Word 0 fails three times, so the copy ends with 0 bytes and word 1 is never requested.
TEST_F(Memory, ThreeFailedTriesStopTheCopy)
{
    port.sim().queueMemoryAnswers({0x00, 0x00, 0x00});
    Bytes buffer(8, 0xEE);
    EXPECT_EQ(HPXcopyMemory(port.port(), 8, 0, buffer.data()), 0) << "the first whole word failed";
    EXPECT_EQ(settledBytes(), (Bytes{58, 56, 0, 56, 0, 56, 0}));
}

// Register 58 value 50 is noted as 100 ms. Reading 8 bytes at 0 takes two word reads, each
// waiting, hence at least 200 ms. Value 255, noted as 510 ms, delays even a one-byte write.
TEST_F(Memory, EveryAccessWaitsTheMemoryWait)
{
    port.sim().setRegister(58, 50); // 100 ms
    Bytes buffer(8, 0xEE);
    const long long ms = elapsedMs([&] { EXPECT_EQ(HPXcopyMemory(port.port(), 8, 0, buffer.data()), 8); });
    EXPECT_GE(ms, 200);
    port.sim().setRegister(58, 255); // 510 ms
    const long long writeMs = elapsedMs([&] { EXPECT_EQ(HPXcopyMemory(port.port(), -1, 0, buffer.data()), 1); });
    EXPECT_GE(writeMs, 510);
}

// With a negative count, each byte is compared with memory and replaced by its status, and memory
// stays as it was.
TEST_F(Memory, CheckReplacesEveryByteByItsStatus)
{
    Bytes compare = {10, 99, 12};
    EXPECT_EQ(HPXcheckMemory(port.port(), -3, 10, compare.data()), 3);
    EXPECT_EQ(compare, (Bytes{0, 1, 0})) << "equal bytes 0, a different one 1";
    EXPECT_EQ(port.sim().memory(10, 3), (Bytes{10, 11, 12}));

    // Six bytes from address 2 cover word 0 (bytes 2 and 3) and word 1 (bytes 4 to 7). The answers
    // 0xA0 and 0x52 give statuses 0 and 0x12.
    port.sim().queueMemoryAnswers({0xA0, 0x52});
    Bytes statuses(6, 0xEE);
    EXPECT_EQ(HPXcheckMemory(port.port(), 6, 2, statuses.data()), 6);
    EXPECT_EQ(statuses, (Bytes{0, 0, 0x12, 0x12, 0x12, 0x12})) << "each byte gets its word's status";

    port.sim().clearLog();
    uint8_t byte = 0;
    // 1022 + 4 passes the end of memory, so the check is refused before sending. So is a check at
    // 1024.
    EXPECT_EQ(HPXcheckMemory(port.port(), 4, 1022, statuses.data()), -1) << "beyond the memory";
    EXPECT_EQ(HPXcheckMemory(port.port(), -1, 1024, &byte), -1);
    EXPECT_EQ(settledBytes(), Bytes{});
}

} // namespace
