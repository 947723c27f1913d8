// Exported C functions of the measurement settings that go beyond one register pattern:
// polarity and channel, frequency, calibration factor, thresholds, sampling rate, special
// mode with the sleep bit kept in the library, noise cut and analog filter.
#include "qjhpx.h"

#include "checks.h"
#include "commandpatterns.h"
#include "conversions.h"
#include "devicetable.h"
#include "devicewords.h"

using qjhpx::Answer;
using qjhpx::CommandPatterns;
using qjhpx::DeviceConnection;
using qjhpx::DeviceGuard;
using qjhpx::lockCommand;

namespace {

constexpr int kTimeoutMs = DeviceConnection::kStandardTimeoutMs;

std::optional<uint32_t> queryWord(DeviceConnection &connection, int code)
{
    const std::optional<Answer> answer = connection.query(code, std::nullopt, kTimeoutMs);
    if (!answer)
        return std::nullopt;
    return answer->value;
}

// Reads the sampling-rate word and keeps its protocol flags in the connection.
std::optional<qjhpx::SamplingRate> readSamplingRate(DeviceConnection &connection)
{
    // Code 139 is asked fresh on every call, and storing the decoded protocol flags here is what
    // lets samplingFlag and HPXwriteSamplingRate skip this read later.
    const std::optional<uint32_t> word = queryWord(connection, 139);
    if (!word)
        return std::nullopt;
    const qjhpx::SamplingRate rate = qjhpx::decodeSamplingRate(*word);
    connection.samplingFlags = rate.flags;
    return rate;
}

// Bit `bit` of the sampling protocol flags, read from the device when not yet known.
int32_t samplingFlag(int32_t port, int bit)
{
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    DeviceConnection &connection = guard.connection();
    // A negative samplingFlags means the flags are not known yet, so the first call reads the rate
    // once. For example, stored flags 2 give 1 for bit 1 and 0 for bit 0; a failed lock or read
    // returns -1.
    if (connection.samplingFlags < 0 && !readSamplingRate(connection))
        return -1;
    return (connection.samplingFlags >> bit) & 1;
}

int32_t setThresholds(int32_t port, int code, double first, double second)
{
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    // Both thresholds are packed into one word whose encoding depends on the connection's bipolar
    // setting. A pair the encoder refuses returns -1 without sending anything.
    const std::optional<uint32_t> word = qjhpx::thresholdWord(first, second, guard.connection().bipolar);
    if (!word)
        return -1;
    return guard.connection().sendCommand(code, *word) ? 0 : -1;
}

int32_t getThresholds(int32_t port, int code, double *first, double *second)
{
    if (!first || !second)
        return -1;
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    const std::optional<uint32_t> word = queryWord(guard.connection(), code);
    if (!word)
        return -1;
    // The high 16 bits decode to the first threshold and the low 16 to the second, with the same
    // polarity; for example, word 0x00120034 gives first from 0x0012 and second from 0x0034.
    const bool bipolar = guard.connection().bipolar;
    *first = qjhpx::thresholdValue(*word >> 16, bipolar);
    *second = qjhpx::thresholdValue(*word & 0xFFFF, bipolar);
    return 0;
}

} // namespace

extern "C" {

int32_t HPXisBipol(int32_t port)
{
    const int32_t control = HPXgetControl(port);
    if (control < 0)
        return -1;
    // The control word's unipolar bit is inverted: set gives 0 and clear gives 1, and a negative
    // control value comes back as -1.
    return (uint32_t(control) & qjhpx::kControlUnipolar) ? 0 : 1;
}

int32_t HPXgetChannel(int32_t port)
{
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    // Devices of model 3 and above answer register 65 directly; older ones carry the channel only
    // as one control bit, read as 0 or 1.
    if (guard.connection().model >= 3)
        return int32_t(CommandPatterns::registerRead(port, 65));
    const int32_t control = HPXgetControl(port);
    if (control < 0)
        return -1;
    return (uint32_t(control) & qjhpx::kControlChannel) ? 1 : 0;
}

double HPXgetFreq(int32_t port)
{
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1.0;
    DeviceConnection &connection = guard.connection();
    std::optional<double> hz;
    // Counter word 22 is used when the model is 3 or more or the Extension3 option is set;
    // otherwise the frequency comes from the control word's divider bits. Either one failing
    // leaves hz empty and gives -1.0.
    if (connection.model >= 3 || (connection.options & qjhpx::kOptionExtension3)) {
        if (const std::optional<uint32_t> counter = queryWord(connection, 22))
            hz = qjhpx::counterFrequency(*counter);
    } else {
        const int32_t control = HPXgetControl(port);
        if (control >= 0)
            hz = qjhpx::controlFrequency(uint32_t(control) & qjhpx::kControlDivider);
    }
    return hz.value_or(-1.0);
}

int32_t HPXsetFreq(int32_t port, double hz)
{
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    DeviceConnection &connection = guard.connection();
    // The divider encoding depends on the same Extension3 option that HPXgetFreq tests; a
    // frequency the encoder refuses returns -1 before command 18 is sent.
    const std::optional<uint32_t> divider = qjhpx::frequencyDivider(hz, connection.options & qjhpx::kOptionExtension3);
    if (!divider)
        return -1;
    return connection.sendCommand(18, *divider) ? 0 : -1;
}

int32_t QJsetCal(int32_t port, double factor)
{
    const std::optional<uint32_t> code = qjhpx::calibrationCode(factor);
    if (!code)
        return -1;
    return CommandPatterns::registerWrite(port, 23, *code);
}

double QJgetCal(int32_t port)
{
    const int64_t answer = CommandPatterns::registerRead(port, 24);
    // Zero and negative answers, registerRead's errors included, all give -1.0, which also keeps
    // the division below from dividing by zero.
    if (answer <= 0)
        return -1.0;
    // An answer of 16777215 gives 1.0 and one of 8388608 gives about 2.0.
    return 16777215.0 / double(answer);
}

int32_t HPXsetThreshold(int32_t port, double first, double second)
{
    // Codes 32 and 33 carry the first threshold pair; the second pair below uses 67 and 68 with
    // the same encoding.
    return setThresholds(port, 32, first, second);
}

int32_t HPXgetThreshold(int32_t port, double *first, double *second)
{
    return getThresholds(port, 33, first, second);
}

int32_t HPXsetSecondThreshold(int32_t port, double first, double second)
{
    return setThresholds(port, 67, first, second);
}

int32_t HPXgetSecondThreshold(int32_t port, double *first, double *second)
{
    return getThresholds(port, 68, first, second);
}

int32_t HPXreadSamplingRate(int32_t port, double *frequency, int32_t *factor)
{
    if (!frequency || !factor)
        return -1;
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    const std::optional<qjhpx::SamplingRate> rate = readSamplingRate(guard.connection());
    if (!rate)
        return -1;
    *frequency = rate->frequencyHz;
    *factor = rate->factor;
    return 0;
}

int32_t HPXwriteSamplingRate(int32_t port, double frequency, int32_t factor)
{
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    DeviceConnection &connection = guard.connection();
    // The encoding needs the protocol flags, so while they are unknown the rate is read first; a
    // failed read stops before command 138 is sent.
    if (connection.samplingFlags < 0 && !readSamplingRate(connection))
        return -1;
    const std::optional<uint32_t> word = qjhpx::encodeSamplingRate(frequency, factor, connection.samplingFlags);
    if (!word)
        return -1;
    return connection.sendCommand(138, *word) ? 0 : -1;
}

double HPXreadSamplingFrequency(int32_t port)
{
    double frequency = 0;
    int32_t factor = 0;
    const int32_t result = HPXreadSamplingRate(port, &frequency, &factor);
    return result < 0 ? double(result) : frequency;
}

int32_t HPXreadSamplingFactor(int32_t port)
{
    double frequency = 0;
    int32_t factor = 0;
    const int32_t result = HPXreadSamplingRate(port, &frequency, &factor);
    return result < 0 ? result : factor;
}

int32_t HPXisSamplingFrequencyProtocolLinear(int32_t port)
{
    // The frequency protocol is flag bit 1 and the factor protocol bit 0; each call returns 0 or
    // 1, or -1 on failure.
    return samplingFlag(port, 1);
}

int32_t HPXisSamplingFactorProtocolLinear(int32_t port)
{
    return samplingFlag(port, 0);
}

int32_t HPXgetSpecialMode(int32_t port)
{
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    const std::optional<uint32_t> word = queryWord(guard.connection(), 137);
    if (!word)
        return -1;
    // The device's own sleep bit is replaced by the library's sleepFlag, so a device reporting the
    // bit set while sleepFlag is 0 reads as cleared, and the reverse.
    const uint32_t sleepBit = guard.connection().sleepFlag > 0 ? qjhpx::kSpecialSleepBit : 0;
    return int32_t((*word & ~qjhpx::kSpecialSleepBit) | sleepBit);
}

int32_t HPXsetSpecialMode(int32_t port, int32_t word)
{
    // The word is checked against command 136 before locking, so a refused word touches neither
    // the device nor sleepFlag.
    if (!qjhpx::fitsParamBytes(word, 136))
        return -1;
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    DeviceConnection &connection = guard.connection();
    // The sleep bit is stored only when the device has the SleepMode option, but a word of 0
    // always clears it. Either way, the bit is stripped before command 136 is sent.
    if ((connection.options & qjhpx::kOptionSleepMode) || word == 0)
        connection.sleepFlag = (uint32_t(word) & qjhpx::kSpecialSleepBit) ? 1 : 0;
    return connection.sendCommand(136, uint32_t(word) & ~qjhpx::kSpecialSleepBit) ? 0 : -1;
}

int32_t HPXsetSpecialModeSleep(int32_t port, int32_t flag)
{
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    DeviceConnection &connection = guard.connection();
    const int normalised = flag != 0 ? 1 : 0;
    // Only library state changes here and nothing is sent; turning sleep on without the SleepMode
    // option is ignored but still returns 0.
    if ((connection.options & qjhpx::kOptionSleepMode) || normalised == 0)
        connection.sleepFlag = normalised;
    return 0;
}

int32_t HPXgetSpecialModeSleep(int32_t port)
{
    const DeviceGuard guard = lockCommand(port);
    return guard ? guard.connection().sleepFlag.load() : -1;
}

int32_t HPXsetNoiseCutThreshold(int32_t port, double value)
{
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    const std::optional<uint32_t> level = qjhpx::noiseCutLevel(value, guard.connection().bipolar);
    if (!level)
        return -1;
    return guard.connection().sendCommand(148, *level) ? 0 : -1;
}

double HPXgetNoiseCutThreshold(int32_t port)
{
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1.0;
    const std::optional<uint32_t> level = queryWord(guard.connection(), 149);
    if (!level)
        return -1.0;
    return qjhpx::noiseCutValue(*level, guard.connection().bipolar);
}

int32_t HPXsetAnalogFilter(int32_t port, double hz)
{
    // Locked before the checks; the guard releases the lock on every way out.
    const DeviceGuard guard = lockCommand(port);
    if (!guard || !(hz >= 0 && hz <= 65535))
        return -1;
    // The check above also refuses NaN, since every comparison with it is false. The code is twice
    // the frequency rounded half away from zero: 100.25 Hz gives 201, while 0.2 Hz gives 0 and
    // 40000 Hz gives 80000, and both of those are refused.
    const std::optional<int64_t> code = qjhpx::roundHalfAway(hz * 2);
    if (!code || *code < 1 || *code > 65535)
        return -1;
    return guard.connection().sendCommand(144, uint32_t(*code)) ? 0 : -1;
}

} // extern "C"
