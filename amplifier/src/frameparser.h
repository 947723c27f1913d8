// Splits the bytes of an amplifier line into value frames and command answers. It owns
// the receive buffer: the reader writes new bytes into freeSpace(), then calls parse().
// Bytes that start no frame valid at that moment are dropped one at a time.
#pragma once

#include "valuering.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qjhpx {

// What the parser hands its owner. Called on the receiving thread only.
class FrameSink
{
public:
    enum class AnswerState { NotAFrame, Incomplete, Taken };
    struct AnswerOffer {
        AnswerState state = AnswerState::NotAFrame;
        size_t bytes = 0; // Incomplete: bytes still missing; Taken: length of the frame
    };

    virtual ~FrameSink() = default;
    // `frame` starts with ';' or '$'; the sink decides from the awaited command.
    virtual AnswerOffer offerAnswer(std::span<const uint8_t> frame) = 0;
    // A decoded value; returns true when a purge started (the pass then ends at once).
    virtual bool storeValue(const ValueEntry &entry) = 0;
    // Called at the end of every pass that was not cut short by a purge.
    virtual void passEnded() = 0;
};

class FrameParser
{
public:
    static constexpr size_t kBufferSize = 32768;
    // An unterminated text frame longer than this loses its sign byte.
    static constexpr size_t kMaxTextFrame = 64;

    explicit FrameParser(FrameSink &sink);

    // Where the next read may put its bytes (behind the kept bytes of an incomplete frame).
    std::span<uint8_t> freeSpace();
    // Parses the kept bytes plus `newBytes` just written into freeSpace().
    void parse(size_t newBytes);
    // Copies `bytes` in (in pieces when larger than the free space) and parses them.
    void feed(std::span<const uint8_t> bytes);
    // Drops kept bytes and the wanted count (purge).
    void reset();

    // Bytes the next read should ask for, at least 1.
    size_t bytesWanted() const { return m_bytesWanted == 0 ? 1 : m_bytesWanted; }
    size_t keptBytes() const { return m_kept; }

private:
    enum class Step { Consumed, NeedMore, Purged };
    Step parseOne(std::span<const uint8_t> rest, size_t &used);
    Step parseText(std::span<const uint8_t> rest, size_t &used);

    FrameSink &m_sink;
    std::vector<uint8_t> m_buffer;
    size_t m_kept = 0;
    size_t m_bytesWanted = 0;
};

} // namespace qjhpx
