// The shared library loads on its own, resolves every one of its 194 C functions by name,
// and exports nothing else; internals stay hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <set>
#include <string>
#include <vector>

namespace {

// One exported function: its ordinal and its C name, as resolved through dlsym.
struct Export {
    int ordinal;
    const char *name;
};

// Ordinal and name of every export of the library.
const Export kExports[] = {
    {1, "HPXversion"}, {2, "HPXmodel"}, {3, "QJreservedExec"}, {4, "QJrequestEvent"},
    {5, "HPXrevision"}, {7, "HPXabortActivate"}, {8, "HPXgetLocalBaudRate"}, {9, "HPXactivateExtended"},
    {10, "HPXactivate"}, {11, "HPXrelease"}, {12, "HPXinitialize"}, {13, "HPXflushBuffer"},
    {14, "QJinternalStatus"}, {17, "HPXgetValues"}, {18, "QJsendBytesToDevices"}, {19, "QJsendBytes"},
    {20, "HPXreceived"}, {21, "HPXread"}, {22, "HPXreadMultiple"}, {23, "HPXcopyMemory"},
    {24, "HPXcheckMemory"}, {25, "HPXreadStatus"}, {26, "HPXreadStatusMultiple"},
    {28, "QJasynchronousSendBytes"}, {29, "QJsynchronizeSendBytes"}, {30, "HPXgetOptionsCode"},
    {31, "HPXgetOptionsExtension3"}, {32, "HPXgetOptionsLinear"}, {33, "HPXgetOptionsExtension21"},
    {34, "HPXgetOptionsSleepMode"}, {35, "HPXgetOptionsCommandTest"}, {50, "HPXisBipol"},
    {51, "HPXgetFreq"}, {52, "HPXgetGain"}, {53, "HPXgetChannel"}, {54, "QJsetModeLock"},
    {55, "HPXgetModeLock"}, {56, "HPXsetModeLinear"}, {57, "HPXgetModeLinear"},
    {58, "HPXsetModeAverage"}, {59, "HPXgetModeAverage"}, {60, "HPXsetModeSI"}, {61, "HPXgetModeSI"},
    {62, "HPXsetModeText"}, {63, "HPXgetModeText"}, {64, "HPXsetModeMax"}, {65, "HPXgetModeMax"},
    {66, "HPXsetModeLog"}, {67, "HPXgetModeLog"}, {68, "HPXsetModeWindow"}, {69, "HPXgetModeWindow"},
    {70, "HPXhasLCD"}, {71, "HPXhasADC"}, {72, "HPXhasUII"}, {73, "HPXisSI"}, {74, "HPXisWL"},
    {75, "HPXhasAF"}, {80, "HPXsetBridgeType"}, {81, "HPXgetBridgeType"}, {84, "HPXsetBridgeInternal"},
    {85, "HPXgetBridgeInternal"}, {100, "HPXresetStatus"}, {101, "HPXgetScale"}, {102, "HPXgetZero"},
    {103, "HPXgetControl"}, {104, "HPXgetOffset"}, {105, "HPXwriteScale"}, {106, "HPXwriteZero"},
    {107, "HPXwriteControl"}, {108, "HPXwriteOffset"}, {109, "HPXgetAll"}, {110, "HPXsaveAll"},
    {111, "HPXsetCal"}, {112, "HPXsetZero"}, {113, "HPXsetScale"}, {114, "HPXsetOffset"},
    {115, "HPXDispSetUnit"}, {116, "HPXDispSetNorm"}, {117, "HPXDispSetDPoint"}, {118, "HPXsetFreq"},
    {119, "HPXsetGain"}, {120, "HPXsetBipolar"}, {121, "HPXsetUnipolar"}, {123, "QJsetCal"},
    {124, "QJgetCal"}, {125, "QJsendID"}, {126, "HPXDispGetNorm"}, {127, "HPXDispGetUnit"},
    {128, "HPXDispGetDPoint"}, {129, "HPXswitch"}, {130, "QJwriteSerialNo"}, {131, "HPXgetSerialNo"},
    {132, "HPXsetThreshold"}, {133, "HPXgetThreshold"}, {134, "HPXsetChannel"},
    {135, "HPXstopTransmit"}, {136, "HPXstartTransmit"}, {137, "HPXclearBuffer"}, {138, "HPXsetMode"},
    {139, "HPXgetMode"}, {140, "QJwriteEquipment"}, {141, "HPXgetEquipment"},
    {143, "HPXfirmwareVersion"}, {144, "HPXsetGageFactor"}, {145, "HPXgetGageFactor"},
    {146, "HPXsetPoisson"}, {147, "HPXgetPoisson"}, {148, "HPXsetBridge"}, {149, "HPXgetBridge"},
    {150, "QJwriteRange"}, {151, "HPXgetRange"}, {152, "QJsetOffsetWait"}, {153, "QJgetOffsetWait"},
    {154, "HPXgetOptions"}, {155, "QJwriteOptions"}, {156, "HPXreadMemory"}, {157, "HPXwriteMemory"},
    {158, "HPXgetMemoryWait"}, {159, "HPXgetValue"}, {160, "HPXclearMaxValue"},
    {161, "HPXDispSetDigits"}, {162, "HPXDispGetDigits"}, {163, "HPXunlockUII"}, {164, "HPXlockUII"},
    {166, "HPXgetLastError"}, {167, "HPXsetSecondThreshold"}, {168, "HPXgetSecondThreshold"},
    {169, "HPXgetDeviceType"}, {170, "HPXDispCalcNorm"}, {228, "HPXsetTxMode"}, {229, "HPXgetTxMode"},
    {230, "HPXsetBaud"}, {231, "HPXgetBaud"}, {234, "HPXsetSlowRate"}, {235, "HPXgetSlowRate"},
    {236, "HPXsetSpecialMode"}, {237, "HPXgetSpecialMode"}, {238, "HPXwriteSamplingRate"},
    {239, "HPXreadSamplingRate"}, {240, "HPXsetCanSetting"}, {241, "HPXgetCanSetting"},
    {244, "HPXsetAnalogFilter"}, {245, "HPXgetAnalogFilter"}, {247, "HPXisCommandAvailable"},
    {248, "HPXsetNoiseCutThreshold"}, {249, "HPXgetNoiseCutThreshold"}, {250, "HPXsetAutoZeroCounter"},
    {251, "HPXgetAutoZeroCounter"}, {252, "HPXsetUserTextChar"}, {357, "HPXgetTxModeConfig"},
    {358, "HPXsetTxModeTransmit4"}, {359, "HPXgetTxModeTransmit4"}, {360, "HPXsetTxModeRepeat3"},
    {361, "HPXgetTxModeRepeat3"}, {362, "HPXsetTxModeTransmit5"}, {363, "HPXgetTxModeTransmit5"},
    {364, "HPXsetTxModeReadOnly"}, {365, "HPXgetTxModeReadOnly"}, {372, "HPXsetSpecialModeSlow"},
    {373, "HPXgetSpecialModeSlow"}, {374, "HPXsetSpecialModeAverage"},
    {375, "HPXgetSpecialModeAverage"}, {376, "HPXsetSpecialModeFilter"},
    {377, "HPXgetSpecialModeFilter"}, {378, "HPXsetSpecialModeMax"}, {379, "HPXgetSpecialModeMax"},
    {380, "HPXsetSpecialModeFilterAuto"}, {381, "HPXgetSpecialModeFilterAuto"},
    {382, "HPXsetSpecialModeFilterOrder5"}, {383, "HPXgetSpecialModeFilterOrder5"},
    {384, "HPXsetSpecialModeSleep"}, {385, "HPXgetSpecialModeSleep"},
    {400, "HPXsetSpecialModeAutoZero"}, {401, "HPXgetSpecialModeAutoZero"},
    {402, "HPXsetSpecialModeNoiseCut"}, {403, "HPXgetSpecialModeNoiseCut"},
    {404, "HPXreadSamplingFrequency"}, {405, "HPXreadSamplingFactor"}, {406, "HPXsetBaudRate"},
    {407, "HPXgetBaudRate"}, {408, "HPXsetCanBaudRate"}, {409, "HPXgetCanBaudRate"},
    {410, "HPXisSamplingFrequencyProtocolLinear"}, {411, "HPXisSamplingFactorProtocolLinear"},
    {412, "HPXsetCanID"}, {413, "HPXgetCanID"}, {414, "HPXsetCanBaud"}, {415, "HPXgetCanBaud"},
    {417, "HPXisCanAvailable"}, {418, "HPXsetCanActive"}, {419, "HPXgetCanActive"},
    {420, "HPXsetCanMode20B"}, {421, "HPXgetCanMode20B"}, {448, "HPXsetUserText"},
};

// Names of the defined dynamic symbols of the library file, without the version node (an
// absolute symbol, no code).
std::set<std::string> definedSymbols()
{
    // Returns an empty set when nm cannot be started, so the set comparison in the test fails
    // instead of the test crashing.
    std::set<std::string> names;
    const std::string command = std::string("nm -D --defined-only '") + QJHPX_LIBRARY_PATH + "'";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return names;
    char line[512];
    while (fgets(line, sizeof line, pipe)) {
        char type = 0;
        char name[400] = {};
        // Each nm line reads "address type name". The address is skipped, lines of type A are
        // dropped, and any @version suffix is cut from the name so it matches the plain names in
        // kExports. %399s keeps one byte of the 400-byte buffer for the terminator.
        if (sscanf(line, "%*s %c %399s", &type, name) == 2 && type != 'A')
            names.insert(std::string(name).substr(0, std::string(name).find('@')));
    }
    pclose(pipe);
    return names;
}

// First checks the table itself: 194 entries, each ordinal and each name unique. Then every name
// must resolve, three internal C++ symbols must not, and the library's defined dynamic symbols
// must equal the table's names exactly.
TEST(SharedLibrary, ExportsAll194FunctionsAndNothingElse)
{
    ASSERT_EQ(std::size(kExports), 194u);
    std::set<int> ordinals;
    std::set<std::string> names;
    for (const Export &e : kExports) {
        ordinals.insert(e.ordinal);
        names.insert(e.name);
    }
    EXPECT_EQ(ordinals.size(), 194u) << "every ordinal once";
    EXPECT_EQ(names.size(), 194u) << "every name once";

    // RTLD_NOW resolves every undefined symbol at load, so a library that cannot load on its own
    // fails here. RTLD_LOCAL keeps its symbols out of the global scope.
    void *library = dlopen(QJHPX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const Export &e : kExports)
        EXPECT_NE(dlsym(library, e.name), nullptr) << e.ordinal << " " << e.name;
    // These mangled C++ names belong to internal functions; a null result shows they are not
    // visible.
    EXPECT_EQ(dlsym(library, "_ZN5qjhpx8Lifecycle8activateEiPK17ActivationOptions"), nullptr);
    EXPECT_EQ(dlsym(library, "_ZN5qjhpx12TableExports3runEii"), nullptr);
    EXPECT_EQ(dlsym(library, "_ZN7commap10devicePathEi"), nullptr);
    dlclose(library);

    // Set equality catches both a missing export and an extra one.
    EXPECT_EQ(definedSymbols(), names);
}

// Port 5 is never activated in this test, so each port call must fail cleanly rather than touch a
// device.
TEST(SharedLibrary, RunsWithoutAnActivePort)
{
    void *library = dlopen(QJHPX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Version = int32_t (*)();
    const auto version = reinterpret_cast<Version>(dlsym(library, "HPXversion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version(), 65578);
    using PortCall = int32_t (*)(int32_t);
    // All four are called through one int32_t(int32_t) pointer type. Only HPXrelease returns 0 on
    // an inactive port, as in ReleaseIsAlwaysZero; the others return -1.
    for (const char *name : {"HPXrelease", "HPXgetMode", "HPXsetCal", "HPXisCanAvailable"}) {
        const auto call = reinterpret_cast<PortCall>(dlsym(library, name));
        ASSERT_NE(call, nullptr) << name;
        EXPECT_EQ(call(5), std::string(name) == "HPXrelease" ? 0 : -1) << name;
    }
    using ScaledCall = double (*)(int32_t);
    const auto gageFactor = reinterpret_cast<ScaledCall>(dlsym(library, "HPXgetGageFactor"));
    ASSERT_NE(gageFactor, nullptr);
    // The double-valued getter reports failure as -1.0 rather than -1.
    EXPECT_EQ(gageFactor(5), -1.0);
    dlclose(library);
}

} // namespace
