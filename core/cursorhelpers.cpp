// The hand cursor over clickable labels is an application-wide override, so it shows
// whatever widget is under the mouse until the label gives it back.
#include "cursorhelpers.h"

#include <QGuiApplication>
#include <QWidget>

namespace {

// Whether the hand override on the application's cursor stack is ours.
bool handPushed = false;

} // namespace

void SetHandCursor()
{
    if (handPushed)
        return;
    QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
    handPushed = true;
}

void SetArrowCursor()
{
    if (!handPushed)
        return;
    QGuiApplication::restoreOverrideCursor();
    handPushed = false;
}

void GridTitleCursor(int row, QWidget *control)
{
    if (!control)
        return;
    if (row == 0)
        control->setCursor(Qt::PointingHandCursor);
    else
        control->unsetCursor();
}

BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}
