#include "modalwindow.h"

#include <QEvent>
#include <QEventLoop>
#include <QWidget>

namespace {

// Ends the loop when the watched window hides (closing hides it too).
class HideWatcher : public QObject
{
public:
    explicit HideWatcher(QEventLoop &loop) : m_loop(loop) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        return false;
    }

private:
    QEventLoop &m_loop;
};

} // namespace

void runModal(QWidget &window)
{
    const Qt::WindowModality before = window.windowModality();
    window.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(loop);
    window.installEventFilter(&watcher);
    window.show();
    if (window.isVisible())
        loop.exec();
    window.removeEventFilter(&watcher);
    window.setWindowModality(before);
}
