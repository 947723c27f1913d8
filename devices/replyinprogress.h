// The one rule for a reply that outlives the program's own time-out (the channels' watchdog,
// a reader's pass limit, the motor's reply wait): the part received before the time-out is
// dropped with it, and so is the rest of that reply up to its end, so that nothing of it is
// joined to a later reply or read as a reply of its own; the reader goes on as if that reply
// had never come. A reply begun after the time-out is whole. Every reader that assembles a
// reply across waits keeps one of these beside its text.
#pragma once

class ReplyInProgress
{
public:
    // A character of the reply arrived. Line ends and other control bytes begin no reply:
    // a line feed after a carriage return is no start of the next one.
    void took(char c);
    // The program's time-out passed: a reply begun before it is lost.
    void timedOut();
    // The reply in progress was cut by a time-out; what arrives up to its end is dropped.
    bool lost() const { return m_lost; }
    // The reply ends (its terminator or its reader's completion rule): true when it is whole,
    // false when a time-out cut it: its text is dropped and it completes nothing. The next
    // reply starts.
    bool endsWhole();

private:
    bool m_begun = false;
    bool m_lost = false;
};
