// The patterns of the export table on top of CommandPatterns; hooks that need the
// connection run under the command lock around the pattern (the lock is recursive).
#include "tableexports.h"

#include "commandpatterns.h"
#include "commandtable.h"
#include "conversions.h"
#include "devicetable.h"
#include "devicewords.h"
#include "exporttable.h"

namespace qjhpx {
namespace {

// Time limits, in milliseconds, for the resynchronisation and for the value that must follow a
// calibration command.
constexpr int kCalibrationSyncMs = 5000;
constexpr int kCalibrationValueMs = 5000;

const ExportRow *rowAt(int row)
{
    // An index outside the table gives nullptr, and every export then answers -1 without touching
    // the port.
    return row >= 0 && row < kExportTableSize ? &kExportTable[row] : nullptr;
}

bool accepts(const ExportRow &row, int64_t value)
{
    switch (row.check) {
    case Check::Fits: // the parameter bytes are checked by the write pattern
    case Check::LowBytes:
    case Check::Flag:
        return true;
    case Check::Range:
        return value >= row.minimum && value <= row.maximum;
    case Check::AtLeastOne: // and fits, as Fits
        return value >= 1;
    }
    // Reached only for a check value outside the cases above.
    return false;
}

// Only Flag and LowBytes change the value; every other check sends it unchanged.
int64_t sentValue(const ExportRow &row, int64_t value)
{
    if (row.check == Check::Flag)
        return value != 0 ? 1 : 0;
    if (row.check == Check::LowBytes) {
        const int bytes = commandCounts(row.writeCode).paramBytes;
        // Keeps the low paramBytes bytes, e.g. 2 bytes and 0x12345 give 0x12345 & 0xFFFF = 0x2345,
        // and -1 gives 65535; at 4 or more bytes no mask is built, since a shift by 32 on a 32-bit
        // unsigned is undefined.
        return bytes >= 4 ? int64_t(uint32_t(value)) : int64_t(uint32_t(value) & ((1u << (8 * bytes)) - 1));
    }
    return value;
}

int32_t readWithHook(const ExportRow &row, int32_t port)
{
    // The command lock is held across the read and the hook, so the cached connection state is
    // updated from the same word that is returned.
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    const int64_t word = CommandPatterns::registerRead(port, row.readCode, row.index);
    // A negative result is a failed read; the hook is skipped and -1 is returned.
    if (word < 0)
        return -1;
    DeviceConnection &connection = guard.connection();
    if (row.hook == Hook::ControlWord)
        connection.bipolar = (uint32_t(word) & kControlUnipolar) == 0;
    else if (row.hook == Hook::NormExponent)
        connection.storeNormExponent(int(word));
    // The hook sees the whole word, while FieldRead returns only (word >> shift) & mask, e.g.
    // 0x1234 with shift 4 and mask 0xF gives 3.
    if (row.pattern == Pattern::FieldRead)
        return int32_t((word >> row.shift) & row.mask);
    return int32_t(word);
}

int32_t plainWithHook(const ExportRow &row, int32_t port)
{
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    // The bipolar flag changes only after the command returned 0.
    if (CommandPatterns::plainCommand(port, row.writeCode) != 0)
        return -1;
    if (row.hook == Hook::BipolarOn)
        guard.connection().bipolar = true;
    else if (row.hook == Hook::BipolarOff)
        guard.connection().bipolar = false;
    return 0;
}

// Command, resynchronisation, then the next value the device sends: 1 a value came,
// 0 none within 5 s, -1 the command or the resynchronisation failed.
int32_t calibrate(const ExportRow &row, int32_t port)
{
    // Unlike the other helpers, this takes both locks and requires the idle state.
    const DeviceGuard guard = DeviceTable::instance().lock(port, LockKind::Both, RequiredState::Idle);
    if (!guard)
        return -1;
    DeviceConnection &connection = guard.connection();
    if (!connection.sendRawCommand(row.writeCode, nullptr, 0))
        return -1;
    // The pause is lifted on both exits after the resynchronisation; a failed raw command returns
    // before any of them.
    if (connection.syncAndDiscard(kCalibrationSyncMs) < 0) {
        connection.setPause(false);
        return -1;
    }
    // The second argument is true from model 1 on.
    const bool arrived = connection.awaitNextValue(row.writeCode, connection.model >= 1, kCalibrationValueMs);
    connection.setPause(false);
    return arrived ? 1 : 0;
}

int32_t readRate(const ExportRow &row, int32_t port)
{
    const int64_t code = CommandPatterns::registerRead(port, row.readCode, row.index);
    // A negative read result is passed through as it is, while a code missing from the rate table
    // gives -1.
    if (code < 0)
        return int32_t(code);
    const std::optional<int32_t> rate = row.rates == RateTable::Baud ? baudRate(code) : canBaudRate(code);
    return rate.value_or(-1);
}

int32_t writeRate(const ExportRow &row, int32_t port, int32_t rate)
{
    // A rate without a code fails with -1 before the device is contacted.
    const std::optional<int> code = row.rates == RateTable::Baud ? baudCode(rate) : canBaudCode(rate);
    if (!code)
        return -1;
    return CommandPatterns::registerWrite(port, row.writeCode, *code, {}, row.index);
}

} // namespace

int32_t TableExports::run(int row, int32_t port)
{
    const ExportRow *r = rowAt(row);
    if (!r)
        return -1;
    // Read, plain, calibration and rate-read patterns are handled here; any other pattern, write
    // patterns included, gives -1.
    switch (r->pattern) {
    case Pattern::Read:
    case Pattern::FieldRead:
        if (r->hook != Hook::None)
            return readWithHook(*r, port);
        if (r->pattern == Pattern::Read)
            return int32_t(CommandPatterns::registerRead(port, r->readCode, r->index));
        return int32_t(CommandPatterns::fieldRead(port, r->readCode, {.shift = r->shift, .mask = r->mask}, r->index));
    case Pattern::Plain:
        if (r->hook != Hook::None)
            return plainWithHook(*r, port);
        return CommandPatterns::plainCommand(port, r->writeCode);
    case Pattern::Calibration:
        return calibrate(*r, port);
    case Pattern::RateRead:
        return readRate(*r, port);
    default:
        return -1;
    }
}

int32_t TableExports::write(int row, int32_t port, int32_t value)
{
    const ExportRow *r = rowAt(row);
    if (!r)
        return -1;
    switch (r->pattern) {
    case Pattern::Write:
        // A rejected value never reaches the device.
        if (!accepts(*r, value))
            return -1;
        return CommandPatterns::registerWrite(port, r->writeCode, sentValue(*r, value), {}, r->index);
    case Pattern::FieldWrite:
        return CommandPatterns::fieldWrite(port, r->readCode, r->writeCode,
                                           {.shift = r->shift, .mask = r->mask}, value, r->index,
                                           r->hook == Hook::NoSleepBit ? kSpecialSleepBit : 0);
    case Pattern::RateWrite:
        return writeRate(*r, port, value);
    default:
        return -1;
    }
}

double TableExports::readScaled(int row, int32_t port)
{
    const ExportRow *r = rowAt(row);
    // Returns -1.0 for an unknown row or a row whose pattern is not ScaledRead.
    if (!r || r->pattern != Pattern::ScaledRead)
        return -1.0;
    return CommandPatterns::scaledRead(port, {.readCode = r->readCode, .factor = r->factor, .step = r->step});
}

int32_t TableExports::writeScaled(int row, int32_t port, double value)
{
    const ExportRow *r = rowAt(row);
    if (!r || r->pattern != Pattern::ScaledWrite)
        return -1;
    // Only the write carries the row's limit; readScaled passes readCode, factor and step alone.
    return CommandPatterns::scaledWrite(
        port, {.writeCode = r->writeCode, .factor = r->factor, .step = r->step, .limit = r->limit}, value);
}

} // namespace qjhpx
