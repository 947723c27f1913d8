// A reply's progress against the time-out.
#include "replyinprogress.h"

void ReplyInProgress::took(char c)
{
    if (static_cast<unsigned char>(c) >= ' ')
        m_begun = true;
}

void ReplyInProgress::timedOut()
{
    // A time-out with no printable character received yet loses nothing.
    if (m_begun)
        m_lost = true;
}

bool ReplyInProgress::endsWhole()
{
    // Both flags reset here, so the next reply starts neither begun nor lost.
    const bool whole = !m_lost;
    m_begun = false;
    m_lost = false;
    return whole;
}
