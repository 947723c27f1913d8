// The info window: the program's picture, product line, copyright and maker lines.
// Esc closes it.
#pragma once

#include "programwide.h"

#include <QDialog>

class QLabel;

class TFInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TFInfo(QWidget *parent = nullptr);

    QLabel *Image1;       // the small picture, hidden; also used by the yes/no dialog
    QLabel *Image2;       // the picture at the top; also shown by the main window
    QLabel *Label1;       // product line
    QLabel *StaticText2;  // copyright line
    QLabel *StaticText4;  // maker's name lines
    QLabel *StaticText5;  // postal address line
    QLabel *StaticText6;  // web line

protected:
    // Fills the texts from the maker texts of the program.
    void showEvent(QShowEvent *event) override;
    // Esc (key code 27) closes the window.
    void keyPressEvent(QKeyEvent *event) override;
};

inline ProgramWide<TFInfo> FInfo;
