// Log-on: a name from PRUEFER and, where the tester has one, the password, checked
// against the stored hash. The typed text is never kept beyond the check.
#include "passworddlg.h"

#include "formpruef.h"
#include "globals.h"
#include "passwordhash.h"
#include "programpictures.h"
#include "rights.h"
#include "table.h"
#include "textslots.h"
#include "tdm.h"
#include "testerrecords.h"
#include "userdialogs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Two names per grid row; both gridRows() and the cell width in listTesters() divide by it.
constexpr int GridColumns = 2;

// Callers test one pointer: a table that is missing or not open both give null.
Table *openTable(Table *table)
{
    return table && table->isOpen() ? table : nullptr;
}

// A hovered label is underlined, blue and shows a hand cursor; otherwise it uses LinkFontColor and
// an arrow, so Label6 looks like a link.
void setLinkStyle(QLabel *label, bool hovered)
{
    QFont font = label->font();
    font.setUnderline(hovered);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, hovered ? QColor(Qt::blue) : globals::LinkFontColor);
    label->setPalette(palette);
    label->setCursor(hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace

TPasswordDlg::TPasswordDlg(QWidget *parent)
    : QDialog(parent)
    , Image1(new QLabel(this))
    , Label1(new QLabel(this))
    , DBCtrlGrid1(new QListWidget(this))
    , PasswordLabel(new QLabel(this))
    , Password(new QLineEdit(this))
    , Label2(new QLabel(this))
    , Label6(new QLabel(this))
    , dxButton1(new QPushButton(QStringLiteral("OK"), this))
    , dxButton2(new QPushButton(this))
{
    setObjectName(QStringLiteral("PasswordDlg"));
    // With CustomizeWindowHint and only WindowTitleHint, the title bar shows no close button, so
    // the buttons or a key must end the dialog.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    Image1->setObjectName(QStringLiteral("Image1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    PasswordLabel->setObjectName(QStringLiteral("PasswordLabel"));
    Password->setObjectName(QStringLiteral("Password"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label6->setObjectName(QStringLiteral("Label6"));
    dxButton1->setObjectName(QStringLiteral("dxButton1"));
    dxButton2->setObjectName(QStringLiteral("dxButton2"));

    Image1->setPixmap(ProgramPictures::banner(QSize(260, 48)));
    Label1->setTextFormat(Qt::PlainText);
    Label2->setTextFormat(Qt::PlainText);
    Label6->setTextFormat(Qt::PlainText);
    // A QLabel has no click signal; the filter gives Label6 its hover style and its click.
    Label6->installEventFilter(this);
    Password->setEchoMode(QLineEdit::Password);
    PasswordLabel->setBuddy(Password);
    // Left-to-right flow with wrapping fills rows of cells; the grid size set in listTesters()
    // makes each cell half the width.
    DBCtrlGrid1->setFlow(QListView::LeftToRight);
    DBCtrlGrid1->setWrapping(true);
    DBCtrlGrid1->setResizeMode(QListView::Adjust);
    DBCtrlGrid1->setUniformItemSizes(true);
    dxButton1->setDefault(true);
    // Because the quit button does not become the default when it has focus, Enter still triggers
    // OK.
    dxButton2->setAutoDefault(false);

    auto *passwordRow = new QHBoxLayout;
    passwordRow->addWidget(PasswordLabel);
    passwordRow->addWidget(Password, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(dxButton2);
    buttons->addStretch();
    buttons->addWidget(dxButton1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Image1);
    layout->addWidget(Label1);
    layout->addWidget(DBCtrlGrid1);
    layout->addLayout(passwordRow);
    layout->addWidget(Label2);
    layout->addWidget(Label6);
    layout->addLayout(buttons);
    setFixedWidth(320);

    connect(dxButton1, &QPushButton::clicked, this, &TPasswordDlg::dxButton1Click);
    connect(dxButton2, &QPushButton::clicked, this, &TPasswordDlg::dxButton2Click);
    connect(DBCtrlGrid1, &QListWidget::itemClicked, this, &TPasswordDlg::DBCtrlGrid1Click);
}

int TPasswordDlg::gridRows(int testers)
{
    // Rounds up and clamps: 5 testers give (5+1)/2 = 3 rows; 0 testers give 0, raised to 1; 9
    // testers give 5, cut to 3.
    return std::clamp((testers + GridColumns - 1) / GridColumns, 1, 3);
}

void TPasswordDlg::showEvent(QShowEvent *event)
{
    // Texts are taken on every show, so they follow the current language.
    setWindowTitle(uiText(TextSlot::LogOnTitle));
    Label1->setText(uiText(TextSlot::ChooseNameLabel));
    dxButton2->setText(uiText(TextSlot::ExitCommand));
    PasswordLabel->setText(uiText(TextSlot::PasswordLabel));
    Label6->setText(uiText(TextSlot::LogOnTitle));
    Label2->setText(globals::CopyrightText + QStringLiteral(" 9.0"));
    setLinkStyle(Label6, false);
    if (globals::FieldColor.isValid()) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, globals::FieldColor);
        setPalette(palette);
    }
    // Emptied on each show, so nothing typed at an earlier log-on remains.
    Password->clear();
    listTesters();
    QDialog::showEvent(event);
}

void TPasswordDlg::listTesters()
{
    // listTesters() runs on each show and after the tester window, so without clearing, every name
    // would appear again.
    DBCtrlGrid1->clear();
    Table *testers = openTable(DM ? DM->TPruef : nullptr);
    Table *setup = openTable(DM ? DM->TabSetUp : nullptr);
    // With the settings table closed, active is 0; only a tester with code 0 would then be
    // preselected, and otherwise the first row is chosen below.
    const int active = setup ? setup->asInt(QStringLiteral("ActiveUserCode")) : 0;
    if (testers) {
        const int code = testers->fieldIndex(QStringLiteral("Code"));
        const int name = testers->fieldIndex(QStringLiteral("Pruefer"));
        for (const QVariantList &row : testers->rows()) {
            auto *item = new QListWidgetItem(row.value(name).toString(), DBCtrlGrid1);
            // The code is kept with the item, so locateChosen() finds the record by code rather
            // than by the displayed name.
            item->setData(Qt::UserRole, row.value(code));
            if (row.value(code).toInt() == active)
                DBCtrlGrid1->setCurrentItem(item);
        }
        // The rights are read only when the testers table is open.
        rights::setTesters(TesterRecords::readRights(DM->a5));
    }
    // This is the fallback when no tester's code matched the active one.
    if (!DBCtrlGrid1->currentItem() && DBCtrlGrid1->count() > 0)
        DBCtrlGrid1->setCurrentRow(0);
    // Before the first layout the viewport can be 0 wide; the fallback of 280 gives cells 280/2 -
    // 2 = 138 wide.
    const int width = DBCtrlGrid1->viewport()->width() > 0 ? DBCtrlGrid1->viewport()->width() : 280;
    DBCtrlGrid1->setGridSize(QSize(width / GridColumns - 2, GridRowHeight));
    // For example, 3 testers give 2 rows: 2 × 39 = 78, plus the frame at top and bottom.
    DBCtrlGrid1->setFixedHeight(gridRows(DBCtrlGrid1->count()) * GridRowHeight + 2 * DBCtrlGrid1->frameWidth());
}

bool TPasswordDlg::locateChosen()
{
    const QListWidgetItem *item = DBCtrlGrid1->currentItem();
    Table *testers = openTable(DM ? DM->TPruef : nullptr);
    // Returns false for no current item, a closed table or a code not found. On true, the table's
    // current record is the chosen tester, which passwordAccepted() and the log-on read, so it
    // must run first.
    return item && testers && testers->locate(QStringLiteral("Code"), item->data(Qt::UserRole));
}

bool TPasswordDlg::passwordAccepted()
{
    // The box is cleared whether or not the password matched, so the typed text goes no further
    // than this check.
    const bool accepted = PasswordHash::matches(DM->TPruef->asText(QStringLiteral("Passwort")), Password->text());
    Password->clear();
    if (!accepted) {
        showWarning(uiText(TextSlot::WrongPassword));
        Password->setFocus();
    }
    return accepted;
}

void TPasswordDlg::DBCtrlGrid1Click()
{
    if (!locateChosen())
        return;
    // With no stored password the tester logs on at once; otherwise the focus moves to the box, so
    // typing and then Enter reaches OK.
    if (DM->TPruef->asText(QStringLiteral("Passwort")).isEmpty())
        dxButton1Click();
    else
        Password->setFocus();
}

void TPasswordDlg::dxButton1Click()
{
    if (!locateChosen()) {
        // Without testers nobody can be chosen; a blank still counts as logged on, so the
        // dialog does not return on every activation, and nobody holds a right.
        globals::LogonText = QStringLiteral(" ");
        rights::setActiveTester(0);
        accept();
        return;
    }
    if (!passwordAccepted())
        return;
    Table *testers = DM->TPruef;
    globals::LogonText = testers->asText(QStringLiteral("Pruefer"));
    // The active-tester fields are written only when the settings table is open; the log-on goes
    // on without them.
    if (Table *setup = openTable(DM->TabSetUp)) {
        setup->edit();
        setup->setValue(QStringLiteral("ActiveUserCode"), testers->value(QStringLiteral("Code")));
        setup->setValue(QStringLiteral("ActiveUserName"), testers->value(QStringLiteral("Pruefer")));
        setup->setValue(QStringLiteral("ActiveLevel"), testers->value(QStringLiteral("Level")));
        postOrTell(*setup);
    }
    // Rights are fed for the located tester after its settings are posted, then the dialog closes
    // as accepted.
    TesterRecords::feedRights(DM->a5, testers->asInt(QStringLiteral("Code")));
    accept();
}

void TPasswordDlg::dxButton2Click()
{
    Password->clear();
    // The caller tells a quit from a log-on by this text, since reject() alone does not say which.
    globals::LogonText = QLatin1String(QuitText);
    reject();
}

void TPasswordDlg::Label6Click()
{
    // The tester window asks for the same choice and password as a log-on; a wrong password shows
    // its message and stops here.
    if (!locateChosen() || !passwordAccepted())
        return;
    if (!CheckManageTesters(DM->TPruef->asInt(QStringLiteral("Code"))) || !FormPruef)
        return;
    FormPruef->exec();
    // Relisted so that the grid shows PRUEFER as it stands after the tester window closes.
    listTesters();
}

bool TPasswordDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label6) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
            setLinkStyle(Label6, event->type() == QEvent::Enter);
        else if (event->type() == QEvent::MouseButtonRelease)
            Label6Click();
    }
    // Events are passed on, never consumed, so Label6 keeps its normal handling.
    return QDialog::eventFilter(watched, event);
}
