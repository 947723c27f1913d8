// Register conversions. Doubles are compared before any integer conversion, and every
// comparison is written so that NaN is refused.
#include "conversions.h"

#include "checks.h"

#include <array>
#include <bit>
#include <cmath>

namespace qjhpx {
namespace {

constexpr double kControlClock = 19531.25;
constexpr double kCounterClock = 5000000.0;
// level maps this magnitude onto the full level range, and levelValue maps it back.
constexpr double kFullScale = 1.05;
constexpr double kNormUnit = 5250020.0;

// The array index is the device baud code, so 115200 has code 5.
constexpr std::array<int32_t, 9> kBaudRates = {4800, 9600, 19200, 38400, 57600,
                                               115200, 250000, 625000, 1250000};
// The -1 marks CAN code 0 as having no rate: rateOf refuses it, and codeOf never matches it
// because rates below 1 are refused first.
constexpr std::array<int32_t, 9> kCanBaudRates = {-1, 50000, 62500, 83333, 100000,
                                                  125000, 250000, 500000, 1000000};

// A level of `bits` bits for `value`: offset by half the range when bipolar; levels just
// beyond the ends of the input range are pulled in.
std::optional<int64_t> level(double value, bool bipolar, int bits)
{
    // Bipolar levels are centred on `half`. At 16 bits, 0.0 rounds to 0 and is offset to 32768,
    // while -1.05 gives -32768 + 32768 = 0.
    const double half = double(int64_t(1) << (bits - 1));
    const double full = double(int64_t(1) << bits);
    const std::optional<int64_t> rounded =
        roundHalfAway(bipolar ? value / (kFullScale / half) : value / (kFullScale / full));
    if (!rounded)
        return std::nullopt;
    const int64_t top = (int64_t(1) << bits) - 1;
    int64_t result = *rounded + (bipolar ? int64_t(half) : 0);
    const double bottom = bipolar ? -kFullScale : 0.0;
    // Clamping applies only while the input is still inside [bottom, 1.05]. For example, unipolar
    // 1.05 at 16 bits rounds to 65536 and becomes 65535, but 1.06 also lands above top and is
    // refused. NaN fails both comparisons, so it is never clamped.
    if (result > top && value <= kFullScale)
        result = top;
    else if (result < 0 && value >= bottom)
        result = 0;
    if (result < 0 || result > top)
        return std::nullopt;
    return result;
}

// This is the inverse of level, without clamping. In bipolar 16-bit mode, level 0 gives -1.05 and
// level 32768 gives 0.
double levelValue(uint32_t level, bool bipolar, int bits)
{
    const double half = double(int64_t(1) << (bits - 1));
    const double full = double(int64_t(1) << bits);
    return bipolar ? (double(level) - half) * kFullScale / half : double(level) * kFullScale / full;
}

// A linear search in which the position is the code. A rate below 1 is refused before the search.
template<size_t N>
std::optional<int> codeOf(const std::array<int32_t, N> &rates, int64_t rate)
{
    if (rate < 1)
        return std::nullopt;
    for (size_t code = 0; code < N; ++code) {
        if (rates[code] == rate)
            return int(code);
    }
    return std::nullopt;
}

// Refuses codes outside the array and entries holding -1.
template<size_t N>
std::optional<int32_t> rateOf(const std::array<int32_t, N> &rates, int64_t code)
{
    if (code < 0 || code >= int64_t(N) || rates[size_t(code)] < 0)
        return std::nullopt;
    return rates[size_t(code)];
}

} // namespace

// Only one of the two loops runs. A positive exponent multiplies, a negative one divides: -2 gives
// 1 / 10 / 10.
double powerOfTen(int exponent)
{
    double value = 1.0;
    for (int i = 0; i < exponent; ++i)
        value *= 10.0;
    for (int i = 0; i > exponent; --i)
        value /= 10.0;
    return value;
}

std::optional<double> controlFrequency(uint32_t divider)
{
    if (divider == 0)
        return std::nullopt;
    return kControlClock / double(divider);
}

// The subtraction is done in 64 bits, so answers above 2^24 give a negative divider instead of
// wrapping. An answer of 16777216 gives 0 and is refused. An answer of 11777216 gives a divider of
// 5000000, which is 1 Hz.
std::optional<double> counterFrequency(uint32_t answer)
{
    const int64_t divider = int64_t(16777216) - int64_t(answer);
    if (divider == 0)
        return std::nullopt;
    return kCounterClock / double(divider);
}

std::optional<uint32_t> frequencyDivider(double hz, bool extendedRange)
{
    const int64_t lowest = extendedRange ? 1 : 19;
    const int64_t highest = extendedRange ? 65535 : 2000;
    // At or below this frequency the divider would round above `highest`. The negated comparison
    // also refuses NaN, zero and negative values. In normal range, 1000 Hz gives 19.53, which
    // rounds to 20 and is accepted. 2000 Hz gives 9.77, which rounds to 10 and is refused because
    // it is below 19.
    if (!(hz > kControlClock / (double(highest) + 0.5)) || !std::isfinite(hz))
        return std::nullopt;
    const std::optional<int64_t> divider = roundHalfAway(kControlClock / hz);
    if (!divider || *divider < lowest || *divider > highest)
        return std::nullopt;
    return uint32_t(*divider);
}

std::optional<uint32_t> thresholdWord(double first, double second, bool bipolar)
{
    const std::optional<int64_t> a = level(first, bipolar, 16);
    const std::optional<int64_t> b = level(second, bipolar, 16);
    // The second level must be strictly below the first. In bipolar mode, first 0.0 (32768) and
    // second -1.05 (0) give the word 0x80000000.
    if (!a || !b || !(*b < *a))
        return std::nullopt;
    return uint32_t(*a) << 16 | uint32_t(*b);
}

double thresholdValue(uint32_t level, bool bipolar)
{
    // Only the low 16 bits are decoded, so passing a whole threshold word yields the second level.
    return levelValue(level & 0xFFFF, bipolar, 16);
}

std::optional<uint32_t> noiseCutLevel(double value, bool bipolar)
{
    const std::optional<int64_t> result = level(value, bipolar, 24);
    if (!result)
        return std::nullopt;
    return uint32_t(*result);
}

double noiseCutValue(uint32_t level, bool bipolar)
{
    return levelValue(level & 0xFFFFFF, bipolar, 24);
}

SamplingRate decodeSamplingRate(uint32_t word)
{
    SamplingRate rate;
    // Word layout: flags in bits 22-23, the factor code in bits 16-21 and the frequency code in
    // bits 0-15.
    rate.flags = int(word >> 22 & 3);
    const uint32_t factorCode = word >> 16 & 0x3F;
    if (rate.flags & 1)
        rate.factor = int32_t(factorCode);
    else
        rate.factor = factorCode <= 30 ? int32_t(1) << factorCode : -1;
    const uint32_t frequencyCode = word & 0xFFFF;
    // The word 0x00030000 has flags 0, factor 2^3 = 8 and frequency code 0, which gives 5000000 /
    // 65536 ≈ 76.29 Hz.
    rate.frequencyHz = (rate.flags & 2) ? double(frequencyCode) / 2.0
                                        : kCounterClock / double(65536 - frequencyCode);
    return rate;
}

std::optional<uint32_t> encodeSamplingRate(double frequencyHz, int32_t factor, int flags)
{
    int64_t frequencyCode = 0;
    if (flags & 2) {
        if (!(frequencyHz >= 0 && frequencyHz <= 65535))
            return std::nullopt;
        // A failed rounding becomes 0 and is refused by the next check. Linear 0.25 Hz doubles to
        // 0.5 and rounds to code 1, while 0.2 Hz rounds to 0 and is refused.
        frequencyCode = roundHalfAway(frequencyHz * 2).value_or(0);
        if (frequencyCode < 1 || frequencyCode > 65535)
            return std::nullopt;
    } else {
        if (!(frequencyHz > kCounterClock / 65536.5) || !std::isfinite(frequencyHz))
            return std::nullopt;
        const std::optional<int64_t> divider = roundHalfAway(kCounterClock / frequencyHz);
        if (!divider)
            return std::nullopt;
        // 10000 Hz gives a divider of 500, so the code is 65036. The limit 65040 means dividers
        // below 496, that is, about 10080 Hz, are refused.
        frequencyCode = 65536 - *divider;
        if (frequencyCode < 0 || frequencyCode > 65040)
            return std::nullopt;
    }
    if (factor < 1)
        return std::nullopt;
    uint32_t factorCode = 0;
    if (flags & 1) {
        if (factor > 63)
            return std::nullopt;
        factorCode = uint32_t(factor);
    } else {
        // Without linear-factor mode the factor must be a power of two, and its code is the base-2
        // exponent (8 gives 3). Since factor is a positive int32, the exponent is at most 30 and
        // fits in six bits.
        if (!std::has_single_bit(uint32_t(factor)))
            return std::nullopt;
        factorCode = uint32_t(std::countr_zero(uint32_t(factor)));
    }
    // Only the low two bits of `flags` are kept.
    return uint32_t(flags & 3) << 22 | factorCode << 16 | uint32_t(frequencyCode);
}

std::optional<NormParts> normParts(double norm)
{
    // The first check refuses NaN, zero and negative values before the exponent searches run.
    if (!(norm >= 0.01) || !std::isfinite(norm))
        return std::nullopt;
    // e = floor(log10(norm)) by comparison: norm lies in [10^e, 10^(e+1)).
    int exponent = 0;
    while (norm >= powerOfTen(exponent + 1))
        ++exponent;
    while (norm < powerOfTen(exponent))
        --exponent;
    double mantissa = norm / powerOfTen(exponent);
    // From [1, 10) the mantissa ends in [8333/52500, 8333/5250). For example, norm 2.0 has e = 0
    // and mantissa 2.0, which is at or above 1.587, so the mantissa becomes 0.2 and e becomes 1.
    // The stored exponent is then 2 and the code is round(0.2 × 5250020) = 1050004.
    if (mantissa >= 8333.0 / 5250.0) {
        mantissa /= 10;
        ++exponent;
    }
    ++exponent;
    // Norm 0.01 gives e = -2, which ends as -1 and is refused.
    if (exponent < 1 || exponent > 6)
        return std::nullopt;
    const std::optional<int64_t> code = roundHalfAway(mantissa * kNormUnit);
    if (!code)
        return std::nullopt;
    return NormParts{.exponent = exponent, .mantissa = uint32_t(*code)};
}

double normOf(int exponent, uint32_t mantissa)
{
    // This inverts normParts: normOf(2, 1050004) = 10 × 1050004 / 5250020 = 2.0, and exponent 1
    // with mantissa 5250020 gives 1.0.
    return powerOfTen(exponent - 1) * double(mantissa) / kNormUnit;
}

std::optional<uint32_t> calibrationCode(double factor)
{
    constexpr double kMaxCode = 16777215.0;
    // The lower bound refuses factors whose code would round above 16777215, along with NaN and
    // non-positive values. A factor of 2 gives 8388607.5, which rounds to 8388608.
    if (!(factor > kMaxCode / 16777215.5) || !std::isfinite(factor))
        return std::nullopt;
    const std::optional<int64_t> code = roundHalfAway(kMaxCode / factor);
    if (!code)
        return std::nullopt;
    return uint32_t(*code > 16777215 ? 16777215 : *code);
}

std::optional<int> baudCode(int64_t rate)
{
    return codeOf(kBaudRates, rate);
}

std::optional<int32_t> baudRate(int64_t code)
{
    return rateOf(kBaudRates, code);
}

// canBaudCode(500000) gives 7, and canBaudRate(0) gives nullopt.
std::optional<int> canBaudCode(int64_t rate)
{
    return codeOf(kCanBaudRates, rate);
}

std::optional<int32_t> canBaudRate(int64_t code)
{
    return rateOf(kCanBaudRates, code);
}

} // namespace qjhpx
