// Conversions between the caller's units and the amplifier's register codes: frequency
// dividers, threshold and noise-cut levels, the sampling-rate word, the display norm and
// the baud-rate tables. Pure functions; a refused value gives nullopt.
#pragma once

#include <cstdint>
#include <optional>

namespace qjhpx {

// 10^exponent by repeated multiplication (the library does without libm).
double powerOfTen(int exponent);

// Sampling frequency of a control-word divider (19531.25 / divider); nullopt for 0.
std::optional<double> controlFrequency(uint32_t divider);
// Frequency of the frequency counter (command 22): 5000000 / (16777216 - answer).
std::optional<double> counterFrequency(uint32_t answer);
// Divider for `hz` within 1..65535 (extended range) or 19..2000.
std::optional<uint32_t> frequencyDivider(double hz, bool extendedRange);

// Threshold word (first level in bits 16-31, second in 0-15) of two values, or nullopt
// when a level is out of range or the second is not below the first.
std::optional<uint32_t> thresholdWord(double first, double second, bool bipolar);
// The value of a 16-bit threshold level.
double thresholdValue(uint32_t level, bool bipolar);
// 24-bit noise-cut level of `value`, clamped at the ends of the input range.
std::optional<uint32_t> noiseCutLevel(double value, bool bipolar);
// The value of a 24-bit noise-cut level.
double noiseCutValue(uint32_t level, bool bipolar);

// The sampling-rate word (command 139) decoded.
struct SamplingRate {
    double frequencyHz = 0;
    int32_t factor = 0;    // -1 for a power-of-two code of 31 or more
    int flags = 0;         // bit 0 linear factor protocol, bit 1 linear frequency protocol
};
SamplingRate decodeSamplingRate(uint32_t word);
// The word for `frequencyHz` and `factor` under the protocols of `flags` (0..3).
std::optional<uint32_t> encodeSamplingRate(double frequencyHz, int32_t factor, int flags);

// Display norm parts.
struct NormParts {
    int exponent = 0;      // 1..6
    uint32_t mantissa = 0; // round(m x 5250020)
};
// Parts the device stores for `norm`; nullopt below 0.01 or outside the exponent range.
std::optional<NormParts> normParts(double norm);
// 10^(exponent - 1) x mantissa / 5250020.
double normOf(int exponent, uint32_t mantissa);

// Calibration factor register (command 23): round(16777215 / factor).
std::optional<uint32_t> calibrationCode(double factor);

// Device baud code of `rate`, and the rate of a code; nullopt when not in the table.
std::optional<int> baudCode(int64_t rate);
std::optional<int32_t> baudRate(int64_t code);
// The same for the CAN baud table (code 0 has no rate).
std::optional<int> canBaudCode(int64_t rate);
std::optional<int32_t> canBaudRate(int64_t code);

} // namespace qjhpx
