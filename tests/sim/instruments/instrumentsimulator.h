// A measuring instrument on a pseudo-terminal: answers requests by a table of reply rules
// (or a callback), streams lines, answers DTR pulses, after a realistic delay; logs what it
// received with time stamps; injects faults: silence, garbage, split blocks, hang-up.
// Device families add their reply rules as data (see InstrumentSimulator::addRules).
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QSocketNotifier;
class QTimer;

// One reply rule: when the received bytes end with `request`, the next reply of `replies`
// is sent (the last one again once the list is used up: "wrong, then right" sequences).
struct SimRule {
    QByteArray request;
    QList<QByteArray> replies;
};

class InstrumentSimulator : public QObject
{
    Q_OBJECT

public:
    struct Received {
        qint64 ms;           // since the simulator started
        QByteArray bytes;
    };
    // Answers a request the rules do not know; an empty result sends nothing.
    using ReplyHandler = std::function<QByteArray(const QByteArray &received)>;

    // Opens a pty pair and keeps the device side open, raw, for line-setting checks.
    explicit InstrumentSimulator(QObject *parent = nullptr);
    ~InstrumentSimulator() override;

    bool isOpen() const { return m_master >= 0; }
    // Path of the device the program opens; exportAsCom(n) points VG_COM_<n> at it.
    QString slavePath() const { return m_slavePath; }
    void exportAsCom(int comNumber) const;

    // --- the device side's line settings, as the program set them ---------------------
    int baud() const;
    int dataBits() const;   // a pty always reports 8
    bool twoStopBits() const;

    // --- replies ----------------------------------------------------------------------
    void addRule(const QByteArray &request, const QList<QByteArray> &replies);
    void addRules(const std::vector<SimRule> &rules);
    void setReplyHandler(ReplyHandler handler) { m_handler = std::move(handler); }
    // Replies to each request of DTR on (the end of a DTR pulse), in sequence like a rule's.
    void setDtrReplies(const QList<QByteArray> &replies) { m_dtrRule.replies = replies; }
    // The program's DTR request (connect SerialLine::dtrRequested here); logged.
    void setDtr(bool on);
    const QList<bool> &dtrLog() const { return m_dtrLog; }
    // Sends `bytes` after the reply delay (or `delayMs` when given).
    void send(const QByteArray &bytes, int delayMs = -1);
    // Sends `line` every `periodMs` until stopStreaming().
    void startStreaming(const QByteArray &line, int periodMs);
    void stopStreaming();

    // --- timing and faults ------------------------------------------------------------
    // Delay of every reply; default 30 ms.
    void setReplyDelayMs(int ms) { m_replyDelayMs = ms; }
    int replyDelayMs() const { return m_replyDelayMs; }
    // A silent instrument receives but never answers (streaming stops too).
    void setSilent(bool on) { m_silent = on; }
    // Every reply is replaced by bytes that are no number.
    void setGarbage(bool on) { m_garbage = on; }
    // Every reply goes out in pieces of `bytes` bytes, `gapMs` apart (0 bytes = whole).
    void setSplit(int bytes, int gapMs);
    // Closes the pty: the program's port sees a hang-up.
    void hangUp();

    // --- what was received ------------------------------------------------------------
    QByteArray received() const { return m_received; }
    const QList<Received> &log() const { return m_log; }
    void clearLog();

signals:
    // Bytes go onto the line now: emitted just before they are written (for timings).
    void writing();

private:
    void onReadable();
    QByteArray nextReply(SimRule &rule, int &used);
    void writeNow(const QByteArray &bytes);

    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_stream = nullptr;
    QByteArray m_streamLine;
    QElapsedTimer m_clock;
    std::vector<SimRule> m_rules;
    std::vector<int> m_used;
    SimRule m_dtrRule;
    int m_dtrUsed = 0;
    QList<bool> m_dtrLog;
    ReplyHandler m_handler;
    QByteArray m_pending;        // received since the last matched request
    QByteArray m_received;
    QList<Received> m_log;
    int m_replyDelayMs = 30;
    bool m_silent = false;
    bool m_garbage = false;
    int m_splitBytes = 0;
    int m_splitGapMs = 0;
};
