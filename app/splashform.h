// The splash window shown while the program creates its windows: borderless, 564 x 75,
// centred, the picture on the left, product and maker lines on the right.
#pragma once

#include <QWidget>

class QLabel;

class TSplashForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashForm(QWidget *parent = nullptr);

    // Shows the window centred on the screen and paints it at once.
    void showNow();

    QLabel *Image1;       // picture
    QLabel *StaticText1;  // product line, right-aligned
    QLabel *Label2;       // maker line, right-aligned at the bottom
};
