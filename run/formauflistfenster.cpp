/*
 * Builds the sample list window, a prefix search box, first/last buttons and a grid over every
 * sample in DM->Table1. The grid's selection and the table's current row follow each other through
 * linkGridToCursor. A title click re-sorts the table. The caption row's switches decide which
 * optional columns show, and losing the focus stores the window's geometry.
 */
#include "formauflistfenster.h"

#include "controlhint.h"
#include "fieldgridmodel.h"
#include "globals.h"
#include "samplelist.h"
#include "session.h"
#include "table.h"
#include "tdm.h"
#include "textslots.h"
#include "windowplacement.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr int SampleListMinWidth = 300;
constexpr int SampleListMinHeight = 200;
// The index of Abteilung in SampleColumns. The five optional columns 6..10 follow in the order of
// OptionalSwitches.
constexpr int FirstOptionalColumn = 6;

const QStringList SampleColumns{
    QStringLiteral("SkalaID"), QStringLiteral("Datum"), QStringLiteral("LookupPruefer"),
    QStringLiteral("ChargenNr"), QStringLiteral("LookMessArt"), QStringLiteral("LookKunde"),
    QStringLiteral("Abteilung"), QStringLiteral("Lieferant"), QStringLiteral("Lieferschein"),
    QStringLiteral("Behandlung"), QStringLiteral("LookBezeichnung")};
// The caption row's switches of the optional columns, in column order.
constexpr std::array<const char *, 5> OptionalSwitches{"F5CB", "F6CB", "F7CB", "F8CB", "F9CB"};

} // namespace

TFormAuflistfenster::TFormAuflistfenster(Session &session, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_session(session)
{
    setObjectName(QStringLiteral("FormAuflistfenster"));
    auto *layout = new QVBoxLayout(this);
    auto *search = new QHBoxLayout;
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    connect(Edit1, &QLineEdit::textChanged, this, &TFormAuflistfenster::Edit1Change);
    search->addWidget(Label1);
    search->addWidget(Edit1, 1);
    Table &samples = *DM->Table1;
    // The two buttons move Table1 to its first or last row; `last` chooses both the action and the
    // member the button is stored in.
    for (auto [name, text, last] : {std::tuple{"NavFirst", "|<", false}, std::tuple{"NavLast", ">|", true}}) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QString::fromLatin1(text));
        connect(button, &QToolButton::clicked, this, [&samples, last] { last ? samples.last() : samples.first(); });
        search->addWidget(button);
        (last ? m_navLast : m_navFirst) = button;
    }
    layout->addLayout(search);

    DBGrid2 = new QTableView(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // The model reads every SampleColumns field from Table1, and the grid is single-row selection
    // with no editing.
    m_model = new FieldGridModel(samples, SampleColumns, this);
    DBGrid2->setModel(m_model);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->verticalHeader()->hide();
    connect(DBGrid2->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormAuflistfenster::titleClicked);
    linkGridToCursor(*DBGrid2, samples);
    // Deleting a sample belongs to the archive selection, which the start-up names here.
    m_deleteSample = new QAction(QStringLiteral("ID l\u00f6schen"), DBGrid2);
    m_deleteSample->setObjectName(QStringLiteral("IDloeschen"));
    m_deleteSample->setEnabled(false);
    connect(m_deleteSample, &QAction::triggered, this, [this] {
        if (m_deleteSampleCommand)
            m_deleteSampleCommand();
    });
    DBGrid2->addAction(m_deleteSample);
    DBGrid2->setContextMenuPolicy(Qt::ActionsContextMenu);
    layout->addWidget(DBGrid2, 1);

    setMinimumSize(SampleListMinWidth, SampleListMinHeight);
    // Placed from the saved AF settings, with the largest window size as its limit.
    placeWindow(*this, userforms::Window::AF, kLargestWindowSize);
}

void TFormAuflistfenster::setDeleteSampleCommand(std::function<void()> command)
{
    m_deleteSampleCommand = std::move(command);
    // An empty function disables the item again.
    m_deleteSample->setEnabled(bool(m_deleteSampleCommand));
}

void TFormAuflistfenster::Edit1Change(const QString &text)
{
    if (text.isEmpty())
        return;
    // When a sample number starts with the text, that sample is made current through the session.
    // When none does, nothing changes.
    if (const std::optional<qint64> key = samplelist::findPrefix(*DM->Table1, text))
        m_session.showSample(*key);
}

void TFormAuflistfenster::titleClicked(int column)
{
    // The sort index comes from samplelist for the clicked column's field name.
    DM->Table1->setOrder(samplelist::sortIndexFor(m_model->fieldName(column)));
}

void TFormAuflistfenster::setUpFrame()
{
    const Table &texts = *DM->TabTexte;
    for (int i = 0; i < int(OptionalSwitches.size()); ++i) {
        // While TabTexte is closed, every optional column is hidden.
        const bool on = texts.isOpen() && texts.value(QString::fromLatin1(OptionalSwitches[std::size_t(i)])).toBool();
        DBGrid2->setColumnHidden(FirstOptionalColumn + i, !on);
    }
    m_model->setBackground(globals::ColumnColor);
    Label1->setText(uiText(TextSlot::SearchCaption));
    setHintAndName(m_navFirst, uiText(TextSlot::NavigatorFirstHint));
    setHintAndName(m_navLast, uiText(TextSlot::NavigatorLastHint));
    if (globals::FormColor.isValid()) {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, globals::FormColor);
        setPalette(pal);
    }
}

void TFormAuflistfenster::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Geometry is written only when the window loses activation while visible. The maximised state
    // is passed along with it.
    if (event->type() != QEvent::ActivationChange || isActiveWindow() || !isVisible())
        return;
    // Read back as the window's geometry without its frame (placeWindow).
    const QRect placed = geometry();
    userforms::writeGeometry(userforms::Window::AF,
                             {.height = placed.height(), .top = placed.top(), .width = placed.width(), .left = placed.left()},
                             isMaximized());
}

void TFormAuflistfenster::showEvent(QShowEvent *event)
{
    setUpFrame();
    QWidget::showEvent(event);
}
