// The device rows, sorted by code so that a lookup is a binary search.
#include "devicefacts.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr DeviceFacts kRows[] = {
    {.code = 0, .family = DeviceFamily::None},
    {.code = 1}, {.code = 3}, {.code = 4}, {.code = 5}, {.code = 6}, {.code = 7}, {.code = 8}, {.code = 9},
    {.code = 10}, {.code = 11}, {.code = 13}, {.code = 16}, {.code = 17}, {.code = 18}, {.code = 19},
    {.code = 20},
    {.code = 21, .family = DeviceFamily::RotaryDrive, .second = SecondValue::Degrees, .speedFromAngle = true,
     .offersZeroX = true, .offersTare = true},
    {.code = 22, .offersZeroX = true, .offersTare = true},
    {.code = 23}, {.code = 24}, {.code = 25}, {.code = 27}, {.code = 28}, {.code = 29}, {.code = 30},
    {.code = 31},
    {.code = 32, .offersZeroX = true, .offersTare = true},
    {.code = 33}, {.code = 34},
    {.code = 35, .second = SecondValue::Shown},
    {.code = 36, .second = SecondValue::Shown, .offersZeroX = true},
    {.code = 37, .family = DeviceFamily::Amplifier, .calibrated = true, .offersTare = true,
     .singleCurve = true},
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
    {.code = 50}, {.code = 51},
    {.code = 52, .singleCurve = true},
    {.code = 53},
    {.code = 54, .offersZeroX = true, .offersTare = true},
    {.code = 55, .second = SecondValue::Shown, .offersZeroX = true, .offersTare = true},
    {.code = 56, .offersZeroX = true, .offersTare = true},
    {.code = 57}, {.code = 58},
    {.code = 59, .offersZeroX = true, .offersTare = true},
    {.code = 60}, {.code = 61}, {.code = 62}, {.code = 63}, {.code = 65}, {.code = 66}, {.code = 67},
    {.code = 68},
    {.code = 69, .second = SecondValue::Shown},
    {.code = 71}, {.code = 72}, {.code = 73},
    {.code = 74, .second = SecondValue::Shown},
    {.code = 75}, {.code = 76},
    {.code = 77, .family = DeviceFamily::Amplifier, .calibrated = true, .channelBDecimals = 2},
    {.code = 78, .offersTare = true},
    {.code = 79}, {.code = 80}, {.code = 81}, {.code = 82},
    {.code = 83, .second = SecondValue::Shown},
    {.code = 84}, {.code = 85}, {.code = 800}, {.code = 900}, {.code = 1100}, {.code = 1300}, {.code = 1600},
    {.code = 1700}, {.code = 1900}, {.code = 2100}, {.code = 2200}, {.code = 2700}, {.code = 3200},
    {.code = 3800}, {.code = 5000}, {.code = 5100}, {.code = 5600}, {.code = 5700},
    {.code = 6900, .family = DeviceFamily::RotaryDrive, .second = SecondValue::Degrees},
    {.code = 6911}, {.code = 8000},
};

static_assert(std::ranges::is_sorted(kRows, {}, &DeviceFacts::code), "rows are looked up by binary search");

constexpr DeviceFacts kPlainInstrument{};

} // namespace

const DeviceFacts &DeviceFacts::of(int code)
{
    const auto *found = std::ranges::lower_bound(kRows, code, {}, &DeviceFacts::code);
    return found != std::end(kRows) && found->code == code ? *found : kPlainInstrument;
}

std::span<const DeviceFacts> DeviceFacts::all()
{
    return kRows;
}
