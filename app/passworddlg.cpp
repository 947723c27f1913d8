// Log-on by name: reads PRUEFER and writes the active tester into the set-up record.
#include "passworddlg.h"

#include "globals.h"
#include "programpictures.h"
#include "table.h"
#include "tdm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(int slot, const QString &fallback)
{
    const QString value = globals::DictText[std::size_t(slot)];
    return value.trimmed().isEmpty() ? fallback : value;
}

Table *openTable(Table *table)
{
    return table && table->isOpen() ? table : nullptr;
}

} // namespace

TPasswordDlg::TPasswordDlg(QWidget *parent)
    : QDialog(parent)
    , Image1(new QLabel(this))
    , Label1(new QLabel(this))
    , DBCtrlGrid1(new QListWidget(this))
    , dxButton1(new QPushButton(QStringLiteral("OK"), this))
    , dxButton2(new QPushButton(this))
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    Image1->setObjectName(QStringLiteral("Image1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    dxButton1->setObjectName(QStringLiteral("dxButton1"));
    dxButton2->setObjectName(QStringLiteral("dxButton2"));
    Image1->setPixmap(ProgramPictures::banner(QSize(260, 48)));
    Label1->setTextFormat(Qt::PlainText);
    dxButton1->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(dxButton2);
    buttons->addStretch();
    buttons->addWidget(dxButton1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Image1);
    layout->addWidget(Label1);
    layout->addWidget(DBCtrlGrid1, 1);
    layout->addLayout(buttons);
    resize(320, 360);

    connect(dxButton1, &QPushButton::clicked, this, &TPasswordDlg::dxButton1Click);
    connect(dxButton2, &QPushButton::clicked, this, &TPasswordDlg::dxButton2Click);
    connect(DBCtrlGrid1, &QListWidget::itemActivated, this, &TPasswordDlg::dxButton1Click);
}

void TPasswordDlg::showEvent(QShowEvent *event)
{
    setWindowTitle(text(485, QStringLiteral("Prüfer anmelden")));
    Label1->setText(text(549, QStringLiteral("Bitte wählen Sie Ihren Namen.")));
    dxButton2->setText(text(548, QStringLiteral("Beenden")));
    if (globals::FieldColor.isValid()) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, globals::FieldColor);
        setPalette(palette);
    }

    DBCtrlGrid1->clear();
    Table *testers = openTable(DM ? DM->TPruef : nullptr);
    Table *setup = openTable(DM ? DM->TabSetUp : nullptr);
    const int active = setup ? setup->asInt(QStringLiteral("ActiveUserCode")) : 0;
    if (testers) {
        const int code = testers->fieldIndex(QStringLiteral("Code"));
        const int name = testers->fieldIndex(QStringLiteral("Pruefer"));
        for (const QVariantList &row : testers->rows()) {
            auto *item = new QListWidgetItem(row.value(name).toString(), DBCtrlGrid1);
            item->setData(Qt::UserRole, row.value(code));
            if (row.value(code).toInt() == active)
                DBCtrlGrid1->setCurrentItem(item);
        }
    }
    if (!DBCtrlGrid1->currentItem() && DBCtrlGrid1->count() > 0)
        DBCtrlGrid1->setCurrentRow(0);
    QDialog::showEvent(event);
}

void TPasswordDlg::dxButton1Click()
{
    const QListWidgetItem *item = DBCtrlGrid1->currentItem();
    Table *testers = openTable(DM ? DM->TPruef : nullptr);
    Table *setup = openTable(DM ? DM->TabSetUp : nullptr);
    if (item && testers && testers->locate(QStringLiteral("Code"), item->data(Qt::UserRole))) {
        globals::LogonText = testers->asText(QStringLiteral("Pruefer"));
        if (setup) {
            setup->edit();
            setup->setValue(QStringLiteral("ActiveUserCode"), testers->value(QStringLiteral("Code")));
            setup->setValue(QStringLiteral("ActiveUserName"), testers->value(QStringLiteral("Pruefer")));
            setup->setValue(QStringLiteral("ActiveLevel"), testers->value(QStringLiteral("Level")));
            setup->post();
        }
    } else {
        // Without testers nobody can be chosen; a blank still counts as logged on, so the
        // dialog does not return on every activation.
        globals::LogonText = QStringLiteral(" ");
    }
    accept();
}

void TPasswordDlg::dxButton2Click()
{
    globals::LogonText = QLatin1String(QuitText);
    reject();
}
