// Maintenance window: each action ends in programMustEnd, as the tables stay closed.
#include "reorgdb.h"

#include "database.h"
#include "databasemaintenance.h"
#include "globals.h"
#include "plaintext.h"
#include "rights.h"
#include "textslots.h"
#include "userdialogs.h"
#include "workingdatabase.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Right number of "delete samples" (PRUEFER.YNProbennummerDel).
constexpr int RightDeleteSamples = 9;

} // namespace

TReorgDB::TReorgDB(WorkingDatabase &working, QWidget *parent)
    : QDialog(parent)
    , StatusBar1(new QStatusBar(this))
    , GroupBox1(new QGroupBox(this))
    , Button1(new QPushButton(GroupBox1))
    , Button2(new QPushButton(GroupBox1))
    , ProgressBar1(new QProgressBar(GroupBox1))
    , Memo1(new QPlainTextEdit(GroupBox1))
    , m_working(working)
{
    setObjectName(QStringLiteral("ReorgDB"));
    setWindowFlag(Qt::Tool);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Button2 stays hidden until the status bar is double-clicked; the progress bar shows only
    // once MakeIndex() starts.
    Button2->hide();
    ProgressBar1->hide();
    // The range is 0..3: MakeIndex() sets 1 before the work and 3 after it.
    ProgressBar1->setRange(0, 3);
    Memo1->hide();
    Memo1->setReadOnly(true);
    StatusBar1->setSizeGripEnabled(false);
    // A status bar has no double-click signal, so the event filter catches the double click.
    StatusBar1->installEventFilter(this);

    auto *group = new QVBoxLayout(GroupBox1);
    group->addWidget(Button1);
    group->addWidget(Button2);
    group->addWidget(ProgressBar1);
    group->addWidget(Memo1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(StatusBar1);
    resize(360, 170);

    connect(Button1, &QPushButton::clicked, this, &TReorgDB::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TReorgDB::Button2Click);
}

void TReorgDB::showEvent(QShowEvent *event)
{
    QApplication::processEvents();
    if (globals::FormColor.isValid()) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, globals::FormColor);
        setPalette(palette);
    }
    setWindowTitle(uiText(TextSlot::MaintenanceTitle));
    Button1->setText(plaintext::caption(uiText(TextSlot::ReorganiseButton)));
    Button1->setToolTip(plaintext::hint(uiText(TextSlot::ReorganiseHint1) + QLatin1Char('\n') + uiText(TextSlot::ReorganiseHint2) + QLatin1Char('\n') + uiText(TextSlot::ReorganiseHint3)));
    Button2->setText(plaintext::caption(uiText(TextSlot::DeleteAllDataButton)));
    QDialog::showEvent(event);
}

bool TReorgDB::eventFilter(QObject *watched, QEvent *event)
{
    // The double click is acted on and still passed on, not consumed.
    if (watched == StatusBar1 && event->type() == QEvent::MouseButtonDblClick)
        StatusBar1DblClick();
    return QDialog::eventFilter(watched, event);
}

void TReorgDB::StatusBar1DblClick()
{
    Button2->show();
}

void TReorgDB::Button1Click()
{
    reorganise();
}

void TReorgDB::Button2Click()
{
    // Both questions must be answered yes, and the right is checked only after them; any refusal
    // returns with nothing changed.
    if (!askYesNo(uiText(TextSlot::DeleteAllDataQuestion)) || !askYesNo(uiText(TextSlot::DeleteAllDataConfirm)))
        return;
    if (!CheckRight(RightDeleteSamples))
        return;
    // Once the tables are closed the program must end, so even a failed deletion emits
    // programMustEnd.
    globals::AppClosing = globals::FlagTrue;
    m_working.closeTables();
    QString error;
    Database *db = m_working.database();
    // A missing database counts as a failure, shown with whatever error text is available.
    if (!db || !DatabaseMaintenance::deleteAllMeasuredData(*db, error)) {
        showError(uiText(TextSlot::ReorganiseFailed) + QStringLiteral("\n\n") + error);
        emit programMustEnd();
        accept();
        return;
    }
    // The deletion succeeded, so the reorganisation runs on the emptied file and ends the program.
    reorganise();
}

void TReorgDB::reorganise()
{
    StatusBar1->showMessage(uiText(TextSlot::ReorganiseWorking));
    // The wait cursor is restored before any message box shows.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = MakeIndex();
    QApplication::restoreOverrideCursor();
    if (ok) {
        StatusBar1->showMessage(uiText(TextSlot::ReorganiseDone));
        showMessage(uiText(TextSlot::ReorganiseFinished));
    }
    // Emitted on success and on failure alike, because MakeIndex() has closed the tables either
    // way.
    emit programMustEnd();
    accept();
}

bool TReorgDB::MakeIndex()
{
    // MakeIndex() sets AppClosing itself, so both the Button1 path and the Button2 path mark the
    // program as closing.
    globals::AppClosing = globals::FlagTrue;
    ProgressBar1->show();
    ProgressBar1->setValue(1);
    m_working.closeTables();
    QString error;
    Database *db = m_working.database();
    const bool ok = db && DatabaseMaintenance::reorganise(*db, error);
    ProgressBar1->setValue(3);
    if (!ok) {
        // The error text is appended only when there is one, so an empty error adds no blank
        // lines.
        showError(uiText(TextSlot::ReorganiseFailed) + (error.isEmpty() ? QString() : QStringLiteral("\n\n") + error));
        return false;
    }
    return true;
}
