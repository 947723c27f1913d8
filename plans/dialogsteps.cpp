// New step list: the name test is a bound lookup over every list.
#include "dialogsteps.h"

#include "editorcontrols.h"
#include "formcolours.h"
#include "formstepslist.h"
#include "steplists.h"
#include "table.h"
#include "tdm.h"
#include "textslots.h"
#include "userdialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// A child of the list window, run modally by exec each time the list emits newListRequested.
TFDialogSteps::TFDialogSteps(TFormStepsList &list, TDM &dm)
    : QDialog(&list), Edit1(new QLineEdit(this)), Panel2(namedButton("Panel2", this)), m_dm(dm)
{
    setObjectName(QStringLiteral("FDialogSteps"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The name is limited to the Text field's size when the table reports that field.
    if (const FieldInfo *name = dm.TabStepsList->field(QStringLiteral("Text")))
        Edit1->setMaxLength(name->size);
    connect(Panel2, &QPushButton::clicked, this, &TFDialogSteps::Panel2Click);
    connect(&list, &TFormStepsList::newListRequested, this, [this] { exec(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Edit1);
    layout->addWidget(Panel2);
}

void TFDialogSteps::showEvent(QShowEvent *event)
{
    setWindowTitle(msgText(Msg::NewStepListTitle));
    Panel2->setText(msgText(Msg::EnterStepsButton));
    formcolours::applyForm(*this);
    formcolours::applyField(*Edit1);
    QDialog::showEvent(event);
}

void TFDialogSteps::Panel2Click()
{
    const QString name = Edit1->text();
    // An empty name leaves the dialog open without a message; a taken name shows a message built
    // from the name caption.
    if (name.isEmpty())
        return;
    if (StepLists(m_dm.a5).nameTaken(name)) {
        showMessage(uiText(TextSlot::NameCaption) + uiText(TextSlot::NameExists));
        return;
    }
    Table &lists = *m_dm.TabStepsList;
    // The first failing step stops the chain; its error is shown, the pending row cancelled, and
    // the dialog stays open.
    if (!lists.append() || !lists.setValue(QStringLiteral("Text"), name) || !lists.post()) {
        showError(m_dm.a5.lastError());
        lists.cancel();
        return;
    }
    accept();
}
