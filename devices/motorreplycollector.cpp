// Reply collection of the motor controllers, character by character.
#include "motorreplycollector.h"

#include <cctype>

MotorReplyCollector::MotorReplyCollector(int type)
{
    if (const MotorTypeInfo *info = motorprotocols::typeInfo(type)) {
        m_rule = info->collect;
        m_trigger = info->trigger;
    }
}

QStringList MotorReplyCollector::feed(const QByteArray &bytes)
{
    QStringList done;
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (m_rule != MotorCollect::None)
            m_progress.took(byte);
        switch (m_rule) {
        case MotorCollect::None:
            break;
        case MotorCollect::Numeric:
            // Blank to '9' (digits, sign, point, blank) except '&'; letters are dropped.
            if (c >= ' ' && c <= '9' && c != '&')
                m_accum += QChar(c);
            break;
        case MotorCollect::Line:
            // Only the line ends go, so a reply split over two blocks keeps every digit.
            if (c != '\r' && c != '\n')
                m_accum += QChar::fromLatin1(byte);
            break;
        case MotorCollect::HexAfterBang:
            if (c == '!') {
                m_accum = QStringLiteral("!");
                m_afterBang = true;
            } else if (m_afterBang && std::isxdigit(c)) {
                m_accum += QChar(c);
            }
            break;
        }
        if (m_trigger.isEmpty())
            continue;
        m_tail.append(byte);
        if (m_tail.size() > m_trigger.size())
            m_tail.remove(0, m_tail.size() - m_trigger.size());
        if (m_tail == m_trigger) {
            if (m_progress.endsWhole())
                done.append(m_accum);
            clear();
        }
    }
    return done;
}

void MotorReplyCollector::clear()
{
    m_accum.clear();
    m_tail.clear();
    m_afterBang = false;
}
