// Yes/no dialog: each button finishes the dialog with the modal result its callers test.
#include "okrightdlg.h"

#include "applicationtitle.h"
#include "globals.h"
#include "programpictures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// dxButton1 carries the message, dxButton2 is "OK" and dxButton3 is "x"; only the two small
// buttons are connected, so a click on the message does nothing.
TOKRightDlg::TOKRightDlg(QWidget *parent)
    : QDialog(parent)
    , Image1(new QLabel(this))
    , dxButton1(new QPushButton(this))
    , dxButton2(new QPushButton(QStringLiteral("OK"), this))
    , dxButton3(new QPushButton(QStringLiteral("x"), this))
{
    setObjectName(QStringLiteral("OKRightDlg"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(369, 272);
    Image1->setObjectName(QStringLiteral("Image1"));
    dxButton1->setObjectName(QStringLiteral("dxButton1"));
    dxButton2->setObjectName(QStringLiteral("dxButton2"));
    dxButton3->setObjectName(QStringLiteral("dxButton3"));

    Image1->setAlignment(Qt::AlignCenter);
    dxButton1->setFlat(true);
    // The message button takes no focus, so Enter always reaches the default OK button.
    dxButton1->setFocusPolicy(Qt::NoFocus);
    dxButton1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    dxButton1->setStyleSheet(QStringLiteral("QPushButton { text-align: center; padding: 8px; }"));
    dxButton2->setDefault(true);
    // Hidden by default: a plain exec() shows OK alone, and only ask() shows the "x".
    dxButton3->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(dxButton2);
    buttons->addWidget(dxButton3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Image1);
    layout->addWidget(dxButton1, 1);
    layout->addLayout(buttons);

    // done(6) or done(7) makes exec() return that value; Esc or the window's close reject it with
    // 0.
    connect(dxButton2, &QPushButton::clicked, this, [this] { done(ResultYes); });
    connect(dxButton3, &QPushButton::clicked, this, [this] { done(ResultNo); });
}

int TOKRightDlg::ask(const QString &question)
{
    dxButton3->show();
    dxButton1->setText(question);
    const int result = exec();
    // Hidden again so that later plain exec() calls inform with OK alone.
    dxButton3->hide();
    // Anything but 6 counts as no: for example Esc gives 0, which becomes 7.
    return result == ResultYes ? ResultYes : ResultNo;
}

void TOKRightDlg::showEvent(QShowEvent *event)
{
    setWindowTitle(applicationtitle::get());
    Image1->setPixmap(ProgramPictures::banner(QSize(260, 48)));
    QPalette palette = this->palette();
    // An invalid FieldColor keeps the palette's own window colour.
    palette.setColor(QPalette::Window, globals::FieldColor.isValid() ? globals::FieldColor : palette.color(QPalette::Window));
    setPalette(palette);
    // Without auto-fill, the Window colour set above would not paint the background.
    setAutoFillBackground(true);
    dxButton2->setFocus();
    QDialog::showEvent(event);
}
