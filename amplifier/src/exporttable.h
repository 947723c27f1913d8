// The table of register exports: every exported function that is one command pattern on
// one register. The library runs a row by its position (TableExports); the build generates
// the C function of each row from this same table (gen/exportgen.cpp).
#pragma once

#include "exportrow.h"

namespace qjhpx {

namespace rows {

// A whole-register read of code; the hook defaults to None, and any field not named here keeps
// ExportRow's default member value.
constexpr ExportRow read(const char *name, int ordinal, int code, Hook hook = Hook::None)
{
    return {.name = name, .ordinal = ordinal, .pattern = Pattern::Read, .readCode = code, .hook = hook};
}

// A whole-register write with check Fits by default; minimum and maximum matter with Check::Range,
// as HPXsetGain uses 0 to 7 and HPXDispSetDigits 1 to 255.
constexpr ExportRow write(const char *name, int ordinal, int code, Check check = Check::Fits,
                          int64_t minimum = 0, int64_t maximum = 0)
{
    return {.name = name, .ordinal = ordinal, .pattern = Pattern::Write, .writeCode = code,
            .check = check, .minimum = minimum, .maximum = maximum};
}

// A field read described by shift and mask; mask defaults to 1, so most rows name a single bit,
// and index stays -1 unless a row gives one.
constexpr ExportRow bitRead(const char *name, int ordinal, int code, int shift, uint32_t mask = 1,
                            int index = -1)
{
    // bitRead sets no hook, so the special-mode field reads carry Hook::None while their writes
    // carry NoSleepBit. As an example of mask 0x3F at shift 0 with the bit rows beside it, options
    // word 0x4C5 gives code 5, and Extension3 (bit 6), Linear (bit 7) and CommandTest (bit 10)
    // each read 1.
    return {.name = name, .ordinal = ordinal, .pattern = Pattern::FieldRead, .readCode = code,
            .index = index, .shift = shift, .mask = mask};
}

// A field write names both the code its word is read with and the code it is written with.
constexpr ExportRow bitWrite(const char *name, int ordinal, int readCode, int writeCode, int shift,
                             uint32_t mask = 1, int index = -1, Hook hook = Hook::None)
{
    // The CAN field rows pass index 127 and 255 with read code 141 and write code 140, while the
    // CAN baud rows use index 126 with the same codes.
    return {.name = name, .ordinal = ordinal, .pattern = Pattern::FieldWrite, .readCode = readCode,
            .writeCode = writeCode, .index = index, .shift = shift, .mask = mask, .hook = hook};
}

constexpr ExportRow scaledRead(const char *name, int ordinal, int code, double factor, double step = 0)
{
    // HPXgetAnalogFilter uses factor 2.0, the same doubling HPXsetAnalogFilter applies when it
    // writes twice the frequency.
    return {.name = name, .ordinal = ordinal, .pattern = Pattern::ScaledRead, .readCode = code,
            .factor = factor, .step = step};
}

// A scaled write adds a limit. Across the rows, limit times factor gives 65536 for
// HPXsetGageFactor and 256 for HPXsetPoisson and QJwriteRange, and QJsetOffsetWait's limit divided
// by its step is 256.
constexpr ExportRow scaledWrite(const char *name, int ordinal, int code, double factor, double step,
                                double limit)
{
    return {.name = name, .ordinal = ordinal, .pattern = Pattern::ScaledWrite, .writeCode = code,
            .factor = factor, .step = step, .limit = limit};
}

} // namespace rows

// A row's place in this array is its position, which the library runs it by, so inserting or
// moving a row shifts every later row's position while its name and ordinal stay with it. Rows
// that need a field no helper sets, such as a hook on a field read, the Both locks of the
// calibration rows, the Plain pattern or a CAN index, are written with designated initialisers.
// HPXgetGain reads three bits from bit 18 of control word 3: bits 101 give 5, inside the 0 to 7
// that HPXsetGain accepts.
inline constexpr ExportRow kExportTable[] = {
    // Control word (3 read, 7 write) and its fields.
    rows::read("HPXgetControl", 103, 3, Hook::ControlWord),
    rows::write("HPXwriteControl", 107, 7, Check::LowBytes),
    {.name = "HPXgetGain", .ordinal = 52, .pattern = Pattern::FieldRead, .readCode = 3, .shift = 18,
     .mask = 7, .hook = Hook::ControlWord},
    rows::write("HPXsetGain", 119, 19, Check::Range, 0, 7),
    {.name = "HPXsetBipolar", .ordinal = 120, .pattern = Pattern::Plain, .writeCode = 20, .hook = Hook::BipolarOn},
    {.name = "HPXsetUnipolar", .ordinal = 121, .pattern = Pattern::Plain, .writeCode = 21, .hook = Hook::BipolarOff},
    rows::write("HPXsetChannel", 134, 34, Check::LowBytes),

    // Scale, zero and offset registers, calibration.
    rows::read("HPXgetScale", 101, 1),
    rows::read("HPXgetZero", 102, 2),
    rows::read("HPXgetOffset", 104, 4),
    rows::write("HPXwriteScale", 105, 5, Check::LowBytes),
    rows::write("HPXwriteZero", 106, 6, Check::LowBytes),
    rows::write("HPXwriteOffset", 108, 8, Check::LowBytes),
    rows::write("HPXgetAll", 109, 9),
    rows::write("HPXsaveAll", 110, 10),
    {.name = "HPXresetStatus", .ordinal = 100, .pattern = Pattern::Plain, .writeCode = 0},
    {.name = "HPXsetCal", .ordinal = 111, .pattern = Pattern::Calibration, .writeCode = 11, .locks = RowLocks::Both},
    {.name = "HPXsetZero", .ordinal = 112, .pattern = Pattern::Calibration, .writeCode = 12, .locks = RowLocks::Both},
    {.name = "HPXsetScale", .ordinal = 113, .pattern = Pattern::Calibration, .writeCode = 13, .locks = RowLocks::Both},
    {.name = "HPXsetOffset", .ordinal = 114, .pattern = Pattern::Calibration, .writeCode = 14, .locks = RowLocks::Both},
    rows::write("HPXswitch", 129, 29, Check::Flag),

    // Special-mode word (137 read, 136 write); its sleep bit 6 stays in the library.
    rows::bitWrite("HPXsetSpecialModeSlow", 372, 137, 136, 0, 1, -1, Hook::NoSleepBit),
    rows::bitRead("HPXgetSpecialModeSlow", 373, 137, 0),
    rows::bitWrite("HPXsetSpecialModeAverage", 374, 137, 136, 1, 1, -1, Hook::NoSleepBit),
    rows::bitRead("HPXgetSpecialModeAverage", 375, 137, 1),
    rows::bitWrite("HPXsetSpecialModeFilter", 376, 137, 136, 2, 1, -1, Hook::NoSleepBit),
    rows::bitRead("HPXgetSpecialModeFilter", 377, 137, 2),
    rows::bitWrite("HPXsetSpecialModeMax", 378, 137, 136, 3, 1, -1, Hook::NoSleepBit),
    rows::bitRead("HPXgetSpecialModeMax", 379, 137, 3),
    rows::bitWrite("HPXsetSpecialModeFilterAuto", 380, 137, 136, 4, 1, -1, Hook::NoSleepBit),
    rows::bitRead("HPXgetSpecialModeFilterAuto", 381, 137, 4),
    rows::bitWrite("HPXsetSpecialModeFilterOrder5", 382, 137, 136, 5, 1, -1, Hook::NoSleepBit),
    rows::bitRead("HPXgetSpecialModeFilterOrder5", 383, 137, 5),
    rows::bitWrite("HPXsetSpecialModeAutoZero", 400, 137, 136, 14, 1, -1, Hook::NoSleepBit),
    rows::bitRead("HPXgetSpecialModeAutoZero", 401, 137, 14),
    rows::bitWrite("HPXsetSpecialModeNoiseCut", 402, 137, 136, 15, 1, -1, Hook::NoSleepBit),
    rows::bitRead("HPXgetSpecialModeNoiseCut", 403, 137, 15),

    // Slow rate, auto-zero counter, analog filter read.
    rows::write("HPXsetSlowRate", 234, 134, Check::AtLeastOne),
    rows::read("HPXgetSlowRate", 235, 135),
    rows::write("HPXsetAutoZeroCounter", 250, 150, Check::AtLeastOne),
    rows::read("HPXgetAutoZeroCounter", 251, 151),
    rows::scaledRead("HPXgetAnalogFilter", 245, 145, 2.0),

    // Display.
    rows::write("HPXDispSetUnit", 115, 15, Check::LowBytes),
    rows::read("HPXDispGetUnit", 127, 27),
    rows::write("HPXDispSetDigits", 161, 61, Check::Range, 1, 255),
    rows::read("HPXDispGetDigits", 162, 62),
    rows::read("HPXDispGetDPoint", 128, 28, Hook::NormExponent),

    // Memory wait in steps of 2 ms.
    rows::scaledRead("HPXgetMemoryWait", 158, 58, 1.0, 0.002),

    // CAN settings (141 read with the index, 140 write of index and value).
    {.name = "HPXsetCanBaud", .ordinal = 414, .pattern = Pattern::Write, .writeCode = 140, .index = 126,
     .check = Check::AtLeastOne},
    {.name = "HPXgetCanBaud", .ordinal = 415, .pattern = Pattern::Read, .readCode = 141, .index = 126},
    {.name = "HPXsetCanBaudRate", .ordinal = 408, .pattern = Pattern::RateWrite, .writeCode = 140,
     .index = 126, .rates = RateTable::CanBaud},
    {.name = "HPXgetCanBaudRate", .ordinal = 409, .pattern = Pattern::RateRead, .readCode = 141,
     .index = 126, .rates = RateTable::CanBaud},
    rows::bitWrite("HPXsetCanActive", 418, 141, 140, 1, 1, 127),
    rows::bitRead("HPXgetCanActive", 419, 141, 1, 1, 127),
    rows::bitWrite("HPXsetCanMode20B", 420, 141, 140, 0, 1, 255),
    rows::bitRead("HPXgetCanMode20B", 421, 141, 0, 1, 255),

    // Mode word (39 read, 38 write).
    rows::write("HPXsetMode", 138, 38),
    rows::read("HPXgetMode", 139, 39),
    rows::bitWrite("HPXsetModeSI", 60, 39, 38, 0),
    rows::bitRead("HPXgetModeSI", 61, 39, 0),
    rows::bitWrite("HPXsetModeText", 62, 39, 38, 1),
    rows::bitRead("HPXgetModeText", 63, 39, 1),
    rows::bitWrite("HPXsetModeMax", 64, 39, 38, 2),
    rows::bitRead("HPXgetModeMax", 65, 39, 2),
    rows::bitWrite("HPXsetModeLog", 66, 39, 38, 3),
    rows::bitRead("HPXgetModeLog", 67, 39, 3),
    rows::bitWrite("HPXsetModeWindow", 68, 39, 38, 4),
    rows::bitRead("HPXgetModeWindow", 69, 39, 4),
    rows::bitWrite("HPXsetModeAverage", 58, 39, 38, 5),
    rows::bitRead("HPXgetModeAverage", 59, 39, 5),
    rows::bitWrite("HPXsetModeLinear", 56, 39, 38, 6),
    rows::bitRead("HPXgetModeLinear", 57, 39, 6),
    rows::bitRead("HPXgetModeLock", 55, 39, 7),

    // Equipment word (41 read, 40 write).
    rows::write("QJwriteEquipment", 140, 40),
    rows::read("HPXgetEquipment", 141, 41),
    rows::bitRead("HPXhasLCD", 70, 41, 0),
    rows::bitRead("HPXhasADC", 71, 41, 1),
    rows::bitRead("HPXhasUII", 72, 41, 2),
    rows::bitRead("HPXisSI", 73, 41, 3),
    rows::bitRead("HPXisWL", 74, 41, 4),
    rows::bitRead("HPXhasAF", 75, 41, 5),

    // Options word (54 read live, 55 write).
    rows::read("HPXgetOptions", 154, 54),
    rows::write("QJwriteOptions", 155, 55),
    rows::bitRead("HPXgetOptionsCode", 30, 54, 0, 0x3F),
    rows::bitRead("HPXgetOptionsExtension3", 31, 54, 6),
    rows::bitRead("HPXgetOptionsLinear", 32, 54, 7),
    rows::bitRead("HPXgetOptionsExtension21", 33, 54, 8),
    rows::bitRead("HPXgetOptionsSleepMode", 34, 54, 9),
    rows::bitRead("HPXgetOptionsCommandTest", 35, 54, 10),

    // Bridge word (49 read, 48 write).
    rows::write("HPXsetBridge", 148, 48),
    rows::read("HPXgetBridge", 149, 49),
    rows::bitWrite("HPXsetBridgeType", 80, 49, 48, 0, 7),
    rows::bitRead("HPXgetBridgeType", 81, 49, 0, 7),
    rows::bitWrite("HPXsetBridgeInternal", 84, 49, 48, 4),
    rows::bitRead("HPXgetBridgeInternal", 85, 49, 4),

    // Strain-gauge constants.
    rows::scaledWrite("HPXsetGageFactor", 144, 44, 100.0, 0, 655.36),
    rows::scaledRead("HPXgetGageFactor", 145, 45, 100.0),
    rows::scaledWrite("HPXsetPoisson", 146, 46, 500.0, 0, 0.512),
    rows::scaledRead("HPXgetPoisson", 147, 47, 500.0),
    rows::scaledWrite("QJwriteRange", 150, 50, 10.0, 0, 25.6),
    rows::scaledRead("HPXgetRange", 151, 51, 10.0),
    rows::scaledWrite("QJsetOffsetWait", 152, 52, 1.0, 0.0062, 1.5872),
    rows::scaledRead("QJgetOffsetWait", 153, 53, 1.0, 0.0062),

    // Transmit mode (129 read, 128 write); its Config bit is read only.
    rows::write("HPXsetTxMode", 228, 128),
    rows::read("HPXgetTxMode", 229, 129),
    rows::bitRead("HPXgetTxModeConfig", 357, 129, 0),
    rows::bitWrite("HPXsetTxModeTransmit4", 358, 129, 128, 1),
    rows::bitRead("HPXgetTxModeTransmit4", 359, 129, 1),
    rows::bitWrite("HPXsetTxModeRepeat3", 360, 129, 128, 2),
    rows::bitRead("HPXgetTxModeRepeat3", 361, 129, 2),
    rows::bitWrite("HPXsetTxModeTransmit5", 362, 129, 128, 3),
    rows::bitRead("HPXgetTxModeTransmit5", 363, 129, 3),
    rows::bitWrite("HPXsetTxModeReadOnly", 364, 129, 128, 4),
    rows::bitRead("HPXgetTxModeReadOnly", 365, 129, 4),

    // Device baud rate (131 read, 130 write).
    rows::write("HPXsetBaud", 230, 130),
    rows::read("HPXgetBaud", 231, 131),
    {.name = "HPXsetBaudRate", .ordinal = 406, .pattern = Pattern::RateWrite, .writeCode = 130, .rates = RateTable::Baud},
    {.name = "HPXgetBaudRate", .ordinal = 407, .pattern = Pattern::RateRead, .readCode = 131, .rates = RateTable::Baud},

    // Identification and device state.
    rows::read("HPXfirmwareVersion", 143, 43),
    rows::read("HPXgetDeviceType", 169, 69),
    rows::read("HPXgetLastError", 166, 66),
    rows::read("HPXlockUII", 164, 64),
    {.name = "HPXunlockUII", .ordinal = 163, .pattern = Pattern::Plain, .writeCode = 63},
};

// Computed with sizeof over the array, so it follows the table when rows are added or removed,
// with no count kept by hand.
inline constexpr int kExportTableSize = int(sizeof kExportTable / sizeof kExportTable[0]);

} // namespace qjhpx
