// Conversion table of the setting exports: frequency dividers, threshold and noise-cut
// levels, the sampling-rate word, the display norm parts, the calibration code and the
// baud tables, at their boundaries; without a device.
#include "conversions.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

namespace {

using qjhpx::NormParts;

// One table row: the instance name, a callable that runs one conversion and widens its result to
// double, and the expected value, or nullopt when the input must be refused.
struct ConversionCase {
    std::string name;
    std::function<std::optional<double>()> convert;
    std::optional<double> expected; // nullopt: the value is refused
};

class Conversions : public ::testing::TestWithParam<ConversionCase>
{
};

// Presence is compared with ASSERT first, so a mismatch between refused and accepted stops the
// test before *result or *c.expected is dereferenced on an empty optional. Values then compare
// with EXPECT_DOUBLE_EQ, which allows a few units in the last place.
TEST_P(Conversions, GiveTheDeviceCodeOrRefuse)
{
    const ConversionCase &c = GetParam();
    const std::optional<double> result = c.convert();
    ASSERT_EQ(result.has_value(), c.expected.has_value());
    if (result) {
        EXPECT_DOUBLE_EQ(*result, *c.expected);
    }
}

// Lifts a conversion returning optional<T> into the table's common optional<double>, so integer
// codes of different widths share one table. An empty result stays empty.
template<typename T>
std::function<std::optional<double>()> of(std::function<std::optional<T>()> f)
{
    return [f] {
        const std::optional<T> value = f();
        return value ? std::optional<double>(double(*value)) : std::nullopt;
    };
}

// Each helper captures its arguments by value, so the conversion runs only when the test calls
// convert(), not while the table is built.
std::function<std::optional<double>()> divider(double hz, bool extended)
{
    return of<uint32_t>([=] { return qjhpx::frequencyDivider(hz, extended); });
}
std::function<std::optional<double>()> threshold(double first, double second, bool bipolar)
{
    return of<uint32_t>([=] { return qjhpx::thresholdWord(first, second, bipolar); });
}
std::function<std::optional<double>()> noiseCut(double value, bool bipolar)
{
    return of<uint32_t>([=] { return qjhpx::noiseCutLevel(value, bipolar); });
}
std::function<std::optional<double>()> sampling(double hz, int32_t factor, int flags)
{
    return of<uint32_t>([=] { return qjhpx::encodeSamplingRate(hz, factor, flags); });
}
// Exponent x 10^8 + mantissa: both parts in one number.
std::function<std::optional<double>()> norm(double value)
{
    // Example: normParts(2.0) gives exponent 2 and mantissa 1050004, packed as 200000000 +
    // 1050004. The packing is unambiguous only while the mantissa stays below 10^8.
    return of<int64_t>([=]() -> std::optional<int64_t> {
        const std::optional<NormParts> parts = qjhpx::normParts(value);
        if (!parts)
            return std::nullopt;
        return int64_t(parts->exponent) * 100000000 + parts->mantissa;
    });
}
std::function<std::optional<double>()> calibration(double factor)
{
    return of<uint32_t>([=] { return qjhpx::calibrationCode(factor); });
}

// NaN and infinity are given to several conversions, and each must refuse them.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The divider rounds to nearest. 19531.25 / 390.6 ≈ 50.003 gives 50. 9.7632 gives just under
// 2000.5, so 2000; 9.7631 gives just over 2000.5, so 2001, which is refused. With the extension, 5
// Hz gives 3906.25, so 3906, and 0.29802 rounds to 65536, which is refused.
const ConversionCase kCases[] = {
    // Frequency divider: 19531.25 / hz within 19..2000, or 1..65535 with Extension3.
    {"divider_390_6", divider(390.6, false), 50},
    {"divider_just_above_the_lowest_frequency", divider(9.7632, false), 2000},
    {"divider_just_below_the_lowest_frequency", divider(9.7631, false), std::nullopt},
    {"divider_18_refused", divider(19531.25 / 18, false), std::nullopt},
    {"divider_19", divider(19531.25 / 19, false), 19},
    {"divider_5Hz_refused", divider(5, false), std::nullopt},
    {"divider_5Hz_extended", divider(5, true), 3906},
    {"divider_lowest_extended", divider(0.29803, true), 65535},
    {"divider_below_lowest_extended", divider(0.29802, true), std::nullopt},
    {"divider_NaN", divider(kNaN, true), std::nullopt},
    {"divider_infinite", divider(kInf, true), std::nullopt},
    // Thresholds: first level in the high half, second below it.
    {"threshold_equal_levels", threshold(0.5, 0.5, true), std::nullopt},
    {"threshold_second_above_first", threshold(0.1, 0.2, true), std::nullopt},
    {"threshold_unipolar_full_range", threshold(1.05, 0, false), double(0xFFFF0000u)},
    {"threshold_bipolar_zero_and_bottom", threshold(0.0, -1.05, true), double(0x80000000u)},
    {"threshold_bipolar_top_clamped", threshold(1.05, 0.0, true), double(0xFFFF8000u)},
    {"threshold_beyond_top_refused", threshold(1.06, 0.0, true), std::nullopt},
    {"threshold_below_unipolar_bottom_refused", threshold(0.5, -0.01, false), std::nullopt},
    {"threshold_NaN", threshold(kNaN, 0.0, true), std::nullopt},
    // Noise cut: 24-bit levels.
    {"noise_cut_bipolar_zero", noiseCut(0.0, true), 0x800000},
    {"noise_cut_bipolar_top_clamped", noiseCut(1.05, true), 0xFFFFFF},
    {"noise_cut_bipolar_bottom", noiseCut(-1.05, true), 0},
    {"noise_cut_unipolar_half", noiseCut(0.525, false), 0x800000},
    {"noise_cut_unipolar_negative_refused", noiseCut(-0.01, false), std::nullopt},
    {"noise_cut_beyond_top_refused", noiseCut(1.06, true), std::nullopt},
    // Sampling-rate word: flags (bit 0 linear factor, bit 1 linear frequency).
    {"sampling_1000Hz_factor_8", sampling(1000, 8, 0), 0x03EC78},
    {"sampling_factor_3_not_a_power_of_two", sampling(1000, 3, 0), std::nullopt},
    {"sampling_factor_0", sampling(1000, 0, 0), std::nullopt},
    {"sampling_fastest", sampling(5000000.0 / 496, 1, 0), 0x00FE10},
    {"sampling_too_fast", sampling(5000000.0 / 495, 1, 0), std::nullopt},
    {"sampling_slowest", sampling(76.2934, 1, 0), 0x000000},
    {"sampling_too_slow", sampling(76.2933, 1, 0), std::nullopt},
    {"sampling_linear_100_5Hz_factor_5", sampling(100.5, 5, 3), 0xC500C9},
    {"sampling_linear_factor_63", sampling(100, 63, 1), double(0x7F0000 | (65536 - 50000))},
    {"sampling_linear_factor_64", sampling(100, 64, 1), std::nullopt},
    {"sampling_linear_frequency_0", sampling(0, 1, 2), std::nullopt},
    {"sampling_linear_frequency_65535_refused", sampling(65535, 1, 2), std::nullopt},
    {"sampling_linear_frequency_32767_5", sampling(32767.5, 1, 2), 0x80FFFF},
    // Display norm: exponent 1..6 and round(m x 5250020).
    {"norm_2", norm(2.0), 200000000.0 + 1050004},
    {"norm_1000", norm(1000), 400000000.0 + 5250020},
    {"norm_0_5", norm(0.5), 100000000.0 + 2625010},
    {"norm_0_1_refused", norm(0.1), std::nullopt},
    {"norm_200000_refused", norm(200000), std::nullopt},
    {"norm_smallest", norm(0.159), 100000000.0 + 834753},
    {"norm_largest", norm(158723), 600000000.0 + 8332989},
    {"norm_just_above_largest", norm(158724), std::nullopt},
    {"norm_below_0_01", norm(0.0099), std::nullopt},
    {"norm_NaN", norm(kNaN), std::nullopt},
    {"norm_infinite", norm(kInf), std::nullopt},
    // Calibration factor: round(16777215 / factor).
    {"calibration_1", calibration(1.0), 16777215},
    {"calibration_2_rounds_half_away", calibration(2.0), 8388608},
    {"calibration_just_above_limit", calibration(0.99999998), 16777215},
    {"calibration_below_limit", calibration(0.99999997), std::nullopt},
    {"calibration_negative", calibration(-1.0), std::nullopt},
    // Baud tables.
    {"baud_115200", of<int>([] { return qjhpx::baudCode(115200); }), 5},
    {"baud_100000", of<int>([] { return qjhpx::baudCode(100000); }), std::nullopt},
    {"baud_code_8", of<int32_t>([] { return qjhpx::baudRate(8); }), 1250000},
    {"baud_code_9", of<int32_t>([] { return qjhpx::baudRate(9); }), std::nullopt},
    {"can_baud_83333", of<int>([] { return qjhpx::canBaudCode(83333); }), 3},
    {"can_baud_minus_1", of<int>([] { return qjhpx::canBaudCode(-1); }), std::nullopt},
    {"can_baud_code_0", of<int32_t>([] { return qjhpx::canBaudRate(0); }), std::nullopt},
    {"can_baud_code_8", of<int32_t>([] { return qjhpx::canBaudRate(8); }), 1000000},
};

INSTANTIATE_TEST_SUITE_P(Table, Conversions, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return info.param.name; });

// One decoding row: a sampling-rate word and the frequency, factor and flags it must decode to.
struct DecodeCase {
    std::string name;
    uint32_t word;
    double frequencyHz;
    int32_t factor;
    int flags;
};

class SamplingWords : public ::testing::TestWithParam<DecodeCase>
{
};

// Frequency is compared within a few units in the last place; factor and flags must match exactly.
TEST_P(SamplingWords, Decode)
{
    const DecodeCase &c = GetParam();
    const qjhpx::SamplingRate rate = qjhpx::decodeSamplingRate(c.word);
    EXPECT_DOUBLE_EQ(rate.frequencyHz, c.frequencyHz);
    EXPECT_EQ(rate.factor, c.factor);
    EXPECT_EQ(rate.flags, c.flags);
}

// The first two rows invert the encoder rows above. Factor code 30 must decode to 2^30 and code 31
// to -1. With flag bit 0, factor 63 is read from the same field linearly.
const DecodeCase kDecodeCases[] = {
    {"power_of_two", 0x03EC78, 1000, 8, 0},
    {"linear_both", 0xC500C9, 100.5, 5, 3},
    {"factor_code_30", 0x1E0000, 5000000.0 / 65536, 1 << 30, 0},
    {"factor_code_31", 0x1F0000, 5000000.0 / 65536, -1, 0},
    {"linear_factor_63", 0x7F0000, 5000000.0 / 65536, 63, 1},
};

INSTANTIATE_TEST_SUITE_P(Words, SamplingWords, ::testing::ValuesIn(kDecodeCases),
                         [](const auto &info) { return info.param.name; });

// The level decoders invert their encoders: bipolar 32768 and 0x800000 give 0.0, and normOf(2,
// 1050004) returns 2.0, matching norm_2.
TEST(LevelValues, DecodeBothPolarities)
{
    EXPECT_DOUBLE_EQ(qjhpx::thresholdValue(32768, true), 0.0);
    EXPECT_DOUBLE_EQ(qjhpx::thresholdValue(0, true), -1.05);
    EXPECT_DOUBLE_EQ(qjhpx::thresholdValue(65535, false), 65535 * 1.05 / 65536);
    EXPECT_DOUBLE_EQ(qjhpx::noiseCutValue(0x800000, true), 0.0);
    EXPECT_DOUBLE_EQ(qjhpx::noiseCutValue(0x800000, false), 0.525);
    EXPECT_DOUBLE_EQ(qjhpx::normOf(2, 1050004), 2.0);
    EXPECT_DOUBLE_EQ(qjhpx::normOf(1, 2625010), 0.5);
}

} // namespace
