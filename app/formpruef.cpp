// Tester window over PRUEFER. The password column is never shown; only its hash is stored.
#include "formpruef.h"

#include "bididbnavigator.h"
#include "navigatorhints.h"
#include "fieldbinding.h"
#include "globals.h"
#include "passwordhash.h"
#include "rights.h"
#include "table.h"
#include "tablemodel.h"
#include "tdm.h"
#include "testerrecords.h"
#include "textslots.h"
#include "userdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The grid's minimum width is this value plus both frame edges, so the single visible column (the
// name, which bind sets to this width) fits in the grid.
constexpr int NameColumnWidth = 228;
constexpr int PasswordEditWidth = 140;

// Builds one of the two masked entry fields for a new password; the object name is passed in so
// each field can be found by its own name.
QLineEdit *passwordEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMinimumWidth(PasswordEditWidth);
    return edit;
}

} // namespace

TFormPruef::TFormPruef(QWidget *parent)
    : QDialog(parent)
    , EditPruefer(new QLineEdit(this))
    , DBNavigator(new TBiDiDBNavigator(this))
    , DBGrid1(new QTableView(this))
    , DBComboBox1(new QComboBox(this))
    , Label1(new QLabel(this))
    , NewPassword1(passwordEdit("NewPassword1", this))
    , NewPassword2(passwordEdit("NewPassword2", this))
    , dxButton1(new QPushButton(this))
    , BtBack(new QPushButton(this))
    , m_newLabel(new QLabel(this))
    , m_repeatLabel(new QLabel(this))
    , m_levelLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("FormPruef"));
    EditPruefer->setObjectName(QStringLiteral("EditPruefer"));
    DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    // Only the levels 0 and 1 can be chosen; bind connects this box to the Level field.
    DBComboBox1->addItems({QStringLiteral("0"), QStringLiteral("1")});
    Label1->setObjectName(QStringLiteral("Label1"));
    dxButton1->setObjectName(QStringLiteral("dxButton1"));
    BtBack->setObjectName(QStringLiteral("BtBack"));
    // Neither button may become the dialog's default, so pressing Enter in an edit does not apply
    // a password or close the window.
    BtBack->setAutoDefault(false);
    dxButton1->setAutoDefault(false);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setMinimumWidth(NameColumnWidth + 2 * DBGrid1->frameWidth());

    auto *rightsPanel = new QGridLayout;
    // Builds one check box per right, stacked in a single column in the order of RightCaptions;
    // index i gets the object name DBCheckBox(i+1), so index 0 becomes DBCheckBox1.
    for (std::size_t i = 0; i < DBCheckBox.size(); ++i) {
        DBCheckBox[i] = new QCheckBox(this);
        DBCheckBox[i]->setObjectName(QStringLiteral("DBCheckBox%1").arg(i + 1));
        rightsPanel->addWidget(DBCheckBox[i], int(i), 0);
    }
    auto *passwordPanel = new QFormLayout;
    passwordPanel->addRow(m_newLabel, NewPassword1);
    passwordPanel->addRow(m_repeatLabel, NewPassword2);
    passwordPanel->addRow(dxButton1);

    auto *left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(EditPruefer);
    left->addWidget(DBNavigator);
    left->addWidget(DBGrid1, 1);
    auto *level = new QFormLayout;
    level->addRow(m_levelLabel, DBComboBox1);
    auto *right = new QVBoxLayout;
    right->addLayout(level);
    right->addLayout(rightsPanel);
    right->addLayout(passwordPanel);
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(BtBack, 0, Qt::AlignRight);

    connect(dxButton1, &QPushButton::clicked, this, &TFormPruef::dxButton1Click);
    // Back closes the dialog with accept; done then sends this close, like every other way of
    // closing, through finish.
    connect(BtBack, &QPushButton::clicked, this, &QDialog::accept);
}

// This runs only once, from the first showEvent that finds the data module. Box i is bound to
// flagFields()[i], so that list must hold at least twelve names, in the same order as
// RightCaptions.
void TFormPruef::bind(Table &testers)
{
    m_bound = true;
    new FieldBinding(testers, QStringLiteral("Pruefer"), EditPruefer);
    new FieldBinding(testers, QStringLiteral("Level"), DBComboBox1);
    const QStringList &flags = TesterRecords::flagFields();
    for (std::size_t i = 0; i < DBCheckBox.size(); ++i)
        new FieldBinding(testers, flags[qsizetype(i)], DBCheckBox[i]);
    DBNavigator->setDataSource(&testers);
    // The name edit takes the focus first, so that a name being typed is finished before the
    // navigator moves, inserts or deletes.
    connect(DBNavigator, &TBiDiDBNavigator::beforeAction, EditPruefer, [this] { EditPruefer->setFocus(); });

    auto *model = new TableModel(testers, DBGrid1);
    DBGrid1->setModel(model);
    // Only the name is shown: the level has its own box, and the password never appears.
    for (int column = 0; column < model->columnCount(); ++column)
        DBGrid1->setColumnHidden(column, model->fieldName(column) != QLatin1String("Pruefer"));
    // The name column is found by the table's field index, which is used here as the column number
    // in the view.
    DBGrid1->setColumnWidth(testers.fieldIndex(QStringLiteral("Pruefer")), NameColumnWidth);
    // Keeps the grid's selected row on the table's current row. A negative row number, meaning
    // there is no current row (for example in an empty table), leaves the grid as it is.
    const auto selectCurrent = [this, &testers] {
        if (testers.rowNumber() >= 0 && DBGrid1->currentIndex().row() != testers.rowNumber())
            DBGrid1->selectRow(testers.rowNumber());
    };
    connect(&testers, &Table::rowChanged, DBGrid1, selectCurrent);
    connect(&testers, &Table::viewChanged, DBGrid1, selectCurrent);
    // This is the other direction: a row picked in the grid moves the table. The row comparisons
    // stop the two handlers from calling each other in a loop, because the move emits rowChanged
    // and selectCurrent then finds the grid already on that row.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [&testers](const QModelIndex &current) {
                if (current.isValid() && current.row() != testers.rowNumber())
                    testers.moveToRow(current.row());
            });
    // Selects in the grid the row that is already current when the binding is made.
    selectCurrent();
}

void TFormPruef::applyTexts()
{
    setWindowTitle(uiText(TextSlot::TestersTitle));
    BtBack->setText(uiText(TextSlot::BackButton));
    m_newLabel->setText(uiText(TextSlot::NewPasswordLabel));
    m_repeatLabel->setText(uiText(TextSlot::RepeatPasswordLabel));
    dxButton1->setText(uiText(TextSlot::ApplyPasswordButton));
    for (std::size_t i = 0; i < DBCheckBox.size(); ++i)
        DBCheckBox[i]->setText(uiText(RightCaptions[i]));
    // The captions come from the tables' field labels, so they follow the chosen language; if a
    // table is missing, the label keeps its old text.
    if (DM && DM->Table1)
        Label1->setText(DM->Table1->label(QStringLiteral("LookupPruefer")));
    if (DM && DM->TPruef)
        m_levelLabel->setText(DM->TPruef->label(QStringLiteral("Level")));
    // If the global colour is not valid, the palette keeps its default colour.
    QPalette form = palette();
    if (globals::FormColor.isValid())
        form.setColor(QPalette::Window, globals::FormColor);
    setPalette(form);
    QPalette field = EditPruefer->palette();
    if (globals::FieldColor.isValid())
        field.setColor(QPalette::Base, globals::FieldColor);
    EditPruefer->setPalette(field);
    DBGrid1->setPalette(field);
}

void TFormPruef::showEvent(QShowEvent *event)
{
    // Binding waits until the first show because the data module may not exist yet when the dialog
    // is built. The texts and colours are set again on every show.
    if (!m_bound && DM && DM->TPruef)
        bind(*DM->TPruef);
    applyTexts();
    SetNavigatorHints(*DBNavigator);
    // The password edits are cleared on each show, so typed text never lasts past a close.
    NewPassword1->clear();
    NewPassword2->clear();
    QDialog::showEvent(event);
}

void TFormPruef::dxButton1Click()
{
    // Both texts are read before the edits are cleared, so every way out of this method leaves the
    // edits empty, including the early returns.
    const QString first = NewPassword1->text();
    const QString second = NewPassword2->text();
    NewPassword1->clear();
    NewPassword2->clear();
    // An empty first entry, a missing table or an empty tester table ends here with no message,
    // even if the second entry holds text.
    if (first.isEmpty() || !DM || !DM->TPruef || DM->TPruef->isEmpty())
        return;
    if (first != second) {
        showWarning(uiText(TextSlot::PasswordsDiffer));
        return;
    }
    // Only the hash is written to the current tester's row; the message shown depends on whether
    // post succeeds, and on failure the error comes from a5.
    DM->TPruef->setValue(QStringLiteral("Passwort"), PasswordHash::make(first));
    if (DM->TPruef->post())
        showMessage(uiText(TextSlot::PasswordChanged));
    else
        showError(DM->a5.lastError());
}

void TFormPruef::finish()
{
    NewPassword1->clear();
    NewPassword2->clear();
    // If the tester table is closed, there is nothing to post and the rights are not fed again.
    if (!DM || !DM->TPruef || !DM->TPruef->isOpen())
        return;
    postOrTell(*DM->TPruef);
    // The rights are fed for the active tester, so the rights that are reloaded are those of the
    // logged-on user, whichever row was edited.
    TesterRecords::feedRights(DM->a5, rights::activeTester());
}

void TFormPruef::done(int result)
{
    // finish runs before the base done, for accept and reject alike.
    finish();
    QDialog::done(result);
}
