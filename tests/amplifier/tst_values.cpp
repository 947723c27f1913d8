// Value readers, stream commands, queries with time-outs and late answers, raw sending and
// the command patterns, against the simulated amplifier over pseudo-terminals.
#include "commandpatterns.h"
#include "devicetable.h"
#include "simulatedport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <poll.h>

namespace {

using Bytes = std::vector<uint8_t>;
using Kind = AmplifierSimulator::FrameKind;
using namespace std::chrono_literals;

// Reads until `count` values were taken or the time is up.
std::vector<double> readValues(int port, size_t count, std::chrono::milliseconds limit = 2000ms)
{
    // Exercises the library's value and command paths one port at a time against the simulated
    // amplifier. It covers decoding of each streamed frame kind, the value ring and its overflow,
    // and the data event descriptor. Flush and stop/start commands are checked with their pauses,
    // along with queries that time out, late answers, raw and asynchronous sends, and the
    // register, field and scaled command patterns. Most tests use the Values fixture, which
    // activates its port with a 1000-value ring before each test; tests that need another ring
    // size or device state build their own port. Frames are either streamed by the simulator or
    // injected as raw bytes, and readers poll with short sleeps bounded by deadlines.
    std::vector<double> values;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (values.size() < count && std::chrono::steady_clock::now() < deadline) {
        double value = 0;
        // Returns 1 only when a value was taken; otherwise the loop sleeps 2 ms so it does not
        // spin until the deadline.
        if (HPXread(port, &value) == 1)
            values.push_back(value);
        else
            std::this_thread::sleep_for(2ms);
    }
    return values;
}

bool readable(int fd, int timeoutMs)
{
    pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
    // poll also returns 1 for POLLHUP or POLLERR, so POLLIN is checked explicitly.
    return poll(&p, 1, timeoutMs) == 1 && (p.revents & POLLIN);
}

class Values : public ::testing::Test
{
protected:
    SimulatedPort port{201};
    // A failed ASSERT in SetUp ends only the current test, before its body runs.
    void SetUp() override { ASSERT_EQ(HPXactivate(port.port(), 1000), 0); }
};

struct StreamCase {
    std::string name;
    Kind kind;
    // When set, the simulator sends frames split with a 3 ms gap, so the receiver must join a
    // frame across separate reads.
    bool splitFrames;
    double secondValue; // the decoded value of counter 1
};

class StreamedFrames : public ::testing::TestWithParam<StreamCase>
{
};

TEST_P(StreamedFrames, ArriveInOrderAndDecode)
{
    const StreamCase &c = GetParam();
    SimulatedPort port(202);
    ASSERT_EQ(HPXactivate(port.port(), 1000), 0);
    if (c.splitFrames)
        port.sim().setSplitGap(3ms);
    port.sim().setStream(c.kind, 500);
    port.sim().setTransmitting(true);
    const std::vector<double> values = readValues(port.port(), 5);
    ASSERT_EQ(values.size(), 5u);
    // The expected values show Comma24 scaled by 8388608 and the 16-bit kinds by 32768, each to a
    // full scale of 1.05, while text frames arrive as plain numbers such as 0.25.
    EXPECT_DOUBLE_EQ(values[1], c.secondValue);
    // Strictly rising values show no frame was lost into a duplicate or decoded out of order,
    // split or not.
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_GT(values[i], values[i - 1]);
}

const StreamCase kStreamCases[] = {
    {"comma24", Kind::Comma24, false, (1.0 - 8388608.0) * 1.05 / 8388608.0},
    {"amp16", Kind::Amp16, false, (1.0 - 32768.0) * 1.05 / 32768.0},
    {"a5", Kind::A5, false, (1.0 - 32768.0) * 1.05 / 32768.0},
    {"text", Kind::Text, false, 0.25},
    {"comma24_split", Kind::Comma24, true, (1.0 - 8388608.0) * 1.05 / 8388608.0},
    {"text_split", Kind::Text, true, 0.25},
};

INSTANTIATE_TEST_SUITE_P(Kinds, StreamedFrames, ::testing::ValuesIn(kStreamCases),
                         [](const auto &info) { return info.param.name; });

TEST_F(Values, EmptyRingReadsZeroAndLeavesTheValue)
{
    double value = 42;
    uint8_t status = 9;
    // An empty ring returns 0 and leaves both output arguments untouched.
    EXPECT_EQ(HPXreadStatus(port.port(), &value, &status), 0);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(status, 9);
    EXPECT_EQ(HPXreceived(port.port()), 0);
    double values[2];
    int taken = 7;
    // A count of 0 is refused with -1, while a valid count on an empty ring returns 0 and sets
    // taken to 0.
    EXPECT_EQ(HPXreadMultiple(port.port(), values, 0, &taken), -1);
    EXPECT_EQ(HPXreadMultiple(port.port(), values, 2, &taken), 0);
    EXPECT_EQ(taken, 0);
}

TEST_F(Values, ReadMultipleTakesWhatIsWaitingWithStatuses)
{
    port.sim().inject({0x26, 0xA1, 0x80, 0x00, 0x26, 0xA2, 0x80, 0x00, 0x2C, 0x07, 0x80, 0x00, 0x00});
    ASSERT_TRUE(port.sim().waitForReceived(0, 10ms));
    std::this_thread::sleep_for(100ms);
    // Three values are waiting yet HPXreceived reports 1, so it is a yes/no flag rather than a
    // count.
    EXPECT_EQ(HPXreceived(port.port()), 1);
    double values[10] = {};
    uint8_t statuses[10] = {};
    int taken = 0;
    EXPECT_EQ(HPXreadStatusMultiple(port.port(), values, statuses, 10, &taken), 1);
    ASSERT_EQ(taken, 3);
    // Each value keeps its own status byte, in arrival order.
    EXPECT_EQ((Bytes{statuses[0], statuses[1], statuses[2]}), (Bytes{1, 2, 7}));
    EXPECT_EQ(HPXreceived(port.port()), 0);
}

TEST_F(Values, RingOverflowKeepsTheNewest)
{
    SimulatedPort small(203);
    // A ring of 3 fed five frames keeps the three newest, so the first value taken is counter 3, 3
    // × 1.05 / 32768, and the last is counter 5.
    ASSERT_EQ(HPXactivate(small.port(), 3), 0);
    small.sim().inject({0xA5, 0x80, 0x01, 0xA5, 0x80, 0x02, 0xA5, 0x80, 0x03, 0xA5, 0x80, 0x04,
                        0xA5, 0x80, 0x05});
    std::this_thread::sleep_for(100ms);
    double values[5] = {};
    int taken = 0;
    EXPECT_EQ(HPXreadMultiple(small.port(), values, 5, &taken), 1);
    ASSERT_EQ(taken, 3);
    EXPECT_DOUBLE_EQ(values[0], 3 * 1.05 / 32768);
    EXPECT_DOUBLE_EQ(values[2], 5 * 1.05 / 32768);
}

TEST(TextValues, AreDividedByTheDisplayNorm)
{
    SimulatedPort port(204);
    port.sim().setRegister(28, 2);       // 10^(2-1)
    port.sim().setRegister(26, 2625010); // x 2625010 / 5250020 = norm 5
    ASSERT_EQ(HPXactivate(port.port(), 10), 0);
    port.sim().inject({'+', '2', '.', '5', '\r', '\n'});
    const std::vector<double> values = readValues(port.port(), 1);
    ASSERT_EQ(values.size(), 1u);
    // 2.5 divided by the norm 5 gives 0.5.
    EXPECT_DOUBLE_EQ(values[0], 0.5);
}

TEST_F(Values, DataEventFollowsTheRing)
{
    const int fd = QJrequestEvent(port.port());
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(readable(fd, 0));
    port.sim().inject({0xA5, 0x80, 0x00});
    EXPECT_TRUE(readable(fd, 1000));
    EXPECT_EQ(QJrequestEvent(port.port()), fd) << "created once";
    // The event says values may be there: a frame split over two receive passes sets it
    // after the first pass with the ring still empty, and the reader that finds it empty
    // resets it until the frame is complete.
    double value = 0;
    int got = HPXread(port.port(), &value);
    for (int pass = 0; got == 0 && pass < 10 && readable(fd, 1000); ++pass)
        got = HPXread(port.port(), &value);
    EXPECT_EQ(got, 1);
    // Once the value is taken the ring is empty, a further read returns 0 and the event is no
    // longer readable.
    EXPECT_EQ(HPXread(port.port(), &value), 0);
    EXPECT_FALSE(readable(fd, 0));
}

TEST_F(Values, FlushReportsWhatItDiscarded)
{
    port.sim().inject({0xA5, 0x80, 0x00, 0xA5, 0x80, 0x00});
    std::this_thread::sleep_for(100ms);
    // Flush returns 1 when it discarded values and 0 when the ring was already empty.
    EXPECT_EQ(HPXflushBuffer(port.port()), 1);
    EXPECT_EQ(HPXreceived(port.port()), 0);
    EXPECT_EQ(HPXflushBuffer(port.port()), 0);
    port.sim().inject({0xA5, 0x80, 0x00});
    std::this_thread::sleep_for(100ms);
    port.sim().setSilent(true);
    int result = 0;
    const long long ms = elapsedMs([&] { result = HPXflushBuffer(port.port()); });
    // Without an answer flush waits its time-out and returns -1, after 1.1 s at least and 2.5 s at
    // most.
    EXPECT_EQ(result, -1);
    EXPECT_GE(ms, 1100);
    EXPECT_LT(ms, 2500);
    EXPECT_EQ(HPXreceived(port.port()), 0) << "the ring is emptied also without an answer";
}

TEST_F(Values, LateAnswerAfterTheTimeOutIsDroppedSafely)
{
    // 1300 ms is past flush's time-out, so its answer arrives after flush has returned -1.
    port.sim().setAnswerDelay(1300ms);
    EXPECT_EQ(HPXflushBuffer(port.port()), -1);
    std::this_thread::sleep_for(400ms); // the late ';' 0x12 0x34 arrives now, nobody awaits it
    port.sim().setAnswerDelay(0ms);
    // Register 1 is still 0, so this read returning 0 shows the late flush answer was not taken as
    // its reply; the following read confirms a real value gets through.
    EXPECT_EQ(qjhpx::CommandPatterns::registerRead(port.port(), 1), 0);
    port.sim().setRegister(1, 0x123456);
    EXPECT_EQ(qjhpx::CommandPatterns::registerRead(port.port(), 1), 0x123456);
}

TEST_F(Values, CommandWithoutAnswerIsConfirmedByTheNextValue)
{
    // Code 0 gets no direct answer, so the read succeeds only once a stream value confirms it, and
    // fails while nothing streams.
    EXPECT_EQ(qjhpx::CommandPatterns::registerRead(port.port(), 0), -1) << "no value, no confirmation";
    port.sim().setStream(Kind::A5, 200);
    port.sim().setTransmitting(true);
    EXPECT_EQ(qjhpx::CommandPatterns::registerRead(port.port(), 0), 0);
}

struct StreamCommandCase {
    std::string name;
    int32_t (*command)(int32_t);
    Bytes bytes;
    size_t gapAfter; // index of the byte that follows the 300 ms pause, or 0
};

class StreamCommands : public ::testing::TestWithParam<StreamCommandCase>
{
};

TEST_P(StreamCommands, SendTheirBytesAndResynchronise)
{
    const StreamCommandCase &c = GetParam();
    SimulatedPort port(205);
    ASSERT_EQ(HPXactivate(port.port(), 100), 0);
    port.sim().setStream(Kind::A5, 200);
    port.sim().setTransmitting(true);
    std::this_thread::sleep_for(50ms);
    port.sim().clearLog();
    // Taken before the command, so the pause is measured from the moment the command begins.
    const auto commandStart = AmplifierSimulator::Clock::now();
    EXPECT_EQ(c.command(port.port()), 0);
    EXPECT_EQ(port.bytes(c.bytes.size()), c.bytes);
    if (c.gapAfter > 0) {
        // The simulator logs a byte when it reads it, which may be late for the byte before
        // the pause and so shorten the logged gap; the byte after the pause, though, cannot
        // be read before the pause has passed since the command began.
        const auto log = port.sim().log();
        EXPECT_GE(log[c.gapAfter].at - commandStart, 300ms);
    }
}

// Stop and clear-max send their byte, pause 300 ms, then send 4, and start sends 4 then 36; flush
// is wrapped because it returns a discard count rather than 0.
const StreamCommandCase kStreamCommandCases[] = {
    {"stop", HPXstopTransmit, {35, 4}, 1},
    {"clear_max", HPXclearMaxValue, {60, 4}, 1},
    {"start", HPXstartTransmit, {4, 36}, 0},
    {"flush", [](int32_t port) { return HPXflushBuffer(port) < 0 ? -1 : 0; }, {4}, 0},
    {"clear_buffer", HPXclearBuffer, {37}, 0},
    {"get_value", HPXgetValue, {59}, 0},
};

INSTANTIATE_TEST_SUITE_P(Commands, StreamCommands, ::testing::ValuesIn(kStreamCommandCases),
                         [](const auto &info) { return info.param.name; });

TEST_F(Values, StopLeavesNoOlderValueWaiting)
{
    port.sim().setStream(Kind::A5, 500);
    port.sim().setTransmitting(true);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(HPXstopTransmit(port.port()), 0);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(HPXreceived(port.port()), 0);
    EXPECT_EQ(HPXstartTransmit(port.port()), 0);
    EXPECT_EQ(readValues(port.port(), 3).size(), 3u);
}

TEST_F(Values, ClearBufferEmptiesTheRing)
{
    port.sim().inject({0xA5, 0x80, 0x00, 0xA5, 0x80, 0x00});
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(HPXclearBuffer(port.port()), 0);
    EXPECT_EQ(HPXreceived(port.port()), 0);
    port.sim().inject({0xA5, 0x80, 0x00});
    EXPECT_EQ(readValues(port.port(), 1).size(), 1u) << "the receiver works after the purge";
}

TEST(GetValues, RequestsOneValueFromEveryListedPort)
{
    SimulatedPort a(206);
    SimulatedPort b(207);
    ASSERT_EQ(HPXactivate(a.port(), 10), 0);
    ASSERT_EQ(HPXactivate(b.port(), 10), 0);
    a.sim().clearLog();
    b.sim().clearLog();
    const int32_t ports[] = {a.port(), b.port()};
    // getValues sends 59 once to each listed port, and each port then delivers one value.
    EXPECT_EQ(HPXgetValues(ports, 2), 0);
    EXPECT_EQ(a.bytes(1), Bytes{59});
    EXPECT_EQ(b.bytes(1), Bytes{59});
    EXPECT_EQ(readValues(a.port(), 1).size(), 1u);
    EXPECT_EQ(readValues(b.port(), 1).size(), 1u);
    a.sim().clearLog();
    const uint8_t byte = 59;
    // A count of 0 or 1025 and a null port list are refused.
    EXPECT_EQ(QJsendBytesToDevices(ports, 0, &byte, 1), -1);
    EXPECT_EQ(QJsendBytesToDevices(ports, 1025, &byte, 1), -1);
    EXPECT_EQ(QJsendBytesToDevices(nullptr, 1, &byte, 1), -1);
    const int32_t withInactive[] = {a.port(), 999};
    // An inactive port in the list makes the call return -1, but the active ports still receive
    // the bytes.
    EXPECT_EQ(QJsendBytesToDevices(withInactive, 2, &byte, 1), -1) << "first failure reported";
    EXPECT_EQ(a.bytes(1), Bytes{59}) << "the other ports still got the bytes";
}

TEST_F(Values, PrimitivesWriteTheirBytes)
{
    // The guard holds the command lock on an idle connection for the rest of the test, giving
    // direct access to the connection's send primitives.
    const qjhpx::DeviceGuard guard =
        qjhpx::DeviceTable::instance().lock(port.port(), qjhpx::LockKind::Command, qjhpx::RequiredState::Idle);
    ASSERT_TRUE(guard);
    port.sim().clearLog();
    // Only the low two bytes of 0x1ABCD follow the command byte.
    EXPECT_TRUE(guard.connection().sendCommand(18, 0x1ABCD));
    EXPECT_EQ(port.bytes(3), (Bytes{18, 0xAB, 0xCD}));
    port.sim().clearLog();
    const uint8_t serial[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    bool sent = false;
    const auto sendStart = AmplifierSimulator::Clock::now();
    // The command byte and eight data bytes are sent with a 10 ms pause before each, nine bytes in
    // all.
    const long long ms = elapsedMs([&] { sent = guard.connection().sendRawCommand(30, serial, 10); });
    EXPECT_TRUE(sent);
    EXPECT_GE(ms, 90) << "a 10 ms pause before each of the 9 bytes";
    EXPECT_EQ(port.bytes(9), (Bytes{30, 1, 2, 3, 4, 5, 6, 7, 8}));
    // The simulator logs a byte when it reads it, possibly late, so gaps between logged bytes
    // may shrink; the last byte, though, cannot be read before its nine pauses have passed.
    const auto log = port.sim().log();
    EXPECT_GE(log.back().at - sendStart, 90ms);
}

TEST_F(Values, RawSendAndReservedExec)
{
    port.sim().clearLog();
    const uint8_t bytes[] = {0x01, 0x02, 0x03};
    EXPECT_EQ(QJsendBytes(port.port(), bytes, 3), 0);
    EXPECT_EQ(port.bytes(3), (Bytes{1, 2, 3}));
    EXPECT_EQ(QJsendBytes(port.port(), bytes, 0), -1);
    EXPECT_EQ(QJsendBytes(port.port(), nullptr, 3), -1);
    const auto add = [](int32_t p, int32_t argument) { return p + argument; };
    // QJreservedExec passes the port and the argument to the callback and returns its result; a
    // second argument other than 0, a null callback or an inactive port gives -1.
    EXPECT_EQ(QJreservedExec(port.port(), 0, add, 5), port.port() + 5);
    EXPECT_EQ(QJreservedExec(port.port(), 1, add, 5), -1);
    EXPECT_EQ(QJreservedExec(port.port(), 0, nullptr, 5), -1);
    EXPECT_EQ(QJreservedExec(999, 0, add, 5), -1);
    EXPECT_NE(QJinternalStatus(port.port()), -1);
}

// Fills the terminal until a write stays pending; returns the event of that write.
int fillUntilPending(int port, int32_t &result)
{
    // Far more than a terminal buffers; 0x7F is no command, so the device ignores it.
    const std::vector<uint8_t> block(256 * 1024, 0x7F);
    // Left as QJHPX_NO_EVENT unless a call reports a pending write and returns its event.
    int32_t event = QJHPX_NO_EVENT;
    for (int i = 0; i < 1000; ++i) {
        result = QJasynchronousSendBytes(port, block.data(), int32_t(block.size()), &event);
        // A result of 0 means the block was fully written; the first nonzero result, 1 for a
        // pending write, ends the loop.
        if (result != 0)
            break;
    }
    return event;
}

TEST_F(Values, AsynchronousWriteHoldsThePortUntilSynchronised)
{
    // The simulator stops reading, so the terminal buffer fills and a write can stay pending.
    port.sim().setReading(false);
    int32_t started = 0;
    const int event = fillUntilPending(port.port(), started);
    ASSERT_EQ(started, 1);
    ASSERT_GE(event, 0);
    const uint8_t byte = 0x7F;
    EXPECT_EQ(QJsendBytes(port.port(), &byte, 1), -1) << "state 2 refuses idle-state exports";
    std::atomic<int> other{1};
    std::thread waiting([&] { other = QJsendBytes(port.port(), &byte, 1); });
    std::this_thread::sleep_for(100ms);
    // Still 1, so the other thread is blocked rather than refused.
    EXPECT_EQ(other.load(), 1) << "another thread waits for the command lock";
    EXPECT_FALSE(readable(event, 0));
    // Once the simulator reads again the pending write drains and its event becomes readable.
    port.sim().setReading(true);
    EXPECT_TRUE(readable(event, 2000)) << "the write completes in the background";
    // Synchronising ends the pending state, which lets the waiting thread send and get 0.
    EXPECT_EQ(QJsynchronizeSendBytes(port.port()), 0);
    waiting.join();
    EXPECT_EQ(other.load(), 0);
    EXPECT_EQ(QJsynchronizeSendBytes(port.port()), -1) << "nothing pending";
}

TEST(AsynchronousWrite, ReleaseWhilePendingFreesEveryHold)
{
    SimulatedPort port(208);
    ASSERT_EQ(HPXactivate(port.port(), 10), 0);
    port.sim().setReading(false);
    int32_t started = 0;
    fillUntilPending(port.port(), started);
    ASSERT_EQ(started, 1);
    std::atomic<int> other{1};
    const uint8_t byte = 0x7F;
    std::thread waiting([&] { other = QJsendBytes(port.port(), &byte, 1); });
    std::this_thread::sleep_for(50ms);
    // Releasing while a write is pending unblocks the waiting thread with -1.
    EXPECT_EQ(HPXrelease(port.port()), 0);
    waiting.join();
    EXPECT_EQ(other.load(), -1);
    // Reading resumes so that the fresh activation's handshake can reach the device.
    port.sim().setReading(true);
    EXPECT_EQ(HPXactivate(port.port(), 10), 0) << "nothing of the old connection holds the port";
}

TEST_F(Values, CommandPatterns)
{
    using qjhpx::CommandPatterns;
    port.sim().setRegister(39, 0b1010'0000);
    // 0b1010'0000 shifted right by 5 and masked with 1 gives bit 5, which is 1.
    EXPECT_EQ(CommandPatterns::fieldRead(port.port(), 39, {.shift = 5, .mask = 1}), 1);
    // 5 shifted left by 1 is 0b1010, placed into the field so the register becomes 0b1010'1010
    // with the other bits kept.
    EXPECT_EQ(CommandPatterns::fieldWrite(port.port(), 39, 38, {.shift = 1, .mask = 7}, 5), 0);
    EXPECT_EQ(CommandPatterns::registerRead(port.port(), 39), 0b1010'1010);
    // 8 does not fit the 3-bit mask 7, so the write is refused.
    EXPECT_EQ(CommandPatterns::fieldWrite(port.port(), 39, 38, {.shift = 1, .mask = 7}, 8), -1);
    // 256 does not fit the single data byte that code 19 takes.
    EXPECT_EQ(CommandPatterns::registerWrite(port.port(), 19, 256), -1);
    // Written through code 5 and read back through code 1.
    EXPECT_EQ(CommandPatterns::registerWrite(port.port(), 5, 0x123456), 0);
    EXPECT_EQ(CommandPatterns::registerRead(port.port(), 1), 0x123456);
    const qjhpx::ScaledRegister filter{.readCode = 145, .writeCode = 144, .factor = 2.0, .limit = 65535};
    // 100.25 × 2 = 200.5, stored as 201, which reads back as 201 / 2 = 100.5.
    EXPECT_EQ(CommandPatterns::scaledWrite(port.port(), filter, 100.25), 0);
    EXPECT_EQ(CommandPatterns::registerRead(port.port(), 145), 201);
    EXPECT_DOUBLE_EQ(CommandPatterns::scaledRead(port.port(), filter), 100.5);
    EXPECT_EQ(CommandPatterns::scaledWrite(port.port(), filter, 40000), -1) << "does not fit 2 bytes";
    EXPECT_EQ(CommandPatterns::scaledWrite(port.port(), filter, std::numeric_limits<double>::quiet_NaN()), -1);
    EXPECT_EQ(CommandPatterns::plainCommand(port.port(), 0), 0);
}

} // namespace
