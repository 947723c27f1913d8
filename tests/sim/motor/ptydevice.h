// The pty side of a simulated serial device: opens a pseudo-terminal pair (keeping its own
// slave descriptor so the program can close and re-open its port), logs every received
// block with a timestamp, writes replies after a delay, and can hang up.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

class PtyDevice : public QObject
{
    Q_OBJECT

public:
    struct Received {
        qint64 ms;           // since the device was opened
        QByteArray bytes;
    };

    explicit PtyDevice(QObject *parent = nullptr);
    ~PtyDevice() override;

    // True while the pty pair is open (false after hangUp()).
    bool isOpen() const { return m_master >= 0; }
    // Path of the device the program opens (point VG_COM_<n> at it).
    QString slavePath() const { return m_slavePath; }
    // The line rate the program set on the device; 0 when unknown.
    int baud() const;
    // Milliseconds since the device was opened.
    qint64 elapsedMs() const { return m_clock.elapsed(); }

    // Every byte received, in order, and the blocks as they arrived.
    QByteArray received() const { return m_received; }
    const QList<Received> &log() const { return m_log; }
    void clearLog();

    // Delay of every reply (default 30 ms); a silent device never answers.
    void setReplyDelayMs(int ms) { m_replyDelayMs = ms; }
    void setSilent(bool on) { m_silent = on; }
    // Split replies arrive in two blocks, the second 20 ms after the first.
    void setSplitReplies(bool on) { m_split = on; }
    // The next reply alone arrives in two halves, the second `gapMs` after the first.
    void splitNextReply(int gapMs) { m_nextSplitGapMs = gapMs; }
    // Writes `bytes` to the program after the reply delay plus `extraDelayMs`.
    void reply(const QByteArray &bytes, int extraDelayMs = 0);
    // Closes the pty: the program's port sees a hang-up.
    void hangUp();

signals:
    // A block of bytes arrived from the program.
    void bytesReceived(const QByteArray &bytes);

private:
    void onReadable();
    void writeNow(const QByteArray &bytes);

    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QElapsedTimer m_clock;
    QByteArray m_received;
    QList<Received> m_log;
    int m_replyDelayMs = 30;
    bool m_silent = false;
    bool m_split = false;
    int m_nextSplitGapMs = 0;
};
