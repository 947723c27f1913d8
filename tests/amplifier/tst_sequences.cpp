// Multi-step setting exports against the simulated amplifier: the display norm sequences,
// the calibration commands, CAN settings by index, serial number and user text, the sleep
// bit kept in the library, and the polarity that decides how values and levels convert.
#include "simulatedport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

using Bytes = std::vector<uint8_t>;
using Kind = AmplifierSimulator::FrameKind;
using namespace std::chrono_literals;

// Activation is not in SetUp, so a test can set up the simulator (model, serial number, registers)
// before activating.
class Sequences : public ::testing::Test
{
protected:
    SimulatedPort port{230};
    void activate()
    {
        ASSERT_EQ(HPXactivate(port.port(), 100), 0);
        port.sim().clearLog();
    }
    Bytes settledBytes()
    {
        std::this_thread::sleep_for(30ms);
        return port.sim().received();
    }
    // The next value read within a second, or NaN.
    double nextValue()
    {
        const auto deadline = std::chrono::steady_clock::now() + 1s;
        double value = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (HPXread(port.port(), &value) == 1)
                return value;
            std::this_thread::sleep_for(2ms);
        }
        return std::numeric_limits<double>::quiet_NaN();
    }
};

// The two injected 0xA5 values wait in the library before the change. After the write and
// read-back steps, 4 is sent, which drops them. Text 2.5 at norm 2.0 then reads as 1.25.
TEST_F(Sequences, SetNormWritesReadsBackResynchronisesAndScalesTextValues)
{
    activate();
    port.sim().inject({0xA5, 0x80, 0x00, 0xA5, 0x80, 0x00});
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(HPXDispSetNorm(port.port(), 2.0), 0);
    EXPECT_EQ(settledBytes(), (Bytes{17, 2, 28, 16, 0x10, 0x05, 0x94, 26, 4}));
    EXPECT_EQ(HPXreceived(port.port()), 0) << "values from before the norm change are dropped";
    port.sim().inject({'+', '2', '.', '5', '\r', '\n'});
    EXPECT_DOUBLE_EQ(nextValue(), 1.25);
    EXPECT_DOUBLE_EQ(HPXDispGetNorm(port.port()), 2.0);
}

TEST_F(Sequences, RefusedOrUnansweredNormLeavesTheNormAsLastRead)
{
    activate();
    EXPECT_EQ(HPXDispSetNorm(port.port(), 0.1), -1);
    EXPECT_EQ(HPXDispSetNorm(port.port(), 200000), -1);
    EXPECT_EQ(settledBytes(), Bytes{});
    port.sim().setSilent(true);
    EXPECT_EQ(HPXDispSetNorm(port.port(), 2.0), -1);
    EXPECT_EQ(settledBytes(), (Bytes{17, 2, 28, 4})) << "stops at the first failure, then resynchronises";
    port.sim().setSilent(false);
    port.sim().inject({'+', '2', '.', '5', '\r', '\n'});
    EXPECT_DOUBLE_EQ(nextValue(), 2.5) << "the norm read at activation still holds";
}

// Setting the decimal point sends only its low byte, 3, and afterwards text divides by 100.
// HPXDispCalcNorm sends 70, reads back with 28 and 26, resynchronises with 4, and leaves decimal
// point 2 and norm 5.0 from the simulator.
TEST_F(Sequences, DecimalPointAndCalculatedNormAreReadBack)
{
    activate();
    EXPECT_EQ(HPXDispSetDPoint(port.port(), 0x103), 0);
    EXPECT_EQ(settledBytes(), (Bytes{17, 3, 28, 4}));
    port.sim().inject({'+', '2', '.', '5', '\r', '\n'});
    EXPECT_DOUBLE_EQ(nextValue(), 0.025) << "norm 100";
    port.sim().setCalculatedNorm(2, 2625010);
    port.sim().clearLog();
    EXPECT_EQ(HPXDispCalcNorm(port.port()), 0);
    EXPECT_EQ(settledBytes(), (Bytes{70, 28, 26, 4}));
    EXPECT_EQ(HPXDispGetDPoint(port.port()), 2);
    EXPECT_DOUBLE_EQ(HPXDispGetNorm(port.port()), 5.0);
}

struct CalibrationCase {
    std::string name;
    int model;
    bool sendsValue;
    bool streaming;
    bool silentAfterCommand;
    int32_t result;
    Bytes sent;
};

class Calibration : public Sequences, public ::testing::WithParamInterface<CalibrationCase>
{
};

// HPXsetCal sends 11 and 4. It returns 1 when a value arrives (after 59 is sent as a request), 0
// when none comes, and -1 when the device stays silent. With a model 0 device that is streaming,
// the streamed values answer, so 59 is never sent.
TEST_P(Calibration, TellsNoResynchronisationFromNoValue)
{
    const CalibrationCase &c = GetParam();
    port.sim().setModel(c.model);
    activate();
    port.sim().setSendsRequestedValues(c.sendsValue);
    if (c.streaming) {
        port.sim().setStream(Kind::A5, 100);
        port.sim().setTransmitting(true);
    }
    port.sim().setSilent(c.silentAfterCommand);
    EXPECT_EQ(HPXsetCal(port.port()), c.result);
    port.sim().setTransmitting(false);
    EXPECT_EQ(settledBytes(), c.sent);
}

const CalibrationCase kCalibrationCases[] = {
    {"value_after_request", 3, true, false, false, 1, {11, 4, 59}},
    {"model_0_streaming_device", 0, true, true, false, 1, {11, 4}},
    {"no_value_within_5s", 3, false, false, false, 0, {11, 4, 59}},
    {"no_resynchronisation", 3, true, false, true, -1, {11, 4}},
};

INSTANTIATE_TEST_SUITE_P(Commands, Calibration, ::testing::ValuesIn(kCalibrationCases),
                         [](const auto &info) { return info.param.name; });

// Codes 12, 13 and 14 each follow the same pattern as calibration: the code, then 4, then the
// request 59.
TEST_F(Sequences, CalibrationCommandsSendTheirCodes)
{
    activate();
    EXPECT_EQ(HPXsetZero(port.port()), 1);
    EXPECT_EQ(HPXsetScale(port.port()), 1);
    EXPECT_EQ(HPXsetOffset(port.port()), 1);
    EXPECT_EQ(settledBytes(), (Bytes{12, 4, 59, 13, 4, 59, 14, 4, 59}));
}

// A 32-bit ID is split into two halves: the low half goes to the given index and the high half to
// the index with bit 7 set. HPXgetCanID reads both halves back. Baud 500000 maps to code 7. Active
// and 20B both end up in setting 127, which then holds 2. Index 0x80 is refused.
TEST_F(Sequences, CanSettingsByIndex)
{
    activate();
    EXPECT_EQ(HPXsetCanSetting(port.port(), 0x70, 0xFFFF), 0);
    EXPECT_EQ(HPXgetCanSetting(port.port(), 0x70), 0xFFFF);
    EXPECT_EQ(HPXsetCanID(port.port(), 0x85, 0x1ABCDEF0), 0) << "the index's bit 7 does not matter";
    EXPECT_EQ(HPXgetCanID(port.port(), 5), 0x1ABCDEF0);
    EXPECT_EQ(port.sim().canSetting(5), 0xDEF0);
    EXPECT_EQ(port.sim().canSetting(0x85), 0x1ABC);
    EXPECT_EQ(HPXsetCanBaudRate(port.port(), 500000), 0);
    EXPECT_EQ(HPXgetCanBaud(port.port()), 7);
    EXPECT_EQ(HPXgetCanBaudRate(port.port()), 500000);
    EXPECT_EQ(HPXsetCanActive(port.port(), 1), 0);
    EXPECT_EQ(HPXsetCanMode20B(port.port(), 1), 0);
    EXPECT_EQ(HPXgetCanActive(port.port()), 1);
    EXPECT_EQ(HPXgetCanMode20B(port.port()), 1);
    EXPECT_EQ(port.sim().canSetting(127), 2);
    EXPECT_EQ(HPXsetCanID(port.port(), 0x80, 1), -1) << "index without a low bit";
    port.sim().setSilent(true);
    EXPECT_EQ(HPXgetCanID(port.port(), 5), -1);
}

// The buffer is prefilled with 'x', so a missing terminator would show. Writing sends 30 and eight
// bytes, spaced so that at least 60 ms pass between the first and last. When the device is silent,
// the buffer becomes the empty string.
TEST_F(Sequences, SerialNumberReadAndWritten)
{
    port.sim().setSerialNumber({'H', 'P', 'X', '0', '0', '4', '2', '7'});
    activate();
    char buffer[12];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(HPXgetSerialNo(port.port(), buffer), 0);
    EXPECT_STREQ(buffer, "HPX00427");
    const uint8_t serial[8] = {'S', 'N', '1', '2', '3', '4', '5', '6'};
    port.sim().clearLog();
    EXPECT_EQ(QJwriteSerialNo(port.port(), serial), 0);
    EXPECT_EQ(port.bytes(9), (Bytes{30, 'S', 'N', '1', '2', '3', '4', '5', '6'}));
    const auto log = port.sim().log();
    EXPECT_GE(log.back().at - log.front().at, 60ms) << "one byte every 10 ms";
    EXPECT_EQ(HPXgetSerialNo(port.port(), buffer), 0);
    EXPECT_STREQ(buffer, "SN123456");
    port.sim().setSilent(true);
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(HPXgetSerialNo(port.port(), buffer), -1);
    EXPECT_STREQ(buffer, "") << "the empty string when the device does not answer";
    EXPECT_EQ(HPXgetSerialNo(port.port(), nullptr), -1);
}

// Text "AB" goes out as three 152 frames: the end mark first, then 'B', then 'A'. A null text
// sends only the end-mark frame. Text of 300 characters stops at 256, giving 257 frames of three
// bytes each.
TEST_F(Sequences, UserTextEndMarkFirstThenLastToFirst)
{
    activate();
    EXPECT_EQ(HPXsetUserText(port.port(), "AB"), 0);
    EXPECT_EQ(settledBytes(), (Bytes{152, 0, 0, 152, 1, 'B', 152, 0, 'A'}));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(port.sim().userText().data())), "AB");
    port.sim().clearLog();
    EXPECT_EQ(HPXsetUserText(port.port(), nullptr), 0);
    EXPECT_EQ(settledBytes(), (Bytes{152, 0, 0}));
    port.sim().clearLog();
    const std::string longText(300, 'q');
    EXPECT_EQ(HPXsetUserText(port.port(), longText.c_str()), 0);
    EXPECT_EQ(port.bytes(257 * 3).size(), 257u * 3) << "256 characters at most";
    EXPECT_EQ(port.sim().userText()[255], 'q');
}

// Bit 9 of register 54 enables sleep. Bit 0x40 is reported by the library but never written to
// register 137. A nonzero argument such as 9 sets it. Release sends the kept bit with the rest as
// 0x43, followed by 63 twice.
TEST_F(Sequences, SleepBitStaysInTheLibraryUntilRelease)
{
    port.sim().setRegister(54, 1u << 9); // option SleepMode
    activate();
    EXPECT_EQ(HPXsetSpecialMode(port.port(), 0x0041), 0);
    EXPECT_EQ(HPXgetSpecialMode(port.port()), 0x0041);
    EXPECT_EQ(port.sim().reg(137), 0x0001u);
    EXPECT_EQ(HPXgetSpecialModeSleep(port.port()), 1);
    EXPECT_EQ(HPXsetSpecialModeAverage(port.port(), 1), 0);
    EXPECT_EQ(HPXsetSpecialModeSleep(port.port(), 0), 0);
    EXPECT_EQ(HPXgetSpecialMode(port.port()), 0x0003);
    EXPECT_EQ(port.sim().reg(137), 0x0003u);
    EXPECT_EQ(HPXsetSpecialModeSleep(port.port(), 9), 0);
    port.sim().clearLog();
    EXPECT_EQ(HPXrelease(port.port()), 0);
    EXPECT_EQ(port.bytes(6), (Bytes{137, 136, 0x00, 0x43, 63, 63}));
}

// Without the sleep option, the sleep bit is ignored whether it is set alone or through the whole
// mode word.
TEST_F(Sequences, SleepBitNeedsTheSleepOption)
{
    activate();
    EXPECT_EQ(HPXsetSpecialModeSleep(port.port(), 1), 0);
    EXPECT_EQ(HPXgetSpecialModeSleep(port.port()), 0);
    EXPECT_EQ(HPXsetSpecialMode(port.port(), 0x40), 0);
    EXPECT_EQ(HPXgetSpecialModeSleep(port.port()), 0);
}

// Unipolar 0x8000 gives 0x8000 / 0x10000 × 1.05 = 0.525. Register 33 holds the first threshold in
// its high half and the second in its low half. In bipolar mode, raw 0 gives −1.05. Once bit 12 of
// register 3 reports unipolar, HPXisBipol makes later values decode as unipolar.
TEST_F(Sequences, PolarityDecidesValuesAndLevels)
{
    activate();
    port.sim().inject({0xA5, 0x80, 0x00});
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(HPXsetUnipolar(port.port()), 0);
    EXPECT_DOUBLE_EQ(nextValue(), 0.525) << "values already waiting decode as unipolar";
    port.sim().setRegister(33, 0xFFFF0000);
    double first = 0;
    double second = 1;
    EXPECT_EQ(HPXgetThreshold(port.port(), &first, &second), 0);
    EXPECT_DOUBLE_EQ(first, 65535 * 1.05 / 65536);
    EXPECT_DOUBLE_EQ(second, 0.0);
    EXPECT_EQ(HPXgetThreshold(port.port(), &first, nullptr), -1);
    EXPECT_EQ(HPXsetBipolar(port.port()), 0);
    EXPECT_EQ(HPXgetSecondThreshold(port.port(), &first, &second), 0);
    EXPECT_DOUBLE_EQ(first, -1.05) << "register 68 holds 0";
    port.sim().setRegister(3, 1u << 12); // the device says unipolar
    EXPECT_EQ(HPXisBipol(port.port()), 0);
    port.sim().inject({0xA5, 0x80, 0x00});
    EXPECT_DOUBLE_EQ(nextValue(), 0.525) << "reading the control word takes its polarity";
}

// Bit 23 of register 139 makes the linear flag 1. After HPXinitialize, the flag is read again (139
// is sent) and the new value 0 is reported.
TEST_F(Sequences, SamplingFlagsAreReadOnceUntilInitialize)
{
    port.sim().setRegister(139, 0x800000);
    activate();
    EXPECT_EQ(HPXisSamplingFrequencyProtocolLinear(port.port()), 1);
    EXPECT_EQ(HPXwriteSamplingRate(port.port(), 500, 4), 0);
    EXPECT_EQ(settledBytes(), (Bytes{139, 138, 0x82, 0x03, 0xE8}));
    EXPECT_EQ(HPXinitialize(port.port()), 0);
    port.sim().setRegister(139, 0);
    port.sim().clearLog();
    EXPECT_EQ(HPXisSamplingFrequencyProtocolLinear(port.port()), 0) << "forgotten by HPXinitialize";
    EXPECT_EQ(settledBytes(), Bytes{139});
}

} // namespace
