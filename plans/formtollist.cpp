// Tolerance-curve list: curve rows, the new curve and the curve from a measurement.
#include "formtollist.h"

#include "bididbnavigator.h"
#include "editorcontrols.h"
#include "formcolours.h"
#include "navigatorhints.h"
#include "suspendupdates.h"
#include "table.h"
#include "tablegrid.h"
#include "tdm.h"
#include "tolerancecurves.h"
#include "userdialogs.h"
#include "userformssettings.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using B = TBiDiDBNavigator::Button;

// Caps the width of the two axis-maximum edits so they sit side by side, with the stretch after
// them taking the rest of the row.
constexpr int MaximumEditWidth = 120;
constexpr int NavigatorWidth = 180;  // four buttons

} // namespace

// The three edits and the grid are bound to the curve table, so they edit the current curve row;
// the point table is kept only to post, refresh and position it around the measurement command.
TFormTolList::TFormTolList(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , DBText1(new QLabel(this))
    , DBEdit1(boundEdit(*dm.TabTolList, "DBEdit1", "GraphMaxX", this))
    , DBEdit2(boundEdit(*dm.TabTolList, "DBEdit2", "GraphMaxY", this))
    , DBEdit3(boundEdit(*dm.TabTolList, "DBEdit3", "Grenzkurvennach", this))
    , Panel5(namedButton("Panel5", this))
    , Panel4(namedButton("Panel4", this))
    , BitBtn1(namedButton("BitBtn1", this))
    , DBNavigator(namedNavigator("DBNavigator", *dm.TabTolList, {B::First, B::Last, B::Delete, B::Cancel}, this))
    , DBGrid1(new TableGrid(*dm.TabTolList,
                            {{.field = "TolText", .readOnly = true},
                             {.field = "Grenzkurvennach", .title = TextSlot::NameCaption},
                             {.field = "GraphMaxX", .title = Msg::AxisMaximumXColumn},
                             {.field = "GraphMaxY", .title = Msg::AxisMaximumYColumn}},
                            true, this))
    , BtBack(namedButton("BtBack", this))
    , m_dm(dm)
    , m_curves(*dm.TabTolList)
    , m_points(*dm.TabTolWerte)
    , m_nameLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("FormTolList"));
    DBText1->setObjectName(QStringLiteral("DBText1"));
    m_nameLabel->setObjectName(QStringLiteral("Label1"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Editing the curve's points is what the new-curve dialog and the grid lead to.
    Panel4->hide();
    // The name label follows moving to another curve, a re-read of the table and an edit of
    // TolText itself; value changes of other fields leave it alone.
    const auto showName = [this] { DBText1->setText(m_curves.asText(QStringLiteral("TolText"))); };
    connect(&m_curves, &Table::rowChanged, this, showName);
    connect(&m_curves, &Table::viewChanged, this, showName);
    connect(&m_curves, &Table::valueChanged, this, [this, showName](const QString &field) {
        if (field == QLatin1String("TolText"))
            showName();
    });
    // Finishing either maximum emits curveChanged, so the graph reads the curve's maxima again and
    // an axis set to 0 follows its data.
    for (QLineEdit *maximum : {DBEdit1, DBEdit2}) {
        maximum->setMaximumWidth(MaximumEditWidth);
        connect(maximum, &QLineEdit::editingFinished, this, &TFormTolList::EditTolTextChange);
    }
    DBNavigator->setMinimumWidth(NavigatorWidth);

    connect(Panel5, &QPushButton::clicked, this, &TFormTolList::ButtAktuellCopyClick);
    connect(Panel4, &QPushButton::clicked, this, &TFormTolList::ButtBearbeitenClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormTolList::BitBtn1Click);
    connect(BtBack, &QPushButton::clicked, this, &TFormTolList::Panel3Click);

    auto *fields = new QFormLayout;
    fields->addRow(m_nameLabel, DBText1);
    fields->addRow(caption(TextSlot::NameCaption), DBEdit3);
    auto *maxima = new QHBoxLayout;
    maxima->addWidget(DBEdit1);
    maxima->addWidget(DBEdit2);
    maxima->addStretch();
    fields->addRow(caption(TextSlot::AxisMaximaLabel), maxima);
    auto *commands = new QHBoxLayout;
    commands->addWidget(Panel5);
    commands->addWidget(Panel4);
    commands->addStretch();
    auto *tools = new QHBoxLayout;
    tools->addWidget(BitBtn1);
    tools->addWidget(DBNavigator);
    tools->addStretch();
    tools->addWidget(BtBack);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(fields);
    layout->addLayout(commands);
    // The grid alone gets the stretch factor, so all spare height goes to it.
    layout->addWidget(DBGrid1, 1);

    // The list fills the screen; without a window manager a maximised state is not applied.
    const userforms::Geometry g = userforms::readGeometry(userforms::Window::TL);
    setGeometry(g.left, g.top, g.width.value_or(800), g.height.value_or(600));
    // Without a primary screen the stored geometry, or 800 by 600, stays.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

// The label starts empty; showEvent sets its text from `text` each time the list shows.
QLabel *TFormTolList::caption(TextRef text)
{
    auto *label = new QLabel(this);
    m_captions.emplace_back(label, text);
    return label;
}

// The flag is read by the next showEvent; exec returns only once the dialog is done.
void TFormTolList::showWithPointsAndGraph()
{
    m_withPointsAndGraph = true;
    exec();
}

void TFormTolList::showEvent(QShowEvent *event)
{
    setWindowTitle(uiText(TextSlot::LimitCurveCaption));
    BtBack->setText(uiText(TextSlot::BackButton));
    m_nameLabel->setText(m_curves.label(QStringLiteral("TolText")));
    for (const auto &[label, text] : m_captions)
        label->setText(text.text());
    for (QLineEdit *maximum : {DBEdit1, DBEdit2})
        maximum->setToolTip(uiText(TextSlot::AxisMaximumHint));
    Panel5->setText(uiText(TextSlot::TakeMeasurementButton));
    Panel5->setToolTip(uiText(TextSlot::TakeMeasurementHint1) + u'\n' + uiText(TextSlot::TakeMeasurementHint2));
    Panel4->setText(uiText(TextSlot::EditCurveButton));
    Panel4->setToolTip(uiText(TextSlot::EditCurveHint1) + u'\n' + uiText(TextSlot::EditCurveHint2));
    BitBtn1->setText(uiText(TextSlot::NewPlanButton));
    formcolours::applyForm(*this);
    for (QLineEdit *edit : {DBEdit1, DBEdit2, DBEdit3})
        formcolours::applyField(*edit);
    formcolours::applyGrid(*DBGrid1);
    DBGrid1->retitle();
    SetNavigatorHints(*DBNavigator);
    QDialog::showEvent(event);
    // Cleared at once, so a later plain showing opens neither the point editor nor the graph.
    if (m_withPointsAndGraph) {
        m_withPointsAndGraph = false;
        // The child windows come up once the list itself is up.
        QTimer::singleShot(0, this, &TFormTolList::ButtBearbeitenClick);
    }
}

// The error shown is the one `m_dm.a5` reports, not one taken from `table`.
bool TFormTolList::postOrTell(Table &table)
{
    if (table.post())
        return true;
    showError(m_dm.a5.lastError());
    return false;
}

// If the curve row cannot be posted, nothing opens. Otherwise curveChanged makes the graph draw,
// and then pointsAndGraphRequested shows both windows; the graph is already up to date then, so it
// is not drawn a second time.
void TFormTolList::ButtBearbeitenClick()
{
    if (!postOrTell(m_curves))
        return;
    EditTolTextChange();
    emit pointsAndGraphRequested();
}

void TFormTolList::EditTolTextChange()
{
    emit curveChanged();
}

void TFormTolList::ButtAktuellCopyClick()
{
    // In a build without assertions, a missing hook makes the command return silently.
    Q_ASSERT(m_hooks.measurementIntoCurve);
    // The checks stop at the first failure: a missing hook, the curve row or the pending point not
    // posted, or no curve at all.
    if (!m_hooks.measurementIntoCurve || !postOrTell(m_curves) || !postOrTell(m_points) || m_curves.isEmpty())
        return;
    const qint64 curve = m_curves.currentKey();
    ToleranceCurves curves(m_dm.a5);
    // A curve without points gets the measurement without a question; "no" leaves the stored
    // points as they are.
    if (curves.pointCount(curve) > 0 && !askYesNo(uiText(TextSlot::DeletePointsQuestion)))
        return;
    {
        // The point grid and the graph see the points once, as stored at the end: the new
        // points, or the old ones after a failure.
        const SuspendUpdates quiet(m_points);
        // Set when the hook itself failed. The hook has told the user already, so the error of
        // ToleranceCurves is shown only when the hook did not fail.
        bool told = false;
        const bool replaced = curves.replacePoints(curve, [this, &told] {
            told = !m_hooks.measurementIntoCurve();
            return !told;
        });
        if (!replaced && !told)
            showError(curves.lastError());
        // The view is re-read and set to the first point in either case, so it shows whatever is
        // stored now.
        m_points.refresh();
        m_points.first();
    }
    EditTolTextChange();
    emit pointsAndGraphRequested();
}

void TFormTolList::BitBtn1Click()
{
    emit newCurveRequested();
}

// A point row that cannot be posted keeps the list open; the main graph is redrawn only when a
// hook for that is set.
void TFormTolList::Panel3Click()
{
    if (!postOrTell(m_points))
        return;
    if (m_hooks.redrawMainGraph)
        m_hooks.redrawMainGraph();
    // Goes through done, which also posts the curve row.
    accept();
}

// Every way of closing the dialog passes here. A curve row that cannot be posted keeps the dialog
// open, and then closing is not emitted, so the point editor and the graph stay as well. The
// maximised state is stored with the geometry.
void TFormTolList::done(int result)
{
    if (!postOrTell(m_curves))
        return;
    emit closing();
    userforms::writeGeometry(userforms::Window::TL, {.height = height(), .top = y(), .width = width(), .left = x()},
                             isMaximized());
    QDialog::done(result);
}
