// The event loop run until it has nothing left to do: after a click, everything the handler
// left to the loop (queued replots, layouts, paints of the offscreen backing store) has run
// once a pass delivers no event at all. Tests count what a click caused that way, and the
// window benchmarks time what the user waits for.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <initializer_list>

// Counts the events delivered to any object, or the paints of chosen widgets, while it lives.
class EventTally final : public QObject
{
public:
    // Every event of the application.
    EventTally() { QCoreApplication::instance()->installEventFilter(this); }
    // The paint events of `widgets` only.
    explicit EventTally(std::initializer_list<QWidget *> widgets) : m_paintsOnly(true)
    {
        for (QWidget *widget : widgets)
            widget->installEventFilter(this);
    }

    int count() const { return m_count; }
    void reset() { m_count = 0; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!m_paintsOnly || event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

private:
    bool m_paintsOnly = false;
    int m_count = 0;
};

// Processes events until a pass delivers none: every queued replot, posted update and paint
// the work before left behind has run. Gives up after `maxPasses` (a repeating zero timer).
inline void runUntilIdle(int maxPasses = 1000)
{
    EventTally delivered;
    for (int pass = 0; pass < maxPasses; ++pass) {
        delivered.reset();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (delivered.count() == 0)
            return;
    }
}
