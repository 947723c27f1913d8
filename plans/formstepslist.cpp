// Step lists and their positions; generating and numbering are one transaction each.
#include "formstepslist.h"

#include "bididbnavigator.h"
#include "editorcontrols.h"
#include "formcolours.h"
#include "navigatorhints.h"
#include "steplists.h"
#include "table.h"
#include "tablegrid.h"
#include "tdm.h"
#include "typednumber.h"
#include "updownedit.h"
#include "userdialogs.h"
#include "userformssettings.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using B = TBiDiDBNavigator::Button;

} // namespace

// ListNavigator has no Insert button; new lists are requested through Panel4's newListRequested
// signal. StepCount starts at 1 within StepLists::MinCount..MaxCount.
TFormStepsList::TFormStepsList(TDM &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , DBGrid1(new TableGrid(*dm.TabStepsList, {{.field = "Text"}}, true, this))
    , DBGrid2(new TableGrid(*dm.TabStepsWerte,
                            {{.field = "LNr", .title = Msg::NumberColumn}, {.field = "X1", .title = Msg::StepsColumn}},
                            true, this))
    , EditTolText(boundEdit(*dm.TabStepsList, "EditTolText", "Text", this))
    , ListNavigator(namedNavigator("DBNavigator1", *dm.TabStepsList, {B::First, B::Prior, B::Next, B::Last, B::Delete}, this))
    , StepNavigator(namedNavigator("DBNavigator2", *dm.TabStepsWerte,
                              {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Cancel}, this))
    , StepCount(new UpDownEdit(1, StepLists::MinCount, StepLists::MaxCount, this))
    , Edit3(new QLineEdit(this))
    , Panel1(namedButton("Panel1", this))
    , Panel3(namedButton("Panel3", this))
    , Panel4(namedButton("Panel4", this))
    , Panel5(namedButton("Panel5", this))
    , BtBack(namedButton("BtBack", this))
    , m_dm(dm)
    , m_lists(*dm.TabStepsList)
    , m_steps(*dm.TabStepsWerte)
{
    setObjectName(QStringLiteral("FormStepsList"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setMaximumWidth(90);
    Panel5->hide();

    connect(Panel1, &QPushButton::clicked, this, &TFormStepsList::Panel1Click);
    connect(Panel3, &QPushButton::clicked, this, &TFormStepsList::Panel3Click);
    connect(Panel4, &QPushButton::clicked, this, &TFormStepsList::Panel4Click);
    connect(Panel5, &QPushButton::clicked, this, &TFormStepsList::Panel5Click);
    // BtBack and Panel3 both accept, so every close goes through done, which posts edits and saves
    // the geometry.
    connect(BtBack, &QPushButton::clicked, this, &QDialog::accept);

    auto *lists = new QVBoxLayout;
    lists->addWidget(EditTolText);
    lists->addWidget(ListNavigator);
    lists->addWidget(DBGrid1, 1);
    lists->addWidget(Panel4);
    auto *generation = new QFormLayout;
    generation->addRow(caption(Msg::StepCountLabel), StepCount);
    generation->addRow(caption(Msg::StepWidthLabel), Edit3);
    generation->addRow(Panel1);
    auto *steps = new QVBoxLayout;
    steps->addWidget(StepNavigator);
    steps->addWidget(DBGrid2, 1);
    steps->addLayout(generation);
    steps->addWidget(Panel5);
    auto *columns = new QHBoxLayout;
    columns->addLayout(lists, 1);
    columns->addLayout(steps, 1);
    auto *closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(Panel3);
    closing->addWidget(BtBack);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(closing);

    // Position always comes from the SL settings; a width or height that is not set falls back to
    // 366 by 646.
    const userforms::Geometry g = userforms::readGeometry(userforms::Window::SL);
    setGeometry(g.left, g.top, g.width.value_or(366), g.height.value_or(646));
}

// Each label is kept with its text reference so that showEvent can set its text at every opening.
QLabel *TFormStepsList::caption(TextRef text)
{
    auto *label = new QLabel(this);
    m_captions.emplace_back(label, text);
    return label;
}

void TFormStepsList::showEvent(QShowEvent *event)
{
    // Settings are read again on every show; an unset size keeps the current size instead of the
    // constructor's defaults.
    const userforms::Geometry g = userforms::readGeometry(userforms::Window::SL);
    setGeometry(g.left, g.top, g.width.value_or(width()), g.height.value_or(height()));
    setWindowTitle(msgText(Msg::StepListsTitle));
    for (const auto &[label, text] : m_captions)
        label->setText(text.text());
    Panel1->setText(msgText(Msg::GenerateStepsButton));
    Panel3->setText(msgText(Msg::CloseStepsButton));
    Panel4->setText(msgText(Msg::NewStepsButton));
    Panel5->setText(msgText(Msg::RenumberStepsButton));
    BtBack->setText(uiText(TextSlot::BackButton));
    formcolours::applyForm(*this);
    for (QWidget *edit : {static_cast<QWidget *>(EditTolText), static_cast<QWidget *>(StepCount->edit()),
                          static_cast<QWidget *>(Edit3)})
        formcolours::applyField(*edit);
    for (TableGrid *grid : {DBGrid1, DBGrid2}) {
        // No column colour is passed, so both grids get the field colour for their cells.
        formcolours::applyGrid(*grid);
        grid->retitle();
    }
    SetNavigatorHints(*ListNavigator);
    SetNavigatorHints(*StepNavigator);
    QDialog::showEvent(event);
}

// Lists are posted first, then steps. 0 means there is nothing to edit: either a post failed (the
// error is shown) or there are no lists.
qint64 TFormStepsList::listToEdit()
{
    if (!m_lists.post() || !m_steps.post()) {
        showError(m_dm.a5.lastError());
        return 0;
    }
    return m_lists.isEmpty() ? 0 : m_lists.currentKey();
}

void TFormStepsList::Panel1Click()
{
    // Each stage runs only if the previous one succeeded, so the first invalid input stops the
    // action with one message, and nothing is posted until both numbers are valid.
    const std::optional<int> count = typedWholeNumberOrTell(msgText(Msg::StepCountLabel), StepCount->text(),
                                                                StepLists::MinCount, StepLists::MaxCount);
    const std::optional<double> width = count ? typedNumberOrTell(msgText(Msg::StepWidthLabel), Edit3->text()) : std::nullopt;
    const qint64 list = width ? listToEdit() : 0;
    if (list == 0)
        return;
    StepLists lists(m_dm.a5);
    // HasPositions is reported as a message rather than an error; Failed shows the StepLists
    // error.
    switch (lists.generate(list, *count, *width)) {
    case StepLists::Generation::Generated:
        break;
    case StepLists::Generation::HasPositions:
        showMessage(msgText(Msg::StepsAlreadyThere));
        break;
    case StepLists::Generation::Failed:
        showError(lists.lastError());
        break;
    }
    // The steps are refreshed after all three outcomes and moved to the first row, so the grid
    // shows what the database now holds.
    m_steps.refresh();
    m_steps.first();
}

void TFormStepsList::Panel4Click()
{
    // This only emits the signal; creating the list is left to whatever receives it.
    emit newListRequested();
}

void TFormStepsList::Panel5Click()
{
    const qint64 list = listToEdit();
    if (list == 0)
        return;
    StepLists lists(m_dm.a5);
    // A failure is shown, but the refresh below still runs.
    if (!lists.renumber(list))
        showError(lists.lastError());
    m_steps.refresh();
    m_steps.first();
}

void TFormStepsList::Panel3Click()
{
    accept();
}

void TFormStepsList::done(int result)
{
    // Steps are posted before lists, the reverse of listToEdit. If a post fails, the base done is
    // not called, so the dialog stays open with the error shown.
    if (!m_steps.post() || !m_lists.post()) {
        showError(m_dm.a5.lastError());
        return;
    }
    const userforms::Geometry geometry{.height = height(), .top = y(), .width = width(), .left = x()};
    // The same geometry is written to both the SL and SP sections.
    for (const userforms::Window section : {userforms::Window::SL, userforms::Window::SP})
        userforms::writeGeometry(section, geometry, false);
    QDialog::done(result);
}
