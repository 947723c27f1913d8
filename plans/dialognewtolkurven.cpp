// New tolerance curve: the name test is a bound lookup over every curve.
#include "dialognewtolkurven.h"

#include "editorcontrols.h"
#include "formcolours.h"
#include "formtollist.h"
#include "table.h"
#include "tdm.h"
#include "textslots.h"
#include "tolerancecurves.h"
#include "userdialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// A child of the list window that stays on top; each newCurveRequested from the list runs it
// modally with exec.
TFDialogNewTolKurven::TFDialogNewTolKurven(TFormTolList &list, TDM &dm)
    : QDialog(&list, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , Edit1(new QLineEdit(this))
    , Panel4(namedButton("Panel4", this))
    , Panel5(namedButton("Panel5", this))
    , m_list(list)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("FDialogNewTolKurven"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The name can be no longer than the TolText field, when the table reports that field.
    if (const FieldInfo *name = dm.TabTolList->field(QStringLiteral("TolText")))
        Edit1->setMaxLength(name->size);
    connect(Panel4, &QPushButton::clicked, this, &TFDialogNewTolKurven::Panel4Click);
    connect(Panel5, &QPushButton::clicked, this, &TFDialogNewTolKurven::Panel5Click);
    connect(&list, &TFormTolList::newCurveRequested, this, [this] { exec(); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Panel4);
    buttons->addWidget(Panel5);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);
}

void TFDialogNewTolKurven::showEvent(QShowEvent *event)
{
    // Texts and colours are set on every show, so they follow the language and colour settings
    // current at that moment.
    setWindowTitle(uiText(TextSlot::NewCurveTitle));
    Edit1->setToolTip(uiText(TextSlot::NewCurveNameHint));
    Panel4->setText(uiText(TextSlot::EditCurveButton));
    Panel4->setToolTip(uiText(TextSlot::EditCurveHint1) + u'\n' + uiText(TextSlot::EditCurveHint2));
    Panel5->setText(uiText(TextSlot::TakeMeasurementButton));
    Panel5->setToolTip(uiText(TextSlot::TakeMeasurementHint1) + u'\n' + uiText(TextSlot::TakeMeasurementHint2));
    formcolours::applyForm(*this);
    formcolours::applyField(*Edit1);
    Edit1->setFocus();
    QDialog::showEvent(event);
}

bool TFDialogNewTolKurven::IDTest()
{
    const QString name = Edit1->text();
    // An empty name is refused without a message; the dialog simply stays open.
    if (name.isEmpty())
        return false;
    if (ToleranceCurves(m_dm.a5).nameTaken(name)) {
        showMessage(m_dm.TabTolList->label(QStringLiteral("TolText")) + uiText(TextSlot::NameExists));
        return false;
    }
    return true;
}

bool TFDialogNewTolKurven::NewRecord()
{
    Table &curves = *m_dm.TabTolList;
    // The && chain stops at the first failing step; the last database error is then shown and the
    // pending row cancelled, so the table leaves its insert state.
    if (curves.append() && curves.setValue(QStringLiteral("TolText"), Edit1->text()) && curves.post())
        return true;
    showError(m_dm.a5.lastError());
    curves.cancel();
    return false;
}

bool TFDialogNewTolKurven::Panel2Click()
{
    // The dialog is accepted only after the name passes and the row is posted; on any refusal it
    // stays open for another name.
    if (!IDTest() || !NewRecord())
        return false;
    accept();
    return true;
}

void TFDialogNewTolKurven::Panel4Click()
{
    // The list's command runs only after the new curve is stored and the dialog has closed.
    if (Panel2Click())
        m_list.ButtBearbeitenClick();
}

void TFDialogNewTolKurven::Panel5Click()
{
    // Same order as Panel4Click, with the list's copy from the current measurement instead.
    if (Panel2Click())
        m_list.ButtAktuellCopyClick();
}
