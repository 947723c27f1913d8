// Collects a motor controller's replies from the received byte stream: keeps the characters
// its type's rule keeps and completes a reply when the type's data trigger arrives.
#pragma once

#include "motorprotocols.h"
#include "replyinprogress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class MotorReplyCollector
{
public:
    // Collects for motor type `type` (no trigger and nothing collected for unknown types).
    explicit MotorReplyCollector(int type = MotorTypNone);

    // Feeds received bytes; returns the replies completed by them, oldest first. A reply that
    // the wait for it outlived (timedOut) completes nothing.
    QStringList feed(const QByteArray &bytes);
    // The wait for a reply timed out: the reply begun before it is dropped up to its end.
    void timedOut() { m_progress.timedOut(); }
    // Drops the characters collected since the last trigger.
    void clear();
    // True when the type collects replies at all.
    bool collects() const { return m_rule != MotorCollect::None; }
    // The characters collected since the last trigger.
    const QString &pending() const { return m_accum; }

private:
    MotorCollect m_rule = MotorCollect::None;
    QByteArray m_trigger;
    QByteArray m_tail;      // the last bytes seen, to find a trigger split over two blocks
    QString m_accum;
    bool m_afterBang = false;
    ReplyInProgress m_progress;
};
