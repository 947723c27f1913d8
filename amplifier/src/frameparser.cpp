// Frame table of the amplifier line (device to library):
//   ','  status d2 d1 d0            24-bit value, kind 0x2C
//   '&'  s d1 d0, s & 0xE0 == 0xA0  16-bit value, status s & 0x1F, kind 0xA5
//   0xA5 d1 d0                      16-bit value, status 0, kind 0xA5
//   '+'/'-' [spaces] text '\n'      decimal number in the C locale, kind = the sign
//   ';' a1..aN / '$' a1..a3 m       answer of the awaited command (decided by the sink)
#include "frameparser.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace qjhpx {
namespace {

constexpr size_t kMaxTextChars = 10;
constexpr size_t kMinTextExamined = 4;

// Reads "<sign><digits...>" as a float whatever the process locale; nullopt when the text
// does not start with a finite decimal number.
std::optional<float> readText(const std::string &text)
{
    if (text.size() < 2 || text[1] == '+' || text[1] == '-')
        return std::nullopt;
    float value = 0;
    const char *first = text.data() + 1;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error != std::errc() || end == first || !std::isfinite(value))
        return std::nullopt;
    return text[0] == '-' ? -value : value;
}

} // namespace

FrameParser::FrameParser(FrameSink &sink) : m_sink(sink), m_buffer(kBufferSize) {}

std::span<uint8_t> FrameParser::freeSpace()
{
    return std::span<uint8_t>(m_buffer).subspan(m_kept);
}

void FrameParser::reset()
{
    m_kept = 0;
    m_bytesWanted = 0;
}

void FrameParser::feed(std::span<const uint8_t> bytes)
{
    while (!bytes.empty()) {
        const size_t n = std::min(bytes.size(), freeSpace().size());
        std::memcpy(freeSpace().data(), bytes.data(), n);
        parse(n);
        bytes = bytes.subspan(n);
    }
}

void FrameParser::parse(size_t newBytes)
{
    const size_t total = m_kept + newBytes;
    m_kept = 0;
    m_bytesWanted = 0;
    size_t at = 0;
    while (at < total) {
        size_t used = 0;
        const Step step = parseOne(std::span<const uint8_t>(m_buffer).subspan(at, total - at), used);
        if (step == Step::Purged) {
            reset();
            return;
        }
        if (step == Step::NeedMore)
            break;
        at += used;
    }
    m_sink.passEnded();
    m_kept = total - at;
    if (m_kept > 0 && at > 0)
        std::memmove(m_buffer.data(), m_buffer.data() + at, m_kept);
}

FrameParser::Step FrameParser::parseOne(std::span<const uint8_t> rest, size_t &used)
{
    const auto need = [&](size_t length) {
        if (rest.size() >= length)
            return true;
        m_bytesWanted = length - rest.size();
        return false;
    };
    const auto store = [&](const ValueEntry &entry, size_t length) {
        used = length;
        return m_sink.storeValue(entry) ? Step::Purged : Step::Consumed;
    };
    used = 1;
    switch (rest[0]) {
    case 0x2C:
        if (!need(5))
            return Step::NeedMore;
        return store({.raw = uint32_t(rest[2]) << 16 | uint32_t(rest[3]) << 8 | rest[4],
                      .status = rest[1], .kind = 0x2C},
                     5);
    case 0x26:
        if (!need(4))
            return Step::NeedMore;
        if ((rest[1] & 0xE0) != 0xA0)
            return Step::Consumed; // only the '&' is dropped
        return store({.raw = uint32_t(rest[2]) << 8 | rest[3],
                      .status = uint8_t(rest[1] & 0x1F), .kind = 0xA5},
                     4);
    case 0xA5:
        if (!need(3))
            return Step::NeedMore;
        return store({.raw = uint32_t(rest[1]) << 8 | rest[2], .status = 0, .kind = 0xA5}, 3);
    case '+':
    case '-':
        return parseText(rest, used);
    case ';':
    case '$': {
        const FrameSink::AnswerOffer offer = m_sink.offerAnswer(rest);
        if (offer.state == FrameSink::AnswerState::Incomplete) {
            m_bytesWanted = offer.bytes;
            return Step::NeedMore;
        }
        if (offer.state == FrameSink::AnswerState::Taken)
            used = offer.bytes;
        return Step::Consumed;
    }
    default:
        return Step::Consumed;
    }
}

FrameParser::Step FrameParser::parseText(std::span<const uint8_t> rest, size_t &used)
{
    if (rest.size() < kMinTextExamined) {
        m_bytesWanted = kMinTextExamined - rest.size();
        return Step::NeedMore;
    }
    std::string text(1, char(rest[0]));
    size_t at = 1;
    while (at < rest.size() && rest[at] == ' ')
        ++at;
    while (at < rest.size() && text.size() <= kMaxTextChars && rest[at] != '\n')
        text.push_back(char(rest[at++] & 0x7F));
    while (at < rest.size() && rest[at] != '\n')
        ++at;
    if (at == rest.size()) {
        if (rest.size() > kMaxTextFrame)
            return Step::Consumed; // never terminated: drop the sign and parse on
        m_bytesWanted = (rest.back() & 0x7F) == '\r' ? 1 : 2;
        return Step::NeedMore;
    }
    const std::optional<float> value = readText(text);
    if (!value)
        return Step::Consumed;
    used = at + 1;
    return m_sink.storeValue({.raw = std::bit_cast<uint32_t>(*value), .status = 0, .kind = rest[0]})
               ? Step::Purged
               : Step::Consumed;
}

} // namespace qjhpx
