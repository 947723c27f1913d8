// Info window: plain-text labels, filled each time it shows.
#include "finfo.h"

#include "globals.h"
#include "programpictures.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Labels built here are right-aligned and plain text, so maker texts holding markup characters are
// shown literally.
QLabel *rightText(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// Every label is parented to the dialog, which deletes it together with itself; the text labels
// get their names in rightText, the others in the body.
TFInfo::TFInfo(QWidget *parent)
    : QDialog(parent)
    , Image1(new QLabel(this))
    , Image2(new QLabel(this))
    , Label1(new QLabel(this))
    , StaticText2(rightText(this, "StaticText2"))
    , StaticText4(rightText(this, "StaticText4"))
    , StaticText5(rightText(this, "StaticText5"))
    , StaticText6(rightText(this, "StaticText6"))
{
    setObjectName(QStringLiteral("FInfo"));
    setWindowTitle(QStringLiteral("Info"));
    setWindowFlag(Qt::Tool);
    setFixedSize(439, 319);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2->setObjectName(QStringLiteral("Image2"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Image1->setPixmap(ProgramPictures::logo(QSize(32, 32)));
    // Image1 gets its picture but stays hidden and is never added to the layout.
    Image1->hide();
    Image2->setPixmap(ProgramPictures::banner(QSize(380, 90)));
    Image2->setAlignment(Qt::AlignCenter);
    Label1->setTextFormat(Qt::PlainText);
    QFont bold = Label1->font();
    bold.setBold(true);
    // Scaling by 1.2 turns for example a 9 pt font into 10.8 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    Label1->setFont(bold);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Image2);
    layout->addSpacing(8);
    layout->addWidget(Label1, 0, Qt::AlignHCenter);
    // The stretch pushes the four text lines to the bottom, leaving picture and product line at
    // the top.
    layout->addStretch();
    layout->addWidget(StaticText2);
    layout->addWidget(StaticText4);
    layout->addWidget(StaticText5);
    layout->addWidget(StaticText6);
}

void TFInfo::showEvent(QShowEvent *event)
{
    // Texts are set on each show, not in the constructor, so changes to the globals between shows
    // are picked up.
    Label1->setText(QStringLiteral("VandorGraphM 9.0L"));
    StaticText2->setText(QStringLiteral("\u00A9 ") + globals::CopyrightText);
    StaticText4->setText(globals::CompanyText2.isEmpty() ? globals::CompanyText
                                                         : globals::CompanyText + QLatin1Char('\n') + globals::CompanyText2);
    StaticText5->setText(globals::AddressText);
    StaticText6->setText(globals::WebText);
    for (QLabel *line : {StaticText5, StaticText6})
        line->setVisible(!line->text().isEmpty());
    QDialog::showEvent(event);
}

void TFInfo::keyPressEvent(QKeyEvent *event)
{
    // Esc closes directly; every other key goes to QDialog's own handling.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
