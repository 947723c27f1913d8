// The line reader of one instrument channel: one blocking read of an instrument reply per
// call (flush, request, collect characters through the family's filter and mappings up to
// its terminator, repeat and cut rules), waiting in a nested event loop that the port's
// input, the channel's cancel flag or a short time slice wakes. Parsing is the caller's.
#pragma once

#include "replyinprogress.h"

#include <QObject>
#include <QString>

class SerialLine;

// The reader rows the device codes use, named as the instrument families call them.
enum class Reader {
    Read10,
    Read13,
    Read13NoFlush,
    ReadMArk10,
    Read13LTTD,          // argument: the line must have more than n characters
    ReadTWIN,
    ReadMAVHT,
    ReadMAVHTCont,
    ReadMAV2,
    ReadMAV10,
    ReadBMS,
    ReadComMahr1240,
    ReadComHelios,
    ReadComHelios2004,
    ReadDigiRock,
    ReadComDMX3,
    ReadComDMX3SigleValue,
    ReadComMUX,
    ReadComMUX2004,
    ReadAT130,
    ReadDigiconC,
    ReadDigicon3,
    ReadDMC,
    ReadComMicrotestA,
    ReadComMicrotestAD,
    ReadA9000,
    Readmotorcap,
    ReadComputestSC,
    ReadAT200,
    ReadComIBRi2kanal,
    ReadComIBRi,
    ReadComIBRi2005,
    ReadComputest,
    ReadAT180,
    HeidenhainGetVal,    // argument: non-zero = no request
    HeidenhainGetVal5,   // argument: non-zero = no request
};

// How a read ended.
enum class ReadEnd {
    Done,          // terminator (or the row's completion rule) reached
    Cancelled,     // CancelJob was set (also set by a lost device)
    PassLimit,     // ReadComHelios / ReadComMUX ran out of passes (one pass = 1 ms); the part of
                   // a reply received is dropped, and so is its rest when a later read gets it
    DeviceLost,    // the port hung up during the read; CancelJob is set as well
    NotReady,      // ReadComputest after Init/Close found no port, or the port not open (which
                   // sets CancelJob, so the caller's loops end as on the port's error)
};

class THeidenhain6 : public QObject
{
    Q_OBJECT

public:
    // Longest time a waiting read sleeps before it looks at its flags again.
    static constexpr int WaitSliceMs = 20;

    // Binds the reader to `port` (not owned; the channel window owns both).
    explicit THeidenhain6(SerialLine *port, QObject *parent = nullptr);

    // One read with the row of `reader`; results in fromHeidenhain()/fromHeidenhainText().
    // Returns at the terminator, at the pass limit, on cancel or when the device is lost;
    // never spins (waits sleep until input, cancel or a slice of WaitSliceMs).
    ReadEnd read(Reader reader, int argument = 0);

    // Open the port, then discard its input and output and the rest of any reply a pass limit
    // cut; false (Status -1) without a port and false when opening fails (the port's
    // errorString() says why).
    bool Init();
    // Close the port; Status -1 without a port.
    void Close();

    // The channel's stop flag: every read and wait of the channel ends when it is set.
    // Setting it wakes a waiting read at once (cancelJobChanged).
    bool CancelJob() const;
    void setCancelJob(bool on);

    // A read is in progress (the reader is mid-exchange with its device).
    bool isBusy() const { return m_busyDepth > 0; }

    SerialLine *OurTApdComPort() const; // the port the reader works on
    QString fromHeidenhain() const;     // main result of the last read
    QString fromHeidenhainText() const; // second result, or a status mark ("**", ">", "!>")

    // The decimal separator instrument decimal points are mapped to: the default locale's
    // (QLocale().decimalPoint()), so callers convert with QLocale().toDouble().
    static QChar decimalSeparator();

    // One reader row (defined with the table in the .cpp).
    struct Row;

signals:
    void cancelJobChanged(bool on);
    void busyChanged(bool busy);

private:
    ReadEnd readRow(const Row &row, int argument);
    ReadEnd collect(const Row &row, bool prepare = true);
    ReadEnd recordRead(bool computest);
    ReadEnd ibriRead();
    // Waits for input, cancel or `ms`; false when the read must end (cancel, lost device,
    // or the program quitting, which cancels the channel).
    bool waitForInput(int ms);
    bool portReady() const;
    void sendRequest(const QByteArray &request, int waitMs);
    void flushInOut();

    SerialLine *m_port;
    bool m_cancelJob = false;
    int m_busyDepth = 0;
    int m_status = 0;
    bool m_recordInProgress = false;   // ReadComputest / ReadAT180: survives between calls
    ReplyInProgress m_reply;           // a reply cut by a pass limit stays lost up to its end
    QString m_fromHeidenhain;
    QString m_fromHeidenhainText;
};
