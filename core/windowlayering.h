// Where the program's windows stand on the screen. The data windows stay on top of the main
// window, so every other window the program opens (dialogs, editors, previews, message
// boxes, file pickers) must stand in the same layer: otherwise it opens beneath them and a
// click on it cannot bring it forward. One filter on the application decides that for every
// window when it shows; no window sets it for itself.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class WindowLayering final : public QObject
{
    Q_OBJECT
public:
    // Keeps every top-level window but `background` (the main window, which the others
    // stand in front of) on top, from now on, for as long as this object lives.
    explicit WindowLayering(QWidget &background);
    ~WindowLayering() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether `window` belongs in the top layer: a real window (no menu, tool tip or
    // splash) other than the background.
    bool belongsOnTop(const QWidget &window) const;
    // Puts `window`, about to appear, in front of the data windows.
    void standInFront(QWidget &window) const;

    QPointer<QWidget> m_background;
};
