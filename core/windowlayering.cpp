#include "windowlayering.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Puts a window that is about to appear into the top layer. The show event comes before
// the window is mapped, so the window manager sees the state with the window's first
// appearance. setWindowFlags() would hide and recreate the window in the middle of its
// showing; the flags are therefore handed to the existing native window instead.
void keepOnTop(QWidget &window)
{
    const Qt::WindowFlags flags = window.windowFlags() | Qt::WindowStaysOnTopHint;
    window.overrideWindowFlags(flags);
    if (QWindow *native = window.windowHandle())
        native->setFlags(flags);
}

} // namespace

WindowLayering::WindowLayering(QWidget &background)
    : m_background(&background)
{
    qApp->installEventFilter(this);
}

WindowLayering::~WindowLayering()
{
    qApp->removeEventFilter(this);
}

bool WindowLayering::belongsOnTop(const QWidget &window) const
{
    if (!window.isWindow() || &window == m_background.data())
        return false;
    if (window.windowFlags().testFlag(Qt::X11BypassWindowManagerHint))
        return false;
    switch (window.windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

void WindowLayering::standInFront(QWidget &window) const
{
    if (!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        keepOnTop(window);
    // A dialog of the main window would be stacked with the main window, beneath the data
    // windows, and a click on it could not bring it forward. Without a parent of its own it
    // belongs to all of the program's windows and stands in front of every one of them.
    QWindow *native = window.windowHandle();
    if (native && m_background && native->transientParent() == m_background->windowHandle())
        native->setTransientParent(nullptr);
}

bool WindowLayering::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto &window = static_cast<QWidget &>(*watched);
        if (belongsOnTop(window))
            standInFront(window);
    }
    return QObject::eventFilter(watched, event);
}
