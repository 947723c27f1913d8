// THeidenhain6: every reader row is data (flush, request, kept characters, mappings,
// terminators, pass limit, result rule); one collecting loop runs them and a few hooks
// give the rows with repetition, record or prompt rules their own behaviour.
//
// One pass of the collecting loop:
//   top:      CancelJob set -> the read ends, the result stays as it is;
//   wait:     no character waiting -> sleep until input, cancel or one slice (events run);
//   take:     take one waiting character, filter and map it into the working text;
//   end test: CancelJob set, or the character taken is a terminator -> store and end.
// The terminator test looks at the character taken, whether or not the filter kept it.
#include "heidenhain6.h"

#include "busyscope.h"
#include "controlcharacters.h"
#include "kepttext.h"
#include "waitloop.h"

#include "serialline.h"
#include "stoptime.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QTimer>
#include <algorithm>
#include <iterator>

namespace {

enum class Flush { None, InOut, Out };

// Which received bytes a row keeps.
enum class Keep {
    Every,            // every character
    BangToNine,       // '!'..'9'
    BangUp,           // '!' and above
    BlankToNine,      // ' '..'9'
    CommaToNine,      // ','..'9'
    CommaUp,          // ',' and above
    UnitSepUp,        // 0x1F and above
    HeliosDigits,     // '+'..'9' except '/'
    BangUpNoPoints,   // '!' and above except ',' and '.'
};

// Rows with rules beyond filter, mapping and terminator.
enum class Hook {
    None,
    Lttd,           // repeat the attempt until the line is longer than n
    MavHtCont,      // request, one dropped Read10 line, '<'/'>' sign, flush in afterwards
    Mav,            // '*' marks the second text "**"
    Bms,            // 6 characters after the first ':'
    DigiRock,       // four dropped lines before the one that counts
    Mux,            // repeat the attempt until the line has exactly 12 characters
    A9000,          // ends at 'E' or the third ';'
    MotorCap,       // the drive's prompt '>' or '!' ends the read at once
    ComputestSC,    // characters 8-17 with the decimal part cut
    At200,          // repeat until ':' at 6 and 64 characters; two cut fields
    Ibri2Kanal,     // 'K' restarts; ends after 24 characters; two fields
    Ibri2005,       // appended to the previous result; characters 4-12
    GetVal,         // STX request unless the argument is set; again until 6 characters
    GetVal5,        // STX request unless the argument is set; '-' marks the sign
};

bool keeps(Keep keep, unsigned char c)
{
    switch (keep) {
    case Keep::Every: return true;
    case Keep::BangToNine: return c >= '!' && c <= '9';
    case Keep::BangUp: return c >= '!';
    case Keep::BlankToNine: return c >= ' ' && c <= '9';
    case Keep::CommaToNine: return c >= ',' && c <= '9';
    case Keep::CommaUp: return c >= ',';
    case Keep::UnitSepUp: return c >= 0x1f;
    case Keep::HeliosDigits: return c >= '+' && c <= '9' && c != '/';
    case Keep::BangUpNoPoints: return c >= '!' && c != ',' && c != '.';
    }
    return false;
}

using ascii::STX;
using ascii::ETX;

// The decimal part of a value text cut to at most 4 digits, with DS as its separator.
QString cutDecimals(const QString &value, QChar ds)
{
    const qsizetype point = value.indexOf(QLatin1Char('.'));
    if (point < 0)
        return value;
    return value.left(point) + ds + value.mid(point + 1, 4);
}

} // namespace

struct THeidenhain6::Row {
    Reader reader;
    Flush flush = Flush::None;
    QByteArray request {};        // sent after the flush, then waitMs
    int waitMs = 0;
    Keep keep = Keep::BangToNine;
    bool pointToDs = true;        // '.' becomes DS
    QByteArray mapFrom {};         // further mappings: mapFrom[i] becomes mapTo[i]
    QByteArray mapTo {};           // ('D' stands for DS)
    QByteArray terminators {};
    int passLimitMs = 0;          // 0 = none; one pass counts as one millisecond
    Hook hook = Hook::None;
    bool clearsResult = true;
    bool clearsSecond = false;
};

namespace {

using Row = THeidenhain6::Row;

// The reader rows; each row's comment names its instrument use where it helps.
const Row &rowOf(Reader reader)
{
    static const Row rows[] = {
        {.reader = Reader::Read10, .terminators = "\n"},
        {.reader = Reader::Read13, .flush = Flush::InOut, .terminators = "\r"},
        {.reader = Reader::Read13NoFlush, .terminators = "\r"},
        {.reader = Reader::ReadMArk10, .terminators = "\r"},
        {.reader = Reader::Read13LTTD, .flush = Flush::InOut, .request = "\r", .terminators = "\r",
         .hook = Hook::Lttd},
        {.reader = Reader::ReadTWIN, .flush = Flush::InOut, .keep = Keep::Every, .terminators = "\r"},
        {.reader = Reader::ReadMAVHT, .flush = Flush::InOut, .keep = Keep::Every, .mapFrom = ",",
         .mapTo = "D", .terminators = "\r"},
        {.reader = Reader::ReadMAVHTCont, .request = "val?\r", .waitMs = 40, .keep = Keep::CommaToNine,
         .mapFrom = ",", .mapTo = "D", .terminators = "\r", .hook = Hook::MavHtCont},
        {.reader = Reader::ReadMAV2, .keep = Keep::UnitSepUp, .mapFrom = " ", .mapTo = "0",
         .terminators = "\r", .hook = Hook::Mav},
        {.reader = Reader::ReadMAV10, .keep = Keep::UnitSepUp, .mapFrom = " ", .mapTo = "0",
         .terminators = "\n", .hook = Hook::Mav},
        {.reader = Reader::ReadBMS, .keep = Keep::Every, .terminators = "\n", .hook = Hook::Bms},
        {.reader = Reader::ReadComMahr1240, .flush = Flush::Out, .keep = Keep::BangUpNoPoints,
         .pointToDs = false, .terminators = "\r"},
        {.reader = Reader::ReadComHelios, .keep = Keep::HeliosDigits, .terminators = "\r",
         .passLimitMs = 100001},
        {.reader = Reader::ReadComHelios2004, .terminators = "\r"},
        {.reader = Reader::ReadDigiRock, .keep = Keep::Every, .terminators = "\r", .hook = Hook::DigiRock},
        {.reader = Reader::ReadComDMX3, .request = "1\r", .waitMs = 10, .keep = Keep::BangUp,
         .terminators = "\r"},
        {.reader = Reader::ReadComDMX3SigleValue, .keep = Keep::BangUp, .terminators = "\r"},
        {.reader = Reader::ReadComMUX, .flush = Flush::InOut, .request = "A\r", .waitMs = 100,
         .keep = Keep::BangUp, .terminators = "\r", .passLimitMs = 1000, .hook = Hook::Mux},
        {.reader = Reader::ReadComMUX2004, .flush = Flush::InOut, .request = "A\r", .waitMs = 100,
         .keep = Keep::BangUp, .terminators = "\r", .hook = Hook::Mux},
        {.reader = Reader::ReadAT130, .flush = Flush::InOut, .keep = Keep::BangUp,
         .terminators = QByteArray(1, ETX)},
        {.reader = Reader::ReadDigiconC, .flush = Flush::InOut, .keep = Keep::BlankToNine,
         .mapFrom = ", ", .mapTo = "#0", .terminators = "\r", .clearsSecond = true},
        {.reader = Reader::ReadDigicon3, .keep = Keep::BlankToNine, .mapFrom = ",", .mapTo = "#",
         .terminators = "\r"},
        {.reader = Reader::ReadDMC, .keep = Keep::BlankToNine, .terminators = "\r"},
        {.reader = Reader::ReadComMicrotestA, .flush = Flush::InOut, .keep = Keep::Every,
         .terminators = "a"},
        {.reader = Reader::ReadComMicrotestAD, .flush = Flush::InOut, .keep = Keep::Every,
         .terminators = "di"},
        {.reader = Reader::ReadA9000, .keep = Keep::UnitSepUp, .terminators = "E", .hook = Hook::A9000,
         .clearsSecond = true},
        {.reader = Reader::Readmotorcap, .keep = Keep::BlankToNine, .mapFrom = ", ", .mapTo = "#0",
         .terminators = "\n", .hook = Hook::MotorCap, .clearsSecond = true},
        {.reader = Reader::ReadComputestSC, .keep = Keep::Every, .pointToDs = false, .terminators = "\r",
         .hook = Hook::ComputestSC},
        {.reader = Reader::ReadAT200, .keep = Keep::Every, .pointToDs = false, .terminators = "\r",
         .hook = Hook::At200},
        {.reader = Reader::ReadComIBRi2kanal, .flush = Flush::InOut, .keep = Keep::BangUp,
         .hook = Hook::Ibri2Kanal, .clearsResult = false},
        {.reader = Reader::ReadComIBRi, .keep = Keep::BangUp, .clearsResult = false},
        {.reader = Reader::ReadComIBRi2005, .keep = Keep::BangUp, .terminators = "\r",
         .hook = Hook::Ibri2005, .clearsResult = false},
        {.reader = Reader::ReadComputest, .clearsResult = false},
        {.reader = Reader::ReadAT180, .clearsResult = false},
        {.reader = Reader::HeidenhainGetVal, .flush = Flush::InOut, .keep = Keep::BangUp,
         .terminators = "\n", .hook = Hook::GetVal},
        {.reader = Reader::HeidenhainGetVal5, .keep = Keep::CommaUp, .terminators = "\n",
         .hook = Hook::GetVal5},
    };
    const auto found = std::find_if(std::begin(rows), std::end(rows),
                                    [reader](const Row &row) { return row.reader == reader; });
    Q_ASSERT(found != std::end(rows));
    return *found;
}

} // namespace

THeidenhain6::THeidenhain6(SerialLine *port, QObject *parent)
    : QObject(parent), m_port(port)
{
    if (m_port)
        connect(m_port, &SerialLine::deviceLost, this, [this] { setCancelJob(true); });
}

bool THeidenhain6::CancelJob() const
{
    return m_cancelJob;
}

void THeidenhain6::setCancelJob(bool on)
{
    if (m_cancelJob == on)
        return;
    m_cancelJob = on;
    emit cancelJobChanged(on);
}

SerialLine *THeidenhain6::OurTApdComPort() const
{
    return m_port;
}

QString THeidenhain6::fromHeidenhain() const
{
    return m_fromHeidenhain;
}

QString THeidenhain6::fromHeidenhainText() const
{
    return m_fromHeidenhainText;
}

QChar THeidenhain6::decimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.front();
}

bool THeidenhain6::Init()
{
    if (!m_port) {
        m_status = -1;
        return false;
    }
    if (!m_port->open())
        return false;
    m_port->flushInput();
    m_port->flushOutput();
    m_reply = {};
    return true;
}

void THeidenhain6::Close()
{
    if (!m_port) {
        m_status = -1;
        return;
    }
    m_port->close();
}

bool THeidenhain6::waitForInput(int ms)
{
    if (m_cancelJob)
        return false;
    if (m_port->bytesWaiting() > 0)
        return true;
    WaitLoop wait;
    wait.wakeOn(m_port, &SerialLine::inputChanged).wakeOn(this, &THeidenhain6::cancelJobChanged);
    if (wait.until([this] { return m_cancelJob || m_port->bytesWaiting() > 0; }, std::max(ms, 1)) == WaitEnd::Quit)
        setCancelJob(true);
    return !m_cancelJob;
}

void THeidenhain6::flushInOut()
{
    if (m_cancelJob)
        return;
    m_port->flushInput();
    m_port->flushOutput();
}

void THeidenhain6::sendRequest(const QByteArray &request, int waitMs)
{
    if (m_cancelJob || request.isEmpty())
        return;
    m_port->write(request);
    StopTime(waitMs);
}

bool THeidenhain6::portReady() const
{
    return m_port && m_port->isOpen();
}

ReadEnd THeidenhain6::read(Reader reader, int argument)
{
    if (reader == Reader::ReadComputest && m_status == -1)
        return ReadEnd::NotReady;
    if (!portReady()) {
        // A read on a closed port ends the channel's work, as the port's error did.
        const bool lost = m_port && m_port->isDeviceLost();
        setCancelJob(true);
        return lost ? ReadEnd::DeviceLost : ReadEnd::NotReady;
    }
    const BusyScope busy(m_busyDepth, [this](bool on) { emit busyChanged(on); });
    const ReadEnd end = readRow(rowOf(reader), argument);
    if (m_port->isDeviceLost())
        return ReadEnd::DeviceLost;
    return end;
}

ReadEnd THeidenhain6::readRow(const Row &row, int argument)
{
    switch (row.reader) {
    case Reader::ReadComputest:
        return recordRead(true);
    case Reader::ReadAT180:
        return recordRead(false);
    case Reader::ReadComIBRi:
        return ibriRead();
    default:
        break;
    }
    if (row.clearsResult)
        m_fromHeidenhain.clear();
    if (row.clearsSecond)
        m_fromHeidenhainText.clear();
    if (row.hook == Hook::Mav)
        m_fromHeidenhainText = QStringLiteral(" ");

    switch (row.hook) {
    case Hook::Lttd:
    case Hook::Mux:
    case Hook::At200:
        // The attempt (flush, request, read) repeats until the line has the row's shape.
        for (;;) {
            const ReadEnd end = collect(row);
            if (end == ReadEnd::Cancelled || m_cancelJob)
                return ReadEnd::Cancelled;
            if (row.hook == Hook::Lttd && m_fromHeidenhain.size() > argument)
                return end;
            if (row.hook == Hook::Mux && m_fromHeidenhain.size() == 12)
                return end;
            if (row.hook == Hook::At200 && m_fromHeidenhain.size() >= 64
                && m_fromHeidenhain.at(5) == QLatin1Char(':')) {
                const QString line = m_fromHeidenhain;
                m_fromHeidenhainText = line.mid(18, 9);
                m_fromHeidenhain = cutDecimals(line.mid(7, 11), decimalSeparator()).trimmed();
                return end;
            }
            m_fromHeidenhain.clear();
        }
    case Hook::MavHtCont: {
        sendRequest(row.request, row.waitMs);
        if (!m_cancelJob)
            collect(rowOf(Reader::Read10));
        m_fromHeidenhain.clear();
        const ReadEnd end = collect(row, false);
        if (!m_cancelJob)
            m_port->flushInput();
        return end;
    }
    case Hook::DigiRock:
        for (int line = 0; line < 4 && !m_cancelJob; ++line) {
            if (line > 0)
                StopTime(60);
            collect(rowOf(Reader::Read13NoFlush));
        }
        m_fromHeidenhain.clear();
        return m_cancelJob ? ReadEnd::Cancelled : collect(row);
    case Hook::GetVal: {
        if (!m_cancelJob)
            flushInOut();
        if (argument == 0)
            sendRequest(QByteArray(1, STX), 50);
        ReadEnd end = collect(row, false);
        while (end == ReadEnd::Done && m_fromHeidenhain.size() < 6 && !m_cancelJob)
            end = collect(row, false);
        return end;
    }
    case Hook::GetVal5:
        if (argument == 0)
            sendRequest(QByteArray(1, STX), 50);
        return collect(row, false);
    default:
        return collect(row);
    }
}

// One attempt of a row: flush and request (when `prepare`), then passes until the
// terminator, the completion rule of the row's hook, the pass limit or cancel.
ReadEnd THeidenhain6::collect(const Row &row, bool prepare)
{
    if (prepare) {
        if (row.flush == Flush::InOut)
            flushInOut();
        else if (row.flush == Flush::Out && !m_cancelJob)
            m_port->flushOutput();
        sendRequest(row.request, row.waitMs);
    }

    const QChar ds = decimalSeparator();
    // ReadComIBRi2005 goes on from the current result.
    KeptText working(row.hook == Hook::Ibri2005 ? m_fromHeidenhain : QString());
    int semicolons = 0;
    QChar sign;                 // MavHtCont: the first '<' or '>' received
    bool negative = false;      // GetVal5: a '-' was received
    QElapsedTimer passes;
    passes.start();

    const auto finish = [&](ReadEnd end) {
        switch (row.hook) {
        case Hook::Bms: {
            const qsizetype colon = working.kept().indexOf(QLatin1Char(':'));
            m_fromHeidenhain = working.field(colon + 1 + 3, 6);
            break;
        }
        case Hook::ComputestSC:
            m_fromHeidenhain = cutDecimals(working.field(7, 10), ds).trimmed();
            break;
        case Hook::Ibri2Kanal:
            if (end == ReadEnd::Done) {
                m_fromHeidenhain = working.field(4, 9);
                m_fromHeidenhainText = working.field(16, 9);
            }
            break;
        case Hook::Ibri2005:
            m_fromHeidenhain = working.field(3, 9);
            break;
        case Hook::MavHtCont:
            m_fromHeidenhain = sign == QLatin1Char('>') ? QLatin1Char('-') + working.whole() : working.whole();
            break;
        case Hook::GetVal5:
            m_fromHeidenhain = working.whole().trimmed();
            if (negative)
                m_fromHeidenhain.prepend(QLatin1Char('-'));
            break;
        default:
            m_fromHeidenhain = working.whole();
            break;
        }
        return end;
    };

    for (;;) {
        if (m_cancelJob)
            return ReadEnd::Cancelled;
        if (m_port->bytesWaiting() == 0) {
            int slice = WaitSliceMs;
            if (row.passLimitMs > 0) {
                const qint64 left = row.passLimitMs - passes.elapsed();
                if (left <= 0) {
                    m_reply.timedOut();
                    if (m_reply.lost())
                        working.clear();
                    return finish(ReadEnd::PassLimit);
                }
                slice = static_cast<int>(std::min<qint64>(slice, left));
            }
            waitForInput(slice);
        }
        bool ended = false;
        // ReadMAVHT takes no character while the channel is cancelled.
        if (!(row.reader == Reader::ReadMAVHT && m_cancelJob)) {
            if (const std::optional<char> taken = m_port->takeChar()) {
                const char c = *taken;
                const auto byte = static_cast<unsigned char>(c);
                m_reply.took(c);
                if (row.hook == Hook::MotorCap && (c == '>' || c == '!')) {
                    m_reply.endsWhole();
                    m_fromHeidenhainText = c == '>' ? QStringLiteral(">") : QStringLiteral("!>");
                    m_fromHeidenhain = QString(19, QLatin1Char('+'));
                    return ReadEnd::Done;
                }
                if (row.hook == Hook::MavHtCont && sign.isNull() && (c == '<' || c == '>'))
                    sign = QLatin1Char(c);
                if (row.hook == Hook::Ibri2Kanal && c == 'K')
                    working.clear();
                if (keeps(row.keep, byte)) {
                    QChar out = QLatin1Char(c);
                    if (row.pointToDs && c == '.')
                        out = ds;
                    if (const qsizetype at = row.mapFrom.indexOf(c); at >= 0)
                        out = row.mapTo.at(at) == 'D' ? ds : QChar(QLatin1Char(row.mapTo.at(at)));
                    if (row.hook == Hook::Mav && c == '*')
                        m_fromHeidenhainText = QStringLiteral("**");
                    if (row.hook == Hook::GetVal5 && c == '-') {
                        out = QLatin1Char(' ');
                        negative = true;
                    }
                    working.keep(out);
                } else {
                    working.dropped(c);
                }
                if (row.hook == Hook::A9000 && c == ';')
                    ++semicolons;
                ended = row.terminators.contains(c) || (row.hook == Hook::A9000 && semicolons >= 3)
                        || (row.hook == Hook::Ibri2Kanal && working.kept().startsWith(QLatin1Char('K'))
                            && working.kept().size() > 24);
                // The end of a reply a pass limit cut: nothing of it is kept, the read goes on.
                if (ended && !m_reply.endsWhole()) {
                    working.clear();
                    semicolons = 0;
                    ended = false;
                }
            }
        }
        if (m_cancelJob)
            return finish(ReadEnd::Cancelled);
        if (ended)
            return finish(ReadEnd::Done);
    }
}

// ReadComIBRi: each character '!' and above goes on the result; a 'K' starts it afresh.
// Cancel at the end test leaves "999". The value is cut at fixed positions of the kept
// characters; a control byte inside it makes it no number.
ReadEnd THeidenhain6::ibriRead()
{
    const QChar ds = decimalSeparator();
    KeptText text(m_fromHeidenhain);
    for (;;) {
        if (m_cancelJob) {
            m_fromHeidenhain = text.kept();
            return ReadEnd::Cancelled;
        }
        if (m_port->bytesWaiting() == 0)
            waitForInput(WaitSliceMs);
        if (const std::optional<char> taken = m_port->takeChar()) {
            const char c = *taken;
            if (c == 'K')
                text.clear();
            if (static_cast<unsigned char>(c) >= '!')
                text.keep(c == '.' ? ds : QChar(QLatin1Char(c)));
            else
                text.dropped(c);
        }
        if (m_cancelJob) {
            m_fromHeidenhain = QStringLiteral("999");
            return ReadEnd::Cancelled;
        }
        if (text.kept().startsWith(QLatin1Char('K')) && text.kept().size() > 12) {
            m_fromHeidenhain = text.field(4, 12);
            return ReadEnd::Done;
        }
    }
}

// ReadComputest / ReadAT180: a ':' starts a record (the colon stands as a blank); the
// record is complete after 15 characters. The record flag survives a cancelled call, so
// the next call goes on collecting without waiting for a ':'. Control bytes are dropped
// and count for no position; one inside a field makes the field no number.
ReadEnd THeidenhain6::recordRead(bool computest)
{
    const QChar ds = decimalSeparator();
    KeptText working;
    for (;;) {
        if (m_cancelJob)
            return ReadEnd::Cancelled;
        if (m_port->bytesWaiting() == 0)
            waitForInput(WaitSliceMs);
        if (m_cancelJob)
            return ReadEnd::Cancelled;
        const std::optional<char> taken = m_port->takeChar();
        if (!taken)
            continue;
        char c = *taken;
        if (c == ':') {
            working.clear();
            m_recordInProgress = true;
            c = ' ';
        }
        if (!m_recordInProgress)
            continue;
        if (static_cast<unsigned char>(c) < ' ') {
            working.dropped(c);
            continue;
        }
        working.keep(c == '.' ? ds : QChar(QLatin1Char(c)));
        if (working.kept().size() > 14) {
            if (computest) {
                m_fromHeidenhain = working.field(0, 9);
                m_fromHeidenhainText = working.field(9, 6);
            } else {
                m_fromHeidenhainText = working.field(0, 9);
                m_fromHeidenhain = working.field(9, 5);
            }
            m_recordInProgress = false;
            return ReadEnd::Done;
        }
    }
}
