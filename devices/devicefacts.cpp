// The device rows, sorted by code so that a lookup is a binary search.
#include "devicefacts.h"

#include "commandrows.h"
#include "readingrows.h"
#include "setuprows.h"

#include <algorithm>
#include <iterator>

namespace {

// Fields a row leaves out keep the defaults of DeviceFacts, so a bare {.code = n} is a plain
// instrument: family Instrument, no second value, no plan commands, no run preparation and
// unchanged line assembly. Rows must stay in ascending code order for the binary search in of().
constexpr DeviceFacts kRows[] = {
    {.code = 0, .family = DeviceFamily::None},
    {.code = 1}, {.code = 3}, {.code = 4}, {.code = 5}, {.code = 6}, {.code = 7}, {.code = 8}, {.code = 9},
    {.code = 10}, {.code = 11}, {.code = 13}, {.code = 16}, {.code = 17}, {.code = 18}, {.code = 19},
    {.code = 20},
    {.code = 21, .family = DeviceFamily::RotaryDrive, .second = SecondValue::Degrees, .speedFromAngle = true,
     .offersZeroX = true, .offersTare = true, .preparation = RunPreparation::RotaryDrive, .commaSplits = true,
     .emergencyMark1 = true},
    {.code = 22, .offersZeroX = true, .offersTare = true},
    {.code = 23}, {.code = 24}, {.code = 25}, {.code = 27}, {.code = 28}, {.code = 29}, {.code = 30},
    {.code = 31},
    {.code = 32, .offersZeroX = true, .offersTare = true, .blankDropped1 = true},
    {.code = 33}, {.code = 34},
    {.code = 35, .second = SecondValue::Shown},
    {.code = 36, .second = SecondValue::Shown, .offersZeroX = true, .blankDropped1 = true, .blankDropped2 = true,
     .commaSplits = true},
    {.code = 37, .family = DeviceFamily::Amplifier, .calibrated = true, .offersTare = true,
     .singleCurve = true, .preparation = RunPreparation::PeakAmplifier, .secondOverX = true},
    {.code = 38, .second = SecondValue::Shown, .offersZeroX = true},
    {.code = 39},
    {.code = 40, .second = SecondValue::Shown, .offersZeroX = true, .offersTare = true},
    {.code = 41, .offersZeroX = true, .offersTare = true},
    {.code = 42, .offersZeroX = true, .offersTare = true},
    {.code = 43, .offersZeroX = true, .offersTare = true},
    {.code = 44, .offersZeroX = true, .offersTare = true},
    {.code = 45, .offersZeroX = true, .offersTare = true},
    {.code = 46, .offersZeroX = true, .offersTare = true},
    {.code = 47, .offersZeroX = true, .offersTare = true},
    {.code = 48, .offersZeroX = true, .offersTare = true},
    {.code = 50},
    {.code = 51, .blankDropped1 = true},
    {.code = 52, .singleCurve = true, .preparation = RunPreparation::CountingGauge, .secondOverX = true,
     .threeCurves = true},
    {.code = 53, .preparation = RunPreparation::CountingGauge},
    {.code = 54, .offersZeroX = true, .offersTare = true},
    {.code = 55, .second = SecondValue::Shown, .offersZeroX = true, .offersTare = true, .commaSplits = true},
    {.code = 56, .offersZeroX = true, .offersTare = true},
    {.code = 57}, {.code = 58},
    {.code = 59, .offersZeroX = true, .offersTare = true},
    {.code = 60}, {.code = 61}, {.code = 62}, {.code = 63}, {.code = 65},
    {.code = 66, .blankDropped1 = true, .blankDropped2 = true},
    {.code = 67}, {.code = 68},
    {.code = 69, .second = SecondValue::Shown, .commaSplits = true},
    {.code = 71, .commaSplits = true},
    {.code = 72},
    {.code = 73, .blankDropped1 = true, .blankDropped2 = true},
    {.code = 74, .second = SecondValue::Shown, .letterASplits1 = true},
    {.code = 75, .blankDropped1 = true}, {.code = 76, .blankDropped1 = true},
    {.code = 77, .family = DeviceFamily::Amplifier, .calibrated = true, .channelBDecimals = 2},
    {.code = 78, .offersTare = true, .preparation = RunPreparation::TareFirst, .blankDropped1 = true},
    {.code = 79}, {.code = 80}, {.code = 81}, {.code = 82},
    {.code = 83, .second = SecondValue::Shown},
    {.code = 84, .blankDropped1 = true},
    {.code = 85, .blankDropped1 = true, .commaDropped1 = true},
    {.code = 800}, {.code = 900}, {.code = 1100}, {.code = 1300}, {.code = 1600},
    {.code = 1700}, {.code = 1900}, {.code = 2100}, {.code = 2200}, {.code = 2700}, {.code = 3200},
    {.code = 3800}, {.code = 5000}, {.code = 5100}, {.code = 5600}, {.code = 5700},
    {.code = 6500},  // a start row of channel 2 outside the delivered list
    {.code = 6900, .family = DeviceFamily::RotaryDrive, .second = SecondValue::Degrees},
    {.code = 6911}, {.code = 8000},
    {.code = 65000}, {.code = 69000},  // start rows outside the delivered list
};

// The order is checked when compiling, so a row inserted out of place stops the build instead of
// making lower_bound miss it at run time.
static_assert(std::ranges::is_sorted(kRows, {}, &DeviceFacts::code), "rows are looked up by binary search");

// What of() returns for a code without a row. Its code is 0 and its family Instrument, so its code
// does not tell which code was asked for. Its table lookups below go by code 0.
constexpr DeviceFacts kPlainInstrument{};

} // namespace

const DeviceFacts &DeviceFacts::of(int code)
{
    // lower_bound finds the first row whose code is not below `code`, and only an exact match
    // counts. Code 2 lands on row 3, which differs, so the plain instrument is returned. Code
    // 70000 lands past the end.
    const auto *found = std::ranges::lower_bound(kRows, code, {}, &DeviceFacts::code);
    // Both candidates have static storage, so the returned reference stays valid for the whole
    // program.
    return found != std::end(kRows) && found->code == code ? *found : kPlainInstrument;
}

const ReadingRow *DeviceFacts::reading(int channel) const
{
    // Every channel-table lookup goes by this row's own code, so the tables alone decide which
    // channels and codes have a row; a null pointer means none.
    return readingrows::find(channel, code);
}

const SetupRow *DeviceFacts::setup(int channel) const
{
    return setuprows::findSetup(channel, code);
}

const StartRow *DeviceFacts::start(int channel) const
{
    return setuprows::findStart(channel, code);
}

const CommandRow *DeviceFacts::stop() const
{
    // Stop commands take no channel: one row per code, sent on channel 1.
    return commandrows::findStop(code);
}

const CommandRow *DeviceFacts::tare(int channel) const
{
    // Unlike the stop, the tare is looked up separately for channel 1 and channel 2.
    return commandrows::findTare(channel, code);
}

std::span<const DeviceFacts> DeviceFacts::all()
{
    // The span views the static array itself, in the ascending code order that the static_assert
    // above enforces.
    return kRows;
}
