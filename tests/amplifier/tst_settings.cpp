// One case table over every family of setting exports: (export and arguments, device
// state) -> (bytes the device receives, result). It covers each argument check at its
// boundaries and the refusals that send nothing, against the simulated amplifier.
#include "simulatedport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

// Runs every exported setting call through one parameterised test. Each case names an export with
// its arguments and can prepare the simulator's registers, CAN settings or model before
// activation. It lists the exact bytes the device must receive after activation and the value the
// export must return. The test activates the port, clears the simulator log so that only the
// call's own traffic is compared, and can silence the device once the handshake is done. An empty
// byte list means the export must refuse before writing anything. Case names become test names,
// with dots turned into underscores.
struct SettingCase {
    std::string name;
    // Receives the activated port number and returns the export's result as a double, so integer
    // exports and floating-point getters share one column; -1 marks a refusal or a missing answer
    // throughout.
    std::function<double(int32_t)> call;
    // Expected bytes in order, the command byte first; field writes show both halves, so
    // setBridgeType 5 with register 49 at 0x10 expects the read code 49, then 48 and the new word
    // 0x15.
    Bytes sent;
    // Reads return the register or a field of it, writes and commands return 0; for example
    // getBaudRate maps code 8 to 1250000 but returns -1 for code 9, which lies beyond its table.
    double result;
    // Runs before HPXactivate, so state the library takes at activation, such as the polarity that
    // thresholds and noise cut depend on, is already in place.
    std::function<void(AmplifierSimulator &)> device = [](AmplifierSimulator &) {}; // before activation
    // Silence starts only after activation has succeeded, so only the export under test meets a
    // mute device; bit_write_without_answer shows a field write then sends just its read byte 39
    // and never the write.
    bool silentAfterActivation = false;
};

// Empty fixture: all state comes from the case, and each case builds its own port inside the test
// body.
class Settings : public ::testing::TestWithParam<SettingCase>
{
};

TEST_P(Settings, SendTheirBytesAndReturnTheirResult)
{
    const SettingCase &c = GetParam();
    SimulatedPort port(210);
    c.device(port.sim());
    // Activation talks to the simulator itself, so the log is cleared afterwards; otherwise the
    // handshake bytes would precede the export's bytes in what is compared.
    ASSERT_EQ(HPXactivate(port.port(), 10), 0);
    port.sim().clearLog();
    // Switched on only now because activation needs answers from the device to succeed.
    port.sim().setSilent(c.silentAfterActivation);
    const double result = c.call(port.port());
    if (c.sent.empty())
        std::this_thread::sleep_for(30ms); // anything sent would arrive meanwhile
    // Compares exactly as many logged bytes as the case expects, so a correct prefix followed by
    // extra bytes is not caught here.
    EXPECT_EQ(port.bytes(c.sent.size()), c.sent);
    // Compared within a few units in the last place, so scaled reads such as 5 * 0.0062 match the
    // library's own floating-point product.
    EXPECT_DOUBLE_EQ(result, c.result);
}

// Device state helpers.
std::function<void(AmplifierSimulator &)> reg(int code, uint32_t value)
{
    // Each helper captures its arguments by value and returns a closure, so a table row carries
    // the device state without touching any simulator until the test runs it.
    return [=](AmplifierSimulator &sim) { sim.setRegister(code, value); };
}
std::function<void(AmplifierSimulator &)> can(int index, uint16_t value)
{
    // CAN settings form a table of their own, read with 141 and written with 140 followed by the
    // index, as getCanSetting 7 expecting 141 7 shows.
    return [=](AmplifierSimulator &sim) { sim.setCanSetting(index, value); };
}
std::function<void(AmplifierSimulator &)> model(int generation)
{
    // On model 2 several exports take other paths in the cases: isCanAvailable answers 0 without
    // asking, getChannel reads register 3 and setModeLock uses a field write or command 25.
    return [=](AmplifierSimulator &sim) { sim.setModel(generation); };
}
std::function<void(AmplifierSimulator &)> unipolar()
{
    // Bit 12 of register 3 set makes isBipol read 0, and threshold cases prepared this way expect
    // unipolar levels: 1.05 and 0 are sent as 0xFFFF and 0x0000.
    return reg(3, 0x32 | 1u << 12);
}

// Three arbitrary code bytes; the cases expect them verbatim after command 25 (sendID) or 146
// (setModeLock on model 3), and a null code is refused.
const uint8_t kCode[3] = {0xC1, 0xC2, 0xC3};
// NaN compares false with every bound, so these cases check that the scaled and frequency setters
// refuse it instead of sending a converted value.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

const SettingCase kCases[] = {
    // Register reads.
    {"getControl", HPXgetControl, {3}, 0x041032, reg(3, 0x041032)},
    {"getScale", HPXgetScale, {1}, 0x123456, reg(1, 0x123456)},
    {"getOffset", HPXgetOffset, {4}, 0x1234},
    {"firmwareVersion", HPXfirmwareVersion, {43}, 0x0203, reg(43, 0x0203)},
    {"lockUII", HPXlockUII, {64}, 1},
    {"dispGetDPoint", HPXDispGetDPoint, {28}, 3, reg(28, 3)},
    {"read_without_answer", HPXgetScale, {1}, -1, reg(1, 5), true},
    {"read_of_an_inactive_port", [](int32_t) { return HPXgetMode(999); }, {}, -1},
    // Register writes and their checks.
    {"writeControl_sends_low_bytes", [](int32_t p) { return HPXwriteControl(p, 0x7F123456); }, {7, 0x12, 0x34, 0x56}, 0},
    {"writeOffset_sends_low_bytes", [](int32_t p) { return HPXwriteOffset(p, 0x12345); }, {8, 0x23, 0x45}, 0},
    {"dispSetUnit_sends_low_byte", [](int32_t p) { return HPXDispSetUnit(p, 0x1FF); }, {15, 0xFF}, 0},
    {"setChannel", [](int32_t p) { return HPXsetChannel(p, 3); }, {34, 3}, 0},
    {"setGain_7", [](int32_t p) { return HPXsetGain(p, 7); }, {19, 7}, 0},
    {"setGain_8_refused", [](int32_t p) { return HPXsetGain(p, 8); }, {}, -1},
    {"setGain_minus_1_refused", [](int32_t p) { return HPXsetGain(p, -1); }, {}, -1},
    {"getAll_255", [](int32_t p) { return HPXgetAll(p, 255); }, {9, 255}, 0},
    {"saveAll_256_refused", [](int32_t p) { return HPXsaveAll(p, 256); }, {}, -1},
    {"setMode_256_refused", [](int32_t p) { return HPXsetMode(p, 256); }, {}, -1},
    {"writeOptions_16777215", [](int32_t p) { return QJwriteOptions(p, 16777215); }, {55, 0xFF, 0xFF, 0xFF}, 0},
    {"writeOptions_16777216_refused", [](int32_t p) { return QJwriteOptions(p, 16777216); }, {}, -1},
    {"setSlowRate_0_refused", [](int32_t p) { return HPXsetSlowRate(p, 0); }, {}, -1},
    {"setSlowRate_1", [](int32_t p) { return HPXsetSlowRate(p, 1); }, {134, 0, 1}, 0},
    {"setAutoZeroCounter_65535", [](int32_t p) { return HPXsetAutoZeroCounter(p, 65535); }, {150, 0xFF, 0xFF}, 0},
    {"setAutoZeroCounter_65536_refused", [](int32_t p) { return HPXsetAutoZeroCounter(p, 65536); }, {}, -1},
    {"dispSetDigits_0_refused", [](int32_t p) { return HPXDispSetDigits(p, 0); }, {}, -1},
    {"dispSetDigits_255", [](int32_t p) { return HPXDispSetDigits(p, 255); }, {61, 255}, 0},
    {"dispSetDigits_256_refused", [](int32_t p) { return HPXDispSetDigits(p, 256); }, {}, -1},
    {"switch_5_sends_1", [](int32_t p) { return HPXswitch(p, 5); }, {29, 1}, 0},
    {"switch_0", [](int32_t p) { return HPXswitch(p, 0); }, {29, 0}, 0},
    {"setUserTextChar_1_B", [](int32_t p) { return HPXsetUserTextChar(p, 1, 'B'); }, {152, 1, 'B'}, 0},
    {"setUserTextChar_256_refused", [](int32_t p) { return HPXsetUserTextChar(p, 256, 'B'); }, {}, -1},
    // Plain commands.
    {"resetStatus", HPXresetStatus, {0}, 0},
    {"unlockUII", HPXunlockUII, {63}, 0},
    {"setUnipolar", HPXsetUnipolar, {21}, 0},
    // Bit and field reads.
    {"getGain", HPXgetGain, {3}, 5, reg(3, 5u << 18 | 0x32)},
    {"isBipol_bit12_clear", HPXisBipol, {3}, 1},
    {"isBipol_bit12_set", HPXisBipol, {3}, 0, unipolar()},
    {"getModeMax", HPXgetModeMax, {39}, 1, reg(39, 0x04)},
    {"getModeLock", HPXgetModeLock, {39}, 1, reg(39, 0x80)},
    {"getOptionsCode", HPXgetOptionsCode, {54}, 0x25, reg(54, 0x1E5)},
    {"getOptionsCommandTest", HPXgetOptionsCommandTest, {54}, 1, reg(54, 0x400)},
    {"hasAF", HPXhasAF, {41}, 1, reg(41, 0x20)},
    {"getBridgeType", HPXgetBridgeType, {49}, 5, reg(49, 0x15)},
    {"getTxModeConfig", HPXgetTxModeConfig, {129}, 1, reg(129, 0x01)},
    {"getSpecialModeNoiseCut", HPXgetSpecialModeNoiseCut, {137}, 1, reg(137, 0x8000)},
    {"getCanActive", HPXgetCanActive, {141, 127}, 1, can(127, 2)},
    {"bit_read_without_answer", HPXgetModeMax, {39}, -1, reg(39, 0x04), true},
    // Bit and field writes (read, then write the word with the field replaced).
    {"setModeMax_flag_7", [](int32_t p) { return HPXsetModeMax(p, 7); }, {39, 38, 0x15}, 0, reg(39, 0x11)},
    {"setModeMax_flag_0", [](int32_t p) { return HPXsetModeMax(p, 0); }, {39, 38, 0x11}, 0, reg(39, 0x15)},
    {"setBridgeType_5", [](int32_t p) { return HPXsetBridgeType(p, 5); }, {49, 48, 0x15}, 0, reg(49, 0x10)},
    {"setBridgeType_8_refused", [](int32_t p) { return HPXsetBridgeType(p, 8); }, {}, -1, reg(49, 0x10)},
    {"setTxModeReadOnly", [](int32_t p) { return HPXsetTxModeReadOnly(p, 1); }, {129, 128, 0x11}, 0, reg(129, 0x01)},
    {"setSpecialModeFilter_never_sends_the_sleep_bit", [](int32_t p) { return HPXsetSpecialModeFilter(p, 1); },
     {137, 136, 0x00, 0x05}, 0, reg(137, 0x41)},
    {"setCanActive", [](int32_t p) { return HPXsetCanActive(p, 1); }, {141, 127, 140, 127, 0, 3}, 0, can(127, 1)},
    {"setCanMode20B", [](int32_t p) { return HPXsetCanMode20B(p, 9); }, {141, 255, 140, 255, 0, 1}, 0},
    {"bit_write_without_answer_writes_nothing", [](int32_t p) { return HPXsetModeLog(p, 1); }, {39}, -1,
     reg(39, 0), true},
    // Scaled values: 0 <= value < limit, then the rounded scaled value.
    {"setGageFactor_2.05", [](int32_t p) { return HPXsetGageFactor(p, 2.05); }, {44, 0, 205}, 0},
    {"setGageFactor_655.35", [](int32_t p) { return HPXsetGageFactor(p, 655.35); }, {44, 0xFF, 0xFF}, 0},
    {"setGageFactor_655.36_refused", [](int32_t p) { return HPXsetGageFactor(p, 655.36); }, {}, -1},
    {"setGageFactor_negative_refused", [](int32_t p) { return HPXsetGageFactor(p, -0.01); }, {}, -1},
    {"setGageFactor_NaN_refused", [](int32_t p) { return HPXsetGageFactor(p, kNaN); }, {}, -1},
    {"setPoisson_0.3", [](int32_t p) { return HPXsetPoisson(p, 0.3); }, {46, 150}, 0},
    {"writeRange_25.6_refused", [](int32_t p) { return QJwriteRange(p, 25.6); }, {}, -1},
    {"setOffsetWait_0.031", [](int32_t p) { return QJsetOffsetWait(p, 0.031); }, {52, 5}, 0},
    {"getGageFactor", HPXgetGageFactor, {45}, 2.05, reg(45, 205)},
    {"getOffsetWait", QJgetOffsetWait, {53}, 5 * 0.0062, reg(53, 5)},
    {"getAnalogFilter", HPXgetAnalogFilter, {145}, 100.5, reg(145, 201)},
    {"getMemoryWait", HPXgetMemoryWait, {58}, 0.5, reg(58, 250)},
    {"scaled_read_without_answer", HPXgetPoisson, {47}, -1, reg(47, 1), true},
    // Rate tables.
    {"setBaudRate_115200", [](int32_t p) { return HPXsetBaudRate(p, 115200); }, {130, 5}, 0},
    {"setBaudRate_100000_refused", [](int32_t p) { return HPXsetBaudRate(p, 100000); }, {}, -1},
    {"getBaudRate_code_8", HPXgetBaudRate, {131}, 1250000, reg(131, 8)},
    {"getBaudRate_code_9", HPXgetBaudRate, {131}, -1, reg(131, 9)},
    {"setCanBaudRate_83333", [](int32_t p) { return HPXsetCanBaudRate(p, 83333); }, {140, 126, 0, 3}, 0},
    {"setCanBaudRate_0_refused", [](int32_t p) { return HPXsetCanBaudRate(p, 0); }, {}, -1},
    {"getCanBaudRate_code_3", HPXgetCanBaudRate, {141, 126}, 83333, can(126, 3)},
    {"getCanBaudRate_code_0", HPXgetCanBaudRate, {141, 126}, -1, can(126, 0)},
    {"setCanBaud_0_refused", [](int32_t p) { return HPXsetCanBaud(p, 0); }, {}, -1},
    {"setCanBaud_1", [](int32_t p) { return HPXsetCanBaud(p, 1); }, {140, 126, 0, 1}, 0},
    // CAN settings by index.
    {"setCanSetting_5", [](int32_t p) { return HPXsetCanSetting(p, 5, 0x1234); }, {140, 5, 0x12, 0x34}, 0},
    {"setCanSetting_index_0_refused", [](int32_t p) { return HPXsetCanSetting(p, 0, 1); }, {}, -1},
    {"setCanSetting_index_0x80_refused", [](int32_t p) { return HPXsetCanSetting(p, 0x80, 1); }, {}, -1},
    {"setCanSetting_index_256_refused", [](int32_t p) { return HPXsetCanSetting(p, 256, 1); }, {}, -1},
    {"setCanSetting_value_65536_refused", [](int32_t p) { return HPXsetCanSetting(p, 5, 65536); }, {}, -1},
    {"getCanSetting_7", [](int32_t p) { return HPXgetCanSetting(p, 7); }, {141, 7}, 0xBEEF, can(7, 0xBEEF)},
    {"getCanSetting_index_256_refused", [](int32_t p) { return HPXgetCanSetting(p, 256); }, {}, -1},
    {"setCanID_splits_the_identifier", [](int32_t p) { return HPXsetCanID(p, 5, 0x7654FEDC); },
     {140, 5, 0xFE, 0xDC, 140, 133, 0x76, 0x54}, 0},
    {"getCanID", [](int32_t p) { return HPXgetCanID(p, 133); }, {141, 5, 141, 133}, 0x7654FEDC,
     [](AmplifierSimulator &sim) { sim.setCanSetting(5, 0xFEDC); sim.setCanSetting(133, 0x7654); }},
    {"isCanAvailable_model_2_asks_nothing", HPXisCanAvailable, {}, 0, model(2)},
    {"isCanAvailable_model_3", HPXisCanAvailable, {141, 127}, 1, can(127, 1)},
    // Frequency.
    {"setFreq_390.6", [](int32_t p) { return HPXsetFreq(p, 390.6); }, {18, 0, 50}, 0},
    {"setFreq_5_refused", [](int32_t p) { return HPXsetFreq(p, 5); }, {}, -1},
    {"setFreq_5_extended", [](int32_t p) { return HPXsetFreq(p, 5); }, {18, 0x0F, 0x42}, 0, reg(54, 1u << 6)},
    {"setFreq_NaN_refused", [](int32_t p) { return HPXsetFreq(p, kNaN); }, {}, -1},
    {"getFreq_control_word", HPXgetFreq, {3}, 390.625, model(2)},
    {"getFreq_counter", HPXgetFreq, {22}, 390.625, reg(22, 16777216 - 12800)},
    // Calibration factor.
    {"setCal_1", [](int32_t p) { return QJsetCal(p, 1.0); }, {23, 0xFF, 0xFF, 0xFF}, 0},
    {"setCal_2", [](int32_t p) { return QJsetCal(p, 2.0); }, {23, 0x80, 0x00, 0x00}, 0},
    {"setCal_below_limit_refused", [](int32_t p) { return QJsetCal(p, 0.99999997); }, {}, -1},
    {"getCal", QJgetCal, {24}, 2.0 - 1.0 / 8388608, reg(24, 8388608)},
    {"getCal_zero_answer", QJgetCal, {24}, -1, reg(24, 0)},
    // Thresholds and noise cut (levels depend on the polarity taken at activation).
    {"setThreshold_equal_levels_refused", [](int32_t p) { return HPXsetThreshold(p, 0.5, 0.5); }, {}, -1},
    {"setThreshold_unipolar_full_range", [](int32_t p) { return HPXsetThreshold(p, 1.05, 0); },
     {32, 0xFF, 0xFF, 0x00, 0x00}, 0, unipolar()},
    {"setThreshold_bipolar", [](int32_t p) { return HPXsetThreshold(p, 0.0, -1.05); }, {32, 0x80, 0x00, 0x00, 0x00}, 0},
    {"setSecondThreshold_beyond_range_refused", [](int32_t p) { return HPXsetSecondThreshold(p, 1.2, 0); }, {}, -1},
    {"setNoiseCut_bipolar_0", [](int32_t p) { return HPXsetNoiseCutThreshold(p, 0.0); }, {148, 0x80, 0, 0}, 0},
    {"setNoiseCut_1.05_clamped", [](int32_t p) { return HPXsetNoiseCutThreshold(p, 1.05); }, {148, 0xFF, 0xFF, 0xFF}, 0},
    {"setNoiseCut_1.06_refused", [](int32_t p) { return HPXsetNoiseCutThreshold(p, 1.06); }, {}, -1},
    {"getNoiseCut_unipolar", HPXgetNoiseCutThreshold, {149}, 0.525, [](AmplifierSimulator &sim) {
         // Only bit 12 is set in register 3, which selects unipolar levels when the port is
         // activated.
         sim.setRegister(3, 1u << 12);
         // 0x800000 is half of 0x1000000, and the case expects half of the 1.05 full scale, 0.525;
         // bipolar noise cut instead sends 0.0 as 0x800000.
         sim.setRegister(149, 0x800000);
     }},
    // Analog filter: locked before its checks.
    {"setAnalogFilter_100.25", [](int32_t p) { return HPXsetAnalogFilter(p, 100.25); }, {144, 0, 201}, 0},
    {"setAnalogFilter_0.25", [](int32_t p) { return HPXsetAnalogFilter(p, 0.25); }, {144, 0, 1}, 0},
    {"setAnalogFilter_0_refused", [](int32_t p) { return HPXsetAnalogFilter(p, 0); }, {}, -1},
    {"setAnalogFilter_65535.5_refused", [](int32_t p) { return HPXsetAnalogFilter(p, 65535.5); }, {}, -1},
    // Sampling rate.
    {"writeSamplingRate_factor_3_refused", [](int32_t p) { return HPXwriteSamplingRate(p, 1000, 3); }, {139}, -1},
    {"writeSamplingRate_factor_8", [](int32_t p) { return HPXwriteSamplingRate(p, 1000, 8); },
     {139, 138, 0x03, 0xEC, 0x78}, 0},
    {"writeSamplingRate_linear", [](int32_t p) { return HPXwriteSamplingRate(p, 100.5, 5); },
     {139, 138, 0xC5, 0x00, 0xC9}, 0, reg(139, 0xC00000)},
    {"writeSamplingRate_fastest", [](int32_t p) { return HPXwriteSamplingRate(p, 5000000.0 / 496, 1); },
     {139, 138, 0x00, 0xFE, 0x10}, 0},
    {"writeSamplingRate_too_fast_refused", [](int32_t p) { return HPXwriteSamplingRate(p, 5000000.0 / 495, 1); },
     {139}, -1},
    {"readSamplingFrequency", HPXreadSamplingFrequency, {139}, 1000, reg(139, 0x03EC78)},
    {"readSamplingFactor", HPXreadSamplingFactor, {139}, 8, reg(139, 0x03EC78)},
    {"readSamplingFactor_code_31", HPXreadSamplingFactor, {139}, -1, reg(139, 0x1F0000)},
    {"isSamplingFrequencyProtocolLinear", HPXisSamplingFrequencyProtocolLinear, {139}, 1, reg(139, 0x800000)},
    {"isSamplingFactorProtocolLinear", HPXisSamplingFactorProtocolLinear, {139}, 0, reg(139, 0x800000)},
    // Special mode and the sleep bit kept in the library.
    {"setSpecialMode_keeps_the_sleep_bit", [](int32_t p) { return HPXsetSpecialMode(p, 0x41); }, {136, 0, 1}, 0},
    {"setSpecialMode_65536_refused", [](int32_t p) { return HPXsetSpecialMode(p, 65536); }, {}, -1},
    {"getSpecialModeSleep_sends_nothing", HPXgetSpecialModeSleep, {}, 0},
    // Identification.
    {"isCommandAvailable_larger_code_first", [](int32_t p) { return HPXisCommandAvailable(p, 5, 9); }, {147, 9, 5}, 1},
    {"isCommandAvailable_other_answer", [](int32_t p) { return HPXisCommandAvailable(p, 9, 5); }, {147, 9, 5}, 0,
     reg(147, 0x50)},
    {"isCommandAvailable_256_refused", [](int32_t p) { return HPXisCommandAvailable(p, 256, 5); }, {}, -1},
    {"getChannel_model_3", HPXgetChannel, {65}, 1, reg(65, 1)},
    {"getChannel_model_2", HPXgetChannel, {3}, 1, [](AmplifierSimulator &sim) {
         // Model 2 makes getChannel read register 3 instead of 65, as the bytes expected by the
         // two getChannel cases show.
         sim.setModel(2);
         // Bit 17 of register 3 gives channel 1 here, the same result model 3 gives when register
         // 65 holds 1.
         sim.setRegister(3, 1u << 17);
     }},
    {"sendID", [](int32_t p) { return QJsendID(p, kCode); }, {25, 0xC1, 0xC2, 0xC3}, 0},
    {"setModeLock_model_3_sends_the_code", [](int32_t p) { return QJsetModeLock(p, 0, kCode); },
     {146, 0xC1, 0xC2, 0xC3}, 0},
    {"setModeLock_model_2_lock", [](int32_t p) { return QJsetModeLock(p, 5, kCode); }, {39, 38, 0x81}, 0,
     [](AmplifierSimulator &sim) {
         // On model 2 a lock is expected as a read of 39 followed by a write through 38, while an
         // unlock (argument 0) sends command 25 with the code just as sendID does.
         sim.setModel(2);
         // 0x01 becomes 0x81: bit 7, which getModeLock reads as 1 from 0x80, is added and bit 0 is
         // kept.
         sim.setRegister(39, 0x01);
     }},
    {"setModeLock_model_2_unlock", [](int32_t p) { return QJsetModeLock(p, 0, kCode); }, {25, 0xC1, 0xC2, 0xC3}, 0,
     model(2)},
    {"setModeLock_without_code_refused", [](int32_t p) { return QJsetModeLock(p, 0, nullptr); }, {}, -1},
};

// gtest accepts only letters, digits and underscores in parameter names, so setGageFactor_2.05 is
// reported as setGageFactor_2_05; names must also stay unique across the table.
INSTANTIATE_TEST_SUITE_P(Families, Settings, ::testing::ValuesIn(kCases),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             for (char &ch : name)
                                 if (ch == '.')
                                     ch = '_';
                             return name;
                         });

} // namespace
