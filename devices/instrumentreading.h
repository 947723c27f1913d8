// One reading of instrument channel 1 or 2 (TT1GetVal / TT2GetVal): runs the device row
// of the code on the channel — request steps, read and repeat, decoding, wrap and
// overload state, error policy — and reports how it ended. A reading never throws.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class AmplifierChannel;
class ReadingChannel;
struct CounterWrap;
struct ReadingRow;
struct ReplyTexts;

enum class ReadStatus {
    Ok,            // the row's values were written
    NotConverted,  // the reply did not convert; values kept, zeroed or beeped per the row
    NoValue,       // the code reads nothing, or the device gave no value
    Cancelled,     // the channel's cancel flag ended the reading, or the reading stopped the channel
    Failed,        // the reply did not convert and the caller must stop the run and show `message`
};

struct ReadResult {
    ReadStatus status = ReadStatus::NoValue;
    QString message;  // for Failed: the text to show
};

class InstrumentReading
{
public:
    // Nothing is owned; all must outlive the reading. `wrap` is the wrap state of codes 40
    // and 74 and `overloadCount` the MAVOverloadCount of code 42, both shared by the channels
    // and reset by the channel set-up and start commands.
    InstrumentReading(ReadingChannel &channel1, ReadingChannel &channel2, AmplifierChannel &amplifier,
                      CounterWrap &wrap, quint16 &overloadCount);

    // One reading of channel 1 for device `code`; writes `main` and `second` only as the
    // code's row says, otherwise they keep the caller's values. `flag` non-zero selects the
    // request variant (ENQ for codes 8/9, no request for 800/900); callers pass 0.
    ReadResult TT1GetVal(int code, int comPort, double &main, double &second, int flag);
    // The same for channel 2 with its own table (flag: ENQ for 8/9, no request for 8000).
    ReadResult TT2GetVal(int code, int comPort, double &main, double &second, int flag);

private:
    ReadResult run(int channelNo, int code, int comPort, double &main, double &second, int flag);
    // One attempt of the row; nullopt when the reply did not convert and the row retries.
    std::optional<ReadResult> attempt(ReadingChannel &channel, const ReadingRow &row, int code,
                                      int comPort, double &main, double &second, int flag);
    bool readRepeated(ReadingChannel &channel, const ReadingRow &row, int flag, ReplyTexts &reply);

    ReadingChannel &m_channel1;
    ReadingChannel &m_channel2;
    AmplifierChannel &m_amplifier;
    CounterWrap &m_wrap;
    quint16 &m_overloadCount;
};
