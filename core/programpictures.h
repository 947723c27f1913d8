// The program's own pictures (logo for the splash, info, yes/no and main windows),
// painted in code so the program needs no picture files of its own.
#pragma once

#include <QPixmap>
#include <QSize>

class ProgramPictures
{
public:
    // The logo at `size`: a force-travel curve on the program's blue.
    static QPixmap logo(QSize size);
    // The wide picture of the info and main windows: the logo and the product name.
    static QPixmap banner(QSize size);
};
