// The frame parser, value ring, value decoding, argument checks and CTS wait, without a port.
#include "checks.h"
#include "commandtable.h"
#include "ctswait.h"
#include "frameparser.h"
#include "valuedecoder.h"
#include "valuering.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <string>
#include <vector>

using namespace qjhpx;

namespace {

using Bytes = std::vector<uint8_t>;

// Records what the parser hands over; answers a command when one is awaited.
class RecordingSink : public FrameSink
{
public:
    // The command whose answer is awaited. kNoCommand makes offerAnswer decline every frame, so
    // answer frames are then skipped as garbage.
    int pendingCode = kNoCommand;
    // Set only when an answer to code 42 is taken. It stays -1 when no such answer came.
    int model = -1;
    std::vector<ValueEntry> values;
    Bytes answer;
    // Returned by storeValue. PurgeDuringPassDropsTheRest shows that true makes the parser drop
    // the rest of the read.
    bool purgeAfterFirst = false;

    // Declines with an empty offer when nothing is awaited, and also declines a '$' frame unless
    // code 42 is awaited. It reads frame[0] without a size check, so it expects at least one byte.
    // When the frame is shorter than the full answer, it reports how many bytes are missing.
    // Otherwise it copies the answer bytes and clears pendingCode, so a second answer is declined.
    AnswerOffer offerAnswer(std::span<const uint8_t> frame) override
    {
        if (pendingCode == kNoCommand || (frame[0] == '$' && pendingCode != 42))
            return {};
        // The total is the lead byte plus the answer bytes, plus one trailing model byte for '$'.
        // For example, code 42 has three answer bytes (see dollar_answer_sets_model), so a '$'
        // frame needs 1 + 3 + 1 = 5 bytes.
        const size_t total = 1 + size_t(commandCounts(pendingCode).answerBytes) + (frame[0] == '$');
        if (frame.size() < total)
            return {.state = AnswerState::Incomplete, .bytes = total - frame.size()};
        answer.assign(frame.begin() + 1, frame.begin() + 1 + commandCounts(pendingCode).answerBytes);
        // A '$' answer carries the model in its last byte, frame[4] = 3 in the test. A ';' answer
        // to 42 gives model 0.
        if (pendingCode == 42)
            model = frame[0] == '$' ? frame[total - 1] : 0;
        pendingCode = kNoCommand;
        return {.state = AnswerState::Taken, .bytes = total};
    }
    // Records every value in arrival order. The return value tells the parser whether to purge.
    bool storeValue(const ValueEntry &entry) override
    {
        values.push_back(entry);
        return purgeAfterFirst;
    }
    // Counts completed passes. The purge test expects none when a purge cuts the pass short.
    void passEnded() override { ++passes; }
    int passes = 0;
};

// The bytes of the string without a terminating zero.
Bytes text(const std::string &s)
{
    return Bytes(s.begin(), s.end());
}

// Concatenates the parts in order, so several frames can arrive as a single read.
Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Text values carry their float's bits in raw (see floatBits), so this turns them back into
// numbers.
float asFloat(uint32_t raw)
{
    return std::bit_cast<float>(raw);
}

struct ParseCase {
    std::string name;
    std::vector<Bytes> reads; // each element is one read
    int pendingCode = kNoCommand;
    std::vector<ValueEntry> expected;
    Bytes expectedAnswer;
    int expectedModel = -1;
    // Bytes the parser still holds after the last read, waiting for the rest of a frame.
    size_t expectedKept = 0;
};

class FrameParserCases : public ::testing::TestWithParam<ParseCase>
{
};

// Feeds each read in order into a fresh parser and sink. The size is checked with ASSERT first, so
// the indexed loop below stays in range.
TEST_P(FrameParserCases, StoresExactlyTheExpectedFrames)
{
    const ParseCase &c = GetParam();
    RecordingSink sink;
    sink.pendingCode = c.pendingCode;
    FrameParser parser(sink);
    for (const Bytes &read : c.reads)
        parser.feed(read);
    ASSERT_EQ(sink.values.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(sink.values[i].raw, c.expected[i].raw) << "value " << i;
        EXPECT_EQ(sink.values[i].status, c.expected[i].status) << "value " << i;
        EXPECT_EQ(sink.values[i].kind, c.expected[i].kind) << "value " << i;
    }
    EXPECT_EQ(sink.answer, c.expectedAnswer);
    EXPECT_EQ(sink.model, c.expectedModel);
    EXPECT_EQ(parser.keptBytes(), c.expectedKept);
}

uint32_t floatBits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

// Frame forms as the cases show them. 0x2C carries a status byte and three value bytes. 0xA5
// carries two value bytes with status 0. 0x26 carries a status byte and two value bytes, stored as
// kind 0xA5. '+' or '-' starts decimal text ended by a newline, which is stored as float bits with
// the sign of the last sign character. Refused text, garbage and unawaited answers are dropped
// until a later frame parses. Text keeps ten characters. Seventy digits without a newline are
// given up.
const ParseCase kParseCases[] = {
    {.name = "comma24", .reads = {{0x2C, 0x01, 0x45, 0x67, 0x89}},
     .expected = {{.raw = 0x456789, .status = 1, .kind = 0x2C}}},
    {.name = "amp16", .reads = {{0x26, 0xA3, 0x80, 0x00}},
     .expected = {{.raw = 0x8000, .status = 3, .kind = 0xA5}}},
    {.name = "bad_amp_drops_only_the_amp", .reads = {{0x26, 0x43, 0xA5, 0x12, 0x34}},
     .expected = {{.raw = 0x1234, .status = 0, .kind = 0xA5}}},
    {.name = "a5", .reads = {{0xA5, 0xFF, 0xFE}}, .expected = {{.raw = 0xFFFE, .status = 0, .kind = 0xA5}}},
    {.name = "text_plus", .reads = {text("+ 12.5\r\n")},
     .expected = {{.raw = floatBits(12.5f), .status = 0, .kind = '+'}}},
    {.name = "text_minus", .reads = {text("-0.25\n")},
     .expected = {{.raw = floatBits(-0.25f), .status = 0, .kind = '-'}}},
    {.name = "text_invalid_drops_sign_then_bytes", .reads = {join({text("-abc\n"), {0xA5, 0, 7}})},
     .expected = {{.raw = 7, .status = 0, .kind = 0xA5}}},
    {.name = "text_over_ten_chars_keeps_ten", .reads = {text("+12345678901234\n")},
     .expected = {{.raw = floatBits(1234567890.0f), .status = 0, .kind = '+'}}},
    {.name = "text_double_sign_parses_on_at_second", .reads = {text("+-5.0\n")},
     .expected = {{.raw = floatBits(-5.0f), .status = 0, .kind = '-'}}},
    {.name = "text_infinity_refused", .reads = {text("+inf\n")}, .expected = {}},
    {.name = "text_unterminated_waits", .reads = {text("+12.5")}, .expected = {}, .expectedKept = 5},
    {.name = "text_unterminated_bounded",
     .reads = {join({text("+"), Bytes(70, '1'), {0xA5, 0, 9}})},
     .expected = {{.raw = 9, .status = 0, .kind = 0xA5}}},
    {.name = "split_comma_frame", .reads = {{0x2C, 0x01}, {0x45, 0x67, 0x89}},
     .expected = {{.raw = 0x456789, .status = 1, .kind = 0x2C}}},
    {.name = "split_text_frame", .reads = {text("+1"), text("2.5\r"), text("\n")},
     .expected = {{.raw = floatBits(12.5f), .status = 0, .kind = '+'}}},
    {.name = "garbage_before_frame", .reads = {{0x00, 0x7F, 0x13, 0x2C, 0x00, 0x00, 0x00, 0x05}},
     .expected = {{.raw = 5, .status = 0, .kind = 0x2C}}},
    {.name = "answer_while_none_awaited_dropped", .reads = {{';', 0xA5, 0x00, 0x01}},
     .expected = {{.raw = 1, .status = 0, .kind = 0xA5}}},
    {.name = "answer_of_awaited_code", .reads = {{';', 0x12, 0x34, 0xA5, 0, 2}}, .pendingCode = 4,
     .expected = {{.raw = 2, .status = 0, .kind = 0xA5}}, .expectedAnswer = {0x12, 0x34}},
    {.name = "split_answer", .reads = {{';', 0x12}, {0x34}}, .pendingCode = 4,
     .expectedAnswer = {0x12, 0x34}},
    {.name = "semicolon_answer_of_42_sets_model_0", .reads = {{';', 0x00, 0x10, 0x32}},
     .pendingCode = 42, .expectedAnswer = {0x00, 0x10, 0x32}, .expectedModel = 0},
    {.name = "dollar_answer_sets_model", .reads = {{'$', 0x00, 0x00, 0x00, 0x03}}, .pendingCode = 42,
     .expectedAnswer = {0, 0, 0}, .expectedModel = 3},
    {.name = "stray_dollar_dropped", .reads = {{'$', 0xA5, 0x00, 0x04}}, .pendingCode = 4,
     .expected = {{.raw = 4, .status = 0, .kind = 0xA5}}},
};

// gtest requires each name to be unique and to use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Frames, FrameParserCases, ::testing::ValuesIn(kParseCases),
                         [](const auto &info) { return info.param.name; });

// The first 0xA5 frame is stored and storeValue returns true. The second 0xA5 frame and the
// partial 0x2C frame are then discarded, nothing is kept, and passEnded is never called.
TEST(FrameParser, PurgeDuringPassDropsTheRest)
{
    RecordingSink sink;
    sink.purgeAfterFirst = true;
    FrameParser parser(sink);
    parser.feed(Bytes{0xA5, 0, 1, 0xA5, 0, 2, 0x2C, 0});
    EXPECT_EQ(sink.values.size(), 1u);
    EXPECT_EQ(parser.keptBytes(), 0u);
    EXPECT_EQ(sink.passes, 0);
}

// The German locale uses a comma as the decimal separator, so a locale-dependent parse would
// misread "12.5". The locale is restored before the ASSERT, so an early return cannot leave it
// changed. setlocale returns null when the locale is absent.
TEST(FrameParser, TextReadsInTheCLocaleWhateverTheProcessLocale)
{
    const char *german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    RecordingSink sink;
    FrameParser parser(sink);
    parser.feed(text("+12.5\n"));
    std::setlocale(LC_ALL, "C");
    if (!german)
        GTEST_LOG_(INFO) << "de_DE.UTF-8 not installed; checked in the C locale only";
    ASSERT_EQ(sink.values.size(), 1u);
    EXPECT_EQ(asFloat(sink.values[0].raw), 12.5f);
}

// With nothing buffered the parser wants one byte. After 0x2C 0x01 it wants the three value bytes
// still missing from the five-byte frame. Text ending in '\r' has no known length, so it again
// wants one byte.
TEST(FrameParser, WantsTheMissingBytesOfAFrame)
{
    RecordingSink sink;
    FrameParser parser(sink);
    EXPECT_EQ(parser.bytesWanted(), 1u);
    parser.feed(Bytes{0x2C, 0x01});
    EXPECT_EQ(parser.bytesWanted(), 3u);
    parser.feed(Bytes{0x45, 0x67, 0x89});
    parser.feed(text("+1\r"));
    EXPECT_EQ(parser.bytesWanted(), 1u);
}

// Capacity 3 with five pushes overwrites 1 and 2. Pops then come out oldest first: 3, 4, 5.
TEST(ValueRing, KeepsTheNewestWhenFull)
{
    auto ring = ValueRing::create(3);
    for (uint32_t v = 1; v <= 5; ++v)
        ring->push({.raw = v});
    ASSERT_EQ(ring->count(), 3u);
    EXPECT_EQ(ring->pop().raw, 3u);
    EXPECT_EQ(ring->pop().raw, 4u);
    EXPECT_EQ(ring->pop().raw, 5u);
    EXPECT_EQ(ring->count(), 0u);
}

// Zero and negative requests become 1. Large ones stop at 536870911, which is 2^29 − 1.
TEST(ValueRing, CapacityIsClamped)
{
    EXPECT_EQ(ValueRing::clampCapacity(0), 1u);
    EXPECT_EQ(ValueRing::clampCapacity(-5), 1u);
    EXPECT_EQ(ValueRing::clampCapacity(1000000000), 536870911u);
    EXPECT_EQ(ValueRing::clampCapacity(1000), 1000u);
}

struct DecodeCase {
    std::string name;
    ValueEntry entry;
    bool bipolar;
    double norm;
    double expected;
};

class ValueDecoding : public ::testing::TestWithParam<DecodeCase>
{
};

// EXPECT_DOUBLE_EQ allows a difference of four units in the last place.
TEST_P(ValueDecoding, Normalises)
{
    const DecodeCase &c = GetParam();
    EXPECT_DOUBLE_EQ(decodeValue(c.entry, c.bipolar, c.norm), c.expected);
}

// Bipolar 24-bit gives (raw − 0x800000) / 0x800000 × 1.05, so raw 0 gives −1.05 and raw 0xFFFFFF
// gives 1.05 × (1 − 2^−23). Unipolar 16-bit gives raw / 0x10000 × 1.05, so 0xFFFF gives 1.05 × (1
// − 1/65536). Text gives its float divided by norm: 2.5 / 5 = 0.5.
const DecodeCase kDecodeCases[] = {
    {"bipolar24_zero_raw", {.raw = 0, .kind = 0x2C}, true, 1.0, -1.05},
    {"bipolar24_mid", {.raw = 0x800000, .kind = 0x2C}, true, 1.0, 0.0},
    {"bipolar24_top", {.raw = 0xFFFFFF, .kind = 0x2C}, true, 1.0, 1.049999874830246},
    {"unipolar16_top", {.raw = 0xFFFF, .kind = 0xA5}, false, 1.0, 1.0499839782714844},
    {"bipolar16_mid", {.raw = 0x8000, .kind = 0xA5}, true, 1.0, 0.0},
    {"text_divided_by_norm", {.raw = std::bit_cast<uint32_t>(2.5f), .kind = '+'}, true, 5.0, 0.5},
};

INSTANTIATE_TEST_SUITE_P(Values, ValueDecoding, ::testing::ValuesIn(kDecodeCases),
                         [](const auto &info) { return info.param.name; });

// With code 19 the accepted range is 0 to 255, one unsigned byte. Both 256 and −1 fall outside it.
TEST(Checks, FitsParamBytes)
{
    EXPECT_TRUE(fitsParamBytes(255, 19));
    EXPECT_FALSE(fitsParamBytes(256, 19));
    EXPECT_FALSE(fitsParamBytes(-1, 19));
    EXPECT_TRUE(fitsParamBytes(-1, 32)); // four parameter bytes: every value
    EXPECT_TRUE(fitsParamBytes(int64_t(1) << 40, 30));
}

// A value from 0 to the maximum comes back unchanged, and any other value gives no result. With
// maximum 1, any positive value becomes 1.
TEST(Checks, CheckFieldValue)
{
    EXPECT_EQ(checkFieldValue(7, 7), 7u);
    EXPECT_EQ(checkFieldValue(7, 0), 0u);
    EXPECT_FALSE(checkFieldValue(7, 8));
    EXPECT_FALSE(checkFieldValue(7, -1));
    EXPECT_EQ(checkFieldValue(1, 5), 1u);
    EXPECT_EQ(checkFieldValue(1, 0), 0u);
}

// Halves round away from zero. NaN, infinity and doubles outside the integer range give no result.
TEST(Checks, RoundHalfAwayRefusesWhatDoesNotFit)
{
    EXPECT_EQ(roundHalfAway(2.5), 3);
    EXPECT_EQ(roundHalfAway(-2.5), -3);
    EXPECT_EQ(roundHalfAway(2.4999), 2);
    EXPECT_FALSE(roundHalfAway(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(roundHalfAway(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(roundHalfAway(1e300));
}

// Codes 71 and 127 are gaps in the table. 152 is the highest command, so 153, 154 and −1 are
// refused.
TEST(CommandTable, CountsAndGaps)
{
    EXPECT_EQ(commandCounts(18).paramBytes, 2);
    EXPECT_EQ(commandCounts(56).answerBytes, 5);
    EXPECT_EQ(commandCounts(31).answerBytes, 8);
    EXPECT_FALSE(isCommand(71));
    EXPECT_FALSE(isCommand(127));
    EXPECT_FALSE(isCommand(153));
    EXPECT_TRUE(isCommand(152));
    EXPECT_FALSE(isCommand(-1));
    EXPECT_FALSE(isCommand(154));
}

// The predicate is polled every 5 ms, and the wait stops on the first true, here the third call. A
// predicate that never rises makes the wait return false, no sooner than the 50 ms limit.
TEST(CtsWait, ComesWhenTheLineRisesAndGivesUpAfterTheLimit)
{
    int asked = 0;
    EXPECT_TRUE(waitForClearToSend([&] { return ++asked >= 3; }, std::chrono::milliseconds(500),
                                   std::chrono::milliseconds(5)));
    EXPECT_EQ(asked, 3);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(waitForClearToSend([] { return false; }, std::chrono::milliseconds(50),
                                    std::chrono::milliseconds(10)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

} // namespace
