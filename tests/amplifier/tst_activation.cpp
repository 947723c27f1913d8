// Activation, device wait and abort, re-initialisation and release against the simulated
// amplifier over pseudo-terminals, with the exact bytes each step sends.
#include "simulatedport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>

namespace {

using Bytes = std::vector<uint8_t>;

// One row of the per-model table: the model the simulator reports, the values preset in registers
// 54 and 137, the exact bytes expected on activation and on release, and the value register 137
// must hold while the port is active.
struct ModelCase {
    std::string name;
    int model;
    uint32_t options;
    uint32_t special;
    Bytes activation;
    Bytes release;
    uint32_t specialAfterActivation;
};

class ActivationPerModel : public ::testing::TestWithParam<ModelCase>
{
};

// Each row activates COM 101 and then releases it. The log is cleared in between, so the release
// bytes are compared on their own. After release, register 137 must be back at its preset value
// and the port must report no model (-1).
TEST_P(ActivationPerModel, SendsTheHandshakeAndTheFarewell)
{
    const ModelCase &c = GetParam();
    SimulatedPort port(101);
    port.sim().setModel(c.model);
    port.sim().setRegister(54, c.options);
    port.sim().setRegister(137, c.special);
    ASSERT_EQ(HPXactivate(port.port(), 100), 0);
    EXPECT_EQ(HPXmodel(port.port()), c.model);
    // bytes() waits up to 2 s for as many bytes as the expected sequence holds, so a handshake
    // that is short or late shows up as a mismatch rather than a hang.
    EXPECT_EQ(port.bytes(c.activation.size()), c.activation);
    EXPECT_EQ(port.sim().reg(137), c.specialAfterActivation);

    port.sim().clearLog();
    EXPECT_EQ(HPXrelease(port.port()), 0);
    EXPECT_EQ(port.bytes(c.release.size()), c.release);
    EXPECT_EQ(port.sim().reg(137), c.special);
    EXPECT_EQ(HPXmodel(port.port()), -1);
}

// Models 0 and 1 send nothing on release, and models 2 and 3 share one handshake. The last two
// rows set bit 9 in register 54. With 0x0041 preset, register 137 reads 0x0001 while active, and
// the release writes 0x0041 back. With 0x0001 preset, the activation sequence has no write after
// 137, but the release still writes the value back.
const ModelCase kModelCases[] = {
    {"model0", 0, 0, 0, {42, 3, 28, 26}, {}, 0},
    {"model1", 1, 0, 0, {42, 3, 54, 28, 26}, {}, 0},
    {"model2", 2, 0, 0, {42, 3, 64, 54, 28, 26}, {63, 63}, 0},
    {"model3", 3, 0, 0, {42, 3, 64, 54, 28, 26}, {63, 63}, 0},
    {"model3_sleep_bit_cleared_and_restored", 3, 1u << 9, 0x0041,
     {42, 3, 64, 54, 137, 136, 0x00, 0x01, 28, 26}, {137, 136, 0x00, 0x41, 63, 63}, 0x0001},
    {"model3_sleep_option_without_bit", 3, 1u << 9, 0x0001, {42, 3, 64, 54, 137, 28, 26},
     {137, 136, 0x00, 0x01, 63, 63}, 0x0001},
};

// The lambda names each instance after its row, so a failure is reported as, for example,
// Models/ActivationPerModel.SendsTheHandshakeAndTheFarewell/model3.
INSTANTIATE_TEST_SUITE_P(Models, ActivationPerModel, ::testing::ValuesIn(kModelCases),
                         [](const auto &info) { return info.param.name; });

// With register 64 at 0, a model-2 device makes the activation fail and leaves no model. The
// second activation, made after register 64 is set to 1, succeeds, which proves the failed attempt
// did not leave the port held.
TEST(Activation, Model2WhoseUserInterfaceIsNotLockedFails)
{
    SimulatedPort port(102);
    port.sim().setModel(2);
    port.sim().setRegister(64, 0);
    EXPECT_EQ(HPXactivate(port.port(), 100), -1);
    EXPECT_EQ(HPXmodel(port.port()), -1);
    port.sim().setRegister(64, 1);
    EXPECT_EQ(HPXactivate(port.port(), 100), 0) << "the failed activation left the port closed";
}

// Against a silent simulator, the activation must give up after a time in [5000, 7500) ms. A
// second activation then succeeds once the device answers, so the failed attempt released the
// port.
TEST(Activation, SilentDeviceFailsAfterTheHandshakeTimeOut)
{
    SimulatedPort port(103);
    port.sim().setSilent(true);
    int result = 0;
    const long long ms = elapsedMs([&] { result = HPXactivate(port.port(), 100); });
    EXPECT_EQ(result, -1);
    EXPECT_GE(ms, 5000);
    EXPECT_LT(ms, 7500);
    port.sim().setSilent(false);
    EXPECT_EQ(HPXactivate(port.port(), 100), 0) << "the port was closed again";
}

// The second activation of an already active port returns -1. The loop then polls HPXread up to
// 100 times at 10 ms (about 1 s) until a frame of the A5 stream arrives, which shows the first
// connection still reads data and still reports model 3.
TEST(Activation, SecondActivationOfAnActivePortFailsAndLeavesTheFirstWorking)
{
    SimulatedPort port(104);
    ASSERT_EQ(HPXactivate(port.port(), 100), 0);
    EXPECT_EQ(HPXactivate(port.port(), 100), -1);
    port.sim().setStream(AmplifierSimulator::FrameKind::A5, 200);
    port.sim().setTransmitting(true);
    double value = 0;
    int got = 0;
    for (int i = 0; i < 100 && got != 1; ++i) {
        got = HPXread(port.port(), &value);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(got, 1);
    EXPECT_EQ(HPXmodel(port.port()), 3);
}

// COM 106 is mapped to the same pseudo-terminal as COM 105, so its activation must be refused even
// though its number differs.
TEST(Activation, TheSameTerminalUnderTwoNumbersOpensOnce)
{
    SimulatedPort port(105);
    setenv("VG_COM_106", port.sim().slavePath().c_str(), 1);
    ASSERT_EQ(HPXactivate(port.port(), 100), 0);
    EXPECT_EQ(HPXactivate(106, 100), -1);
    unsetenv("VG_COM_106");
}

// A regular file and a missing path are both refused under VG_COM_107. COM 0, with no mapping at
// all, is refused too. The temporary file is removed at the end.
TEST(Activation, OnlyMappedExistingTerminalsOpen)
{
    const std::string file = ::testing::TempDir() + "amp_not_a_tty";
    std::ofstream(file) << "x";
    setenv("VG_COM_107", file.c_str(), 1);
    EXPECT_EQ(HPXactivate(107, 10), -1);
    setenv("VG_COM_107", "/nonexistent/tty", 1);
    EXPECT_EQ(HPXactivate(107, 10), -1);
    unsetenv("VG_COM_107");
    EXPECT_EQ(HPXactivate(0, 10), -1) << "COM0 has no device";
    std::remove(file.c_str());
}

// One options row: the ActivationOptions passed to HPXactivateExtended, the expected result, and
// the local baud rate reported afterwards (-1 when the activation failed).
struct OptionsCase {
    std::string name;
    ActivationOptions options;
    int result;
    int baud;
};

class ActivationOptionsCases : public ::testing::TestWithParam<OptionsCase>
{
};

TEST_P(ActivationOptionsCases, AreReadAsFarAsTheirSizeSays)
{
    const OptionsCase &c = GetParam();
    SimulatedPort port(108);
    EXPECT_EQ(HPXactivateExtended(port.port(), &c.options), c.result);
    EXPECT_EQ(HPXgetLocalBaudRate(port.port()), c.baud);
}

// The first field is the size the library reads. Sizes 7 and 17 are refused, and size 12 may not
// carry the baud flag. Size 8 falls back to 38400 even with the flag set. At size 16, the baud
// value is used only with QJHPX_FLAG_BAUD; 115200 and 250000 are both accepted, and 0 is refused.
const OptionsCase kOptionsCases[] = {
    {"size7_refused", {7, 10, 0, 0}, -1, -1},
    {"size17_refused", {17, 10, 0, 0}, -1, -1},
    {"size12_with_baud_flag_refused", {12, 10, QJHPX_FLAG_BAUD, 115200}, -1, -1},
    {"size16_baud_ignored_without_flag", {16, 10, 0, 115200}, 0, 38400},
    {"size8_defaults", {8, 10, QJHPX_FLAG_BAUD, 115200}, 0, 38400},
    {"baud_115200", {16, 200, QJHPX_FLAG_BAUD, 115200}, 0, 115200},
    {"any_baud_250000", {16, 200, QJHPX_FLAG_BAUD, 250000}, 0, 250000},
    {"baud_zero_refused", {16, 200, QJHPX_FLAG_BAUD, 0}, -1, -1},
};

INSTANTIATE_TEST_SUITE_P(Options, ActivationOptionsCases, ::testing::ValuesIn(kOptionsCases),
                         [](const auto &info) { return info.param.name; });

// -1 and 1024 lie outside the port table. Every call on them fails with -1, or with QJHPX_NO_EVENT
// for the event request, except HPXrelease, which still returns 0. A null options pointer fails
// even for port 5.
TEST(Activation, PortNumbersOutsideTheTableFailEverywhere)
{
    for (const int port : {-1, 1024}) {
        double value = 0;
        int taken = 0;
        EXPECT_EQ(HPXactivate(port, 10), -1);
        EXPECT_EQ(HPXabortActivate(port), -1);
        EXPECT_EQ(HPXinitialize(port), -1);
        EXPECT_EQ(HPXrelease(port), 0);
        EXPECT_EQ(HPXmodel(port), -1);
        EXPECT_EQ(HPXread(port, &value), -1);
        EXPECT_EQ(HPXreadMultiple(port, &value, 1, &taken), -1);
        EXPECT_EQ(HPXreceived(port), -1);
        EXPECT_EQ(QJrequestEvent(port), QJHPX_NO_EVENT);
        EXPECT_EQ(HPXflushBuffer(port), -1);
    }
    EXPECT_EQ(HPXactivateExtended(5, nullptr), -1);
}

// The activation with QJHPX_FLAG_WAIT_FOR_DEVICE runs in its own thread. result starts at 1, so
// the check after 300 ms shows the call has not returned yet. Release does not end the wait;
// HPXabortActivate does, after which the thread yields -1 and a second abort finds nothing to
// abort.
TEST(Activation, WaitForDeviceEndsWithAbort)
{
    SimulatedPort port(109);
    port.sim().setSilent(true);
    const ActivationOptions options{16, 10, QJHPX_FLAG_WAIT_FOR_DEVICE, 0};
    std::atomic<int> result{1};
    std::thread activating([&] { result = HPXactivateExtended(port.port(), &options); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(result.load(), 1) << "the activation still waits for the device";
    EXPECT_EQ(HPXrelease(port.port()), 0) << "release of an activating port does not disturb it";
    EXPECT_EQ(HPXabortActivate(port.port()), 0);
    activating.join();
    EXPECT_EQ(result.load(), -1);
    EXPECT_EQ(HPXabortActivate(port.port()), -1) << "no connection any more";
}

// Here the device ends the wait by sending one A5 frame after 200 ms. The activation then succeeds
// and clears register 137 from 0x0040 to 0. A later abort on the now active port returns 0 without
// effect.
TEST(Activation, WaitForDeviceGoesOnWhenTheDeviceSends)
{
    SimulatedPort port(110);
    port.sim().setRegister(137, 0x0040);
    const ActivationOptions options{16, 10, QJHPX_FLAG_WAIT_FOR_DEVICE, 0};
    std::atomic<int> result{1};
    std::thread activating([&] { result = HPXactivateExtended(port.port(), &options); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(result.load(), 1);
    port.sim().inject({0xA5, 0x00, 0x01});
    activating.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(port.sim().reg(137), 0u) << "the sleep bit is cleared in the device";
    EXPECT_EQ(HPXabortActivate(port.port()), 0) << "set on an active port: no effect";
    EXPECT_EQ(HPXmodel(port.port()), 3);
}

// Abort fails both before any activation and after a plain HPXactivate, since only an activation
// waiting for the device can be aborted.
TEST(Activation, AbortWithoutDeviceWaitFails)
{
    SimulatedPort port(111);
    EXPECT_EQ(HPXabortActivate(port.port()), -1);
    ASSERT_EQ(HPXactivate(port.port(), 10), 0);
    EXPECT_EQ(HPXabortActivate(port.port()), -1);
}

// Release returns 0 when the port is inactive, active, or already released. After release the port
// is closed, so HPXinitialize fails.
TEST(Activation, ReleaseIsAlwaysZero)
{
    SimulatedPort port(112);
    EXPECT_EQ(HPXrelease(port.port()), 0);
    ASSERT_EQ(HPXactivate(port.port(), 10), 0);
    EXPECT_EQ(HPXrelease(port.port()), 0);
    EXPECT_EQ(HPXrelease(port.port()), 0);
    EXPECT_EQ(HPXinitialize(port.port()), -1);
}

// HPXinitialize sends the same 6 bytes as a model-3 activation. Against a silent device it fails
// and the model drops to -1. Once the device answers again, it succeeds and model 3 is back.
TEST(Activation, InitializeRepeatsTheHandshake)
{
    SimulatedPort port(113);
    ASSERT_EQ(HPXactivate(port.port(), 10), 0);
    port.sim().clearLog();
    EXPECT_EQ(HPXinitialize(port.port()), 0);
    EXPECT_EQ(port.bytes(6), (Bytes{42, 3, 64, 54, 28, 26}));
    port.sim().setSilent(true);
    EXPECT_EQ(HPXinitialize(port.port()), -1);
    EXPECT_EQ(HPXmodel(port.port()), -1) << "no answer to the control query";
    port.sim().setSilent(false);
    EXPECT_EQ(HPXinitialize(port.port()), 0);
    EXPECT_EQ(HPXmodel(port.port()), 3);
}

// The same fixed version value is checked again through dlsym in tst_exports.cpp.
TEST(Activation, VersionNumbers)
{
    EXPECT_EQ(HPXversion(), 65578);
    EXPECT_EQ(HPXrevision(), 65536);
}

// Two frames are injected and given 100 ms to be received before the simulator hangs up. The
// readers still hand out both buffered values (the first is 0.0) and then fail at once. Flush,
// initialise and release must each return within their bound instead of waiting for a device that
// is gone.
TEST(HangUp, ReadersDeliverWhatIsLeftThenFailWithoutWaiting)
{
    SimulatedPort port(114);
    ASSERT_EQ(HPXactivate(port.port(), 100), 0);
    port.sim().inject({0xA5, 0x80, 0x00, 0xA5, 0x80, 0x00});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    port.sim().hangUp();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    double value = 1;
    EXPECT_EQ(HPXread(port.port(), &value), 1);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(HPXread(port.port(), &value), 1);
    EXPECT_EQ(HPXread(port.port(), &value), -1);
    EXPECT_EQ(HPXreceived(port.port()), -1);
    int result = 0;
    EXPECT_LT(elapsedMs([&] { result = HPXflushBuffer(port.port()); }), 500);
    EXPECT_EQ(result, -1);
    EXPECT_LT(elapsedMs([&] { result = HPXinitialize(port.port()); }), 1000);
    EXPECT_EQ(result, -1);
    EXPECT_LT(elapsedMs([&] { result = HPXrelease(port.port()); }), 1500);
    EXPECT_EQ(result, 0);
}

} // namespace
