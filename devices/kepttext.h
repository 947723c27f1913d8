// The text a character filter keeps, with what the filter dropped inside it remembered at its
// place. The whole text gets back the letters and control bytes dropped between its kept
// characters (see InnerLetters). A field cut at fixed positions counts kept characters only,
// so a byte the filter drops never shifts it, and gets back what was dropped between its own
// first and last non-blank characters: a number cut out of a frame is no number when a control
// byte stood inside it, while the framing, padding and blanks around it stay as they are.
#pragma once

#include "innerletters.h"
#include "texthelpers.h"

#include <QList>
#include <QString>

class KeptText
{
public:
    // Starts with `kept` as kept characters (a result that a read goes on from).
    explicit KeptText(const QString &kept = {})
    {
        for (const QChar c : kept)
            keep(c);
    }

    void keep(QChar c)
    {
        m_droppedBefore.append(m_inner.beforeKept());
        m_kept.append(c);
    }
    void dropped(char c) { m_inner.dropped(c, !m_kept.isEmpty()); }
    void clear()
    {
        m_kept.clear();
        m_droppedBefore.clear();
        m_inner.clear();
    }

    // The kept characters alone: the positions a frame's fields are counted in.
    const QString &kept() const { return m_kept; }

    // The kept characters with the letters and control bytes dropped between them.
    QString whole() const
    {
        QString text;
        for (qsizetype i = 0; i < m_kept.size(); ++i)
            text += m_droppedBefore.at(i) + m_kept.at(i);
        return text;
    }

    // The kept characters `from`..`from + length - 1` (`from` >= 0; cut short at the end),
    // with what was dropped between the field's first and last non-blank characters.
    QString field(qsizetype from, qsizetype length) const
    {
        const QString cut = m_kept.mid(from, length);
        const BlankBounds inner = BlanksTrimmed(cut);
        QString text;
        for (qsizetype i = 0; i < cut.size(); ++i) {
            if (i > inner.first && i < inner.last)
                text += m_droppedBefore.at(from + i);
            text += cut.at(i);
        }
        return text;
    }

private:
    QString m_kept;
    QList<QString> m_droppedBefore; // per kept character: what was dropped just before it
    InnerLetters m_inner;
};
