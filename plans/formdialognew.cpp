// New sample dialog: the number test is a bound lookup over every sample, so a filter on
// the sample view neither hides a taken number nor has to be lifted for the test.
#include "formdialognew.h"

#include "editorcontrols.h"
#include "formcolours.h"
#include "rights.h"
#include "samplecopy.h"
#include "table.h"
#include "tdm.h"
#include "textslots.h"
#include "userdialogs.h"

#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int DialogMinimumWidth = 340;  // room for the title and the button captions

} // namespace

// Every widget is created with this dialog or GroupBox2 as its parent, so Qt deletes them with the
// dialog. `dm` is held by reference and is used on every opening and click.
TFormDialogNew::TFormDialogNew(TDM &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , Edit1(new QLineEdit(this))
    , BitBtn1(namedButton("BitBtn1", this))
    , BitBtn2(namedButton("BitBtn2", this))
    , GroupBox2(new QGroupBox(this))
    , BitBtn3(namedButton("BitBtn3", GroupBox2))
    , ProgressBar1(new QProgressBar(GroupBox2))
    , Edit2(new QLineEdit(GroupBox2))
    , Label1(new QLabel(GroupBox2))
    , m_dm(dm)
{
    setObjectName(QStringLiteral("FormDialogNew"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The number is capped at the length of the SkalaID field only when the sample table describes
    // that field; otherwise QLineEdit's own limit applies.
    if (const FieldInfo *number = dm.Table1->field(QStringLiteral("SkalaID")))
        Edit1->setMaxLength(number->size);
    // QLineEdit has no double-click signal, so this filter is how a double-click on Edit1 reaches
    // Edit1DblClick.
    Edit1->installEventFilter(this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // Edit2 only displays the count of measurements still to copy, which Panel3Click's progress
    // callback writes.
    Edit2->setReadOnly(true);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The pairing is crossed: BitBtn1 runs Panel2Click (number only) and BitBtn2 runs Panel1Click
    // (copy of fields).
    connect(BitBtn1, &QPushButton::clicked, this, &TFormDialogNew::Panel2Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormDialogNew::Panel1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormDialogNew::Panel3Click);

    auto *copy = new QVBoxLayout(GroupBox2);
    copy->addWidget(BitBtn3);
    auto *progress = new QHBoxLayout;
    progress->addWidget(ProgressBar1, 1);
    progress->addWidget(Edit2);
    progress->addWidget(Label1);
    copy->addLayout(progress);
    // The progress widgets stay hidden until a complete copy runs, and Panel3Click hides them
    // again afterwards.
    for (QWidget *w : {static_cast<QWidget *>(ProgressBar1), static_cast<QWidget *>(Edit2), static_cast<QWidget *>(Label1)})
        w->hide();
    // No control of the window offers the complete copy.
    GroupBox2->hide();
    setMinimumWidth(DialogMinimumWidth);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Edit1);
    layout->addWidget(BitBtn1);
    layout->addWidget(BitBtn2);
    layout->addWidget(GroupBox2);
}

int TFormDialogNew::exec()
{
    // Without the right, the dialog is never shown and the caller gets Rejected.
    if (!CheckRight(rights::NewSample))
        return Rejected;
    return QDialog::exec();
}

void TFormDialogNew::showEvent(QShowEvent *event)
{
    // Texts and colours are set at every opening, not once in the constructor, so each opening
    // shows the current texts and scheme colours.
    setWindowTitle(m_dm.Table1->label(QStringLiteral("SkalaID")) + QStringLiteral("  ") + uiText(TextSlot::NewSampleTitle));
    BitBtn1->setText(uiText(TextSlot::FreshPlanButton));
    BitBtn2->setText(uiText(TextSlot::CopyPlanButton));
    Label1->setText(uiText(TextSlot::CopiesLeftLabel));
    BitBtn3->setText(uiText(TextSlot::CopyCompleteButton));
    GroupBox2->setTitle(uiText(TextSlot::CopyCompleteGroup));
    GroupBox2->setToolTip(uiText(TextSlot::CopyCompleteHint));
    Edit1->setToolTip(uiText(TextSlot::NewSampleNumberHint));
    formcolours::applyForm(*this);
    formcolours::applyField(*Edit1);
    // Reset at each opening, so done clears Edit1 unless this opening accepts a number.
    m_accepted = false;
    QDialog::showEvent(event);
    // Centring is done after the base showEvent. Example: an available area of 1920x1040 has
    // centre (959,519); a 340x120 dialog has rect centre (169,59); the dialog moves to (790,460).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Edit1->setFocus();
}

bool TFormDialogNew::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::MouseButtonDblClick)
        Edit1DblClick();
    // The base result is returned even after a double-click, so the event still reaches Edit1.
    return QDialog::eventFilter(watched, event);
}

void TFormDialogNew::Edit1DblClick()
{
    Edit1->setText(m_dm.Table1->asText(QStringLiteral("SkalaID")));
}

bool TFormDialogNew::IDTest()
{
    // Cleared first, so every failing path leaves the flag false.
    m_accepted = false;
    const QString number = Edit1->text();
    if (number.isEmpty())
        return false;
    // The check runs through SampleCopy on m_dm.a5 rather than on the sample view, so the view's
    // filter and current row are untouched.
    if (SampleCopy(m_dm.a5).numberTaken(number)) {
        showMessage(uiText(TextSlot::NameInUse));
        return false;
    }
    m_accepted = true;
    return true;
}

qint64 TFormDialogNew::currentSample() const
{
    Table &samples = *m_dm.Table1;
    // 0 stands for no current sample: the table is closed or empty.
    return samples.isOpen() && !samples.isEmpty() ? samples.currentKey() : 0;
}

bool TFormDialogNew::postPending()
{
    // Short-circuit: measurements are posted only after the sample posts; either failure shows
    // a5's last error.
    if (m_dm.Table1->post() && m_dm.TStatMat->post())
        return true;
    showError(m_dm.a5.lastError());
    return false;
}

void TFormDialogNew::created(qint64 mainId)
{
    // A key of 0 is the failure result of the SampleCopy calls; the dialog stays open.
    if (mainId == 0) {
        m_accepted = false;
        showError(m_dm.a5.lastError());
        return;
    }
    emit sampleCreated(mainId);
    accept();
}

void TFormDialogNew::Panel2Click()
{
    // Order matters: the number test, then storing pending edits, then creating the sample.
    if (IDTest() && postPending())
        created(SampleCopy(m_dm.a5).appendEmpty(Edit1->text()));
}

void TFormDialogNew::Panel1Click()
{
    if (!IDTest() || !postPending())
        return;
    const qint64 from = currentSample();
    SampleCopy copy(m_dm.a5);
    // With no current sample, this falls back to a sample with only the number.
    created(from != 0 ? copy.copyFields(from, Edit1->text(), true) : copy.appendEmpty(Edit1->text()));
}

void TFormDialogNew::Panel3Click()
{
    const qint64 from = currentSample();
    // The current sample is read before the test; without one, the click does nothing and shows no
    // message.
    if (!IDTest() || from == 0 || !postPending())
        return;
    // Closing comes before the copy and dataWindowsBack after created, so the windows return
    // whether the copy succeeded or failed.
    emit dataWindowsClosing();
    for (QWidget *w : {static_cast<QWidget *>(ProgressBar1), static_cast<QWidget *>(Edit2), static_cast<QWidget *>(Label1)})
        w->show();
    // Example: 30 of 120 copied sets the bar to 30/120 and Edit2 to 90. repaint paints at once,
    // because the copy keeps control inside this call.
    const qint64 mainId = SampleCopy(m_dm.a5).copyComplete(from, Edit1->text(), [this](int copied, int total) {
        ProgressBar1->setMaximum(total);
        ProgressBar1->setValue(copied);
        Edit2->setText(QString::number(total - copied));
        repaint();
    });
    for (QWidget *w : {static_cast<QWidget *>(ProgressBar1), static_cast<QWidget *>(Edit2), static_cast<QWidget *>(Label1)})
        w->hide();
    created(mainId);
    emit dataWindowsBack();
}

void TFormDialogNew::done(int result)
{
    // An accepted number stays for the next opening; any other text goes.
    if (!m_accepted)
        Edit1->clear();
    QDialog::done(result);
}
