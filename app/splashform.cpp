// Splash window: a white panel; the texts come from the maker texts.
#include "splashform.h"

#include "globals.h"
#include "programpictures.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>

// Builds a frameless splash-screen window. The three labels are children of the window, so Qt
// frees them along with it.
TSplashForm::TSplashForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , Image1(new QLabel(this))
    , StaticText1(new QLabel(this))
    , Label2(new QLabel(this))
{
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(564, 75);
    // Without autofill, the white Window colour set below would not be painted behind the labels.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, QColor(0x1f, 0x3b, 0x73));
    setPalette(palette);
    Image1->setObjectName(QStringLiteral("Image1"));
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    Label2->setObjectName(QStringLiteral("Label2"));

    globals::SetMakerTexts();
    Image1->setPixmap(ProgramPictures::logo(QSize(60, 60)));
    StaticText1->setText(QStringLiteral("VandorGraphM 9.0L"));
    QFont big = StaticText1->font();
    // The product line is scaled to 1.6 times the default size, so a 9 pt font becomes 14.4 pt
    // bold.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    StaticText1->setFont(big);
    Label2->setText(QStringLiteral("\u00A9 ") + globals::CopyrightText);
    StaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignBottom);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 6, 12, 6);
    // The picture spans both rows of column 0. The stretch on column 1 pushes both texts against
    // the right margin.
    layout->addWidget(Image1, 0, 0, 2, 1);
    layout->addWidget(StaticText1, 0, 1);
    layout->addWidget(Label2, 1, 1);
    layout->setColumnStretch(1, 1);
}

void TSplashForm::showNow()
{
    // Centres the window on the available area. For a 1920 x 1040 area the centre is (959, 519),
    // minus the window's own centre (281, 37), which moves it to (678, 482). Without a primary
    // screen the window keeps its position.
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // Painting at once and handling the pending events makes the window visible before control
    // returns to the caller.
    repaint();
    QApplication::processEvents();
}
