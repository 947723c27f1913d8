// Point editor of a tolerance curve: every change is one transaction of ToleranceCurves.
#include "formtolwerte.h"

#include "bididbnavigator.h"
#include "editorcontrols.h"
#include "formcolours.h"
#include "formtollist.h"
#include "navigatorhints.h"
#include "table.h"
#include "tablegrid.h"
#include "tdm.h"
#include "typednumber.h"
#include "updownedit.h"
#include "userdialogs.h"
#include "userformssettings.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using B = TBiDiDBNavigator::Button;

// Point numbers reach at most one per stored curve point.
constexpr int MaxPointNumber = 10001;
// Serves both as the window's minimum width and as the least width taken from the stored geometry.
constexpr int ListMinimumWidth = 720;

} // namespace

// A separate window owned by the list. Edits typed into the grid go straight into the point table;
// the buttons change the stored points through ToleranceCurves and then re-read the view.
TFormTolWerte::TFormTolWerte(TFormTolList &list, TDM &dm)
    : QWidget(&list, Qt::Window | Qt::WindowStaysOnTopHint)
    , DBGrid1(new TableGrid(*dm.TabTolWerte,
                            {{.field = "LNr", .title = Msg::NumberColumn, .readOnly = true}, {.field = "ObenX"},
                             {.field = "ObenY"}, {.field = "UntenX"}, {.field = "UntenY"}},
                            true, this))
    , DBNavigator(namedNavigator("DBNavigator", *dm.TabTolWerte,
                                 {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Cancel}, this))
    , GroupBox1(new QGroupBox(this))
    , RangeFrom(new UpDownEdit(1, 0, MaxPointNumber, this))
    , RangeTo(new UpDownEdit(2, 0, MaxPointNumber, this))
    , Panel4(namedButton("Panel4", this))
    , GroupBox2(new QGroupBox(this))
    , Edit3(new QLineEdit(this))
    , ObenYSchieben(namedButton("ObenYSchieben", this))
    , UntenYSchieben(namedButton("UntenYSchieben", this))
    , OneDele(namedButton("OneDele", this))
    , AllDele(namedButton("AllDele", this))
    , Panel5(namedButton("Panel5", this))
    , m_dm(dm)
    , m_curves(*dm.TabTolList)
    , m_points(*dm.TabTolWerte)
    , m_fromLabel(new QLabel(this))
    , m_toLabel(new QLabel(this))
    , m_offsetLabel(new QLabel(this))
    , m_offsetNote(new QLabel(this))
{
    setObjectName(QStringLiteral("FormTolWerte"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Edit3->setObjectName(QStringLiteral("Edit3"));
    m_fromLabel->setObjectName(QStringLiteral("Label1"));
    m_toLabel->setObjectName(QStringLiteral("Label2"));
    m_offsetLabel->setObjectName(QStringLiteral("Label3"));
    m_offsetNote->setObjectName(QStringLiteral("Label4"));
    m_offsetNote->setWordWrap(true);

    auto *range = new QGridLayout(GroupBox1);
    range->addWidget(m_fromLabel, 0, 0);
    range->addWidget(RangeFrom, 0, 1);
    range->addWidget(m_toLabel, 1, 0);
    range->addWidget(RangeTo, 1, 1);
    range->addWidget(Panel4, 2, 0, 1, 2);
    auto *offset = new QGridLayout(GroupBox2);
    offset->addWidget(m_offsetLabel, 0, 0);
    offset->addWidget(Edit3, 0, 1);
    offset->addWidget(ObenYSchieben, 1, 0, 1, 2);
    offset->addWidget(UntenYSchieben, 2, 0, 1, 2);
    offset->addWidget(m_offsetNote, 3, 0, 1, 2);
    auto *side = new QVBoxLayout;
    side->addWidget(GroupBox1);
    side->addWidget(GroupBox2);
    side->addWidget(OneDele);
    side->addWidget(AllDele);
    side->addStretch();
    side->addWidget(Panel5);
    auto *points = new QVBoxLayout;
    points->addWidget(DBNavigator);
    points->addWidget(DBGrid1, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(points, 1);
    layout->addLayout(side);

    connect(AllDele, &QPushButton::clicked, this, &TFormTolWerte::AllDeleClick);
    connect(OneDele, &QPushButton::clicked, this, &TFormTolWerte::OneDeleClick);
    connect(Panel4, &QPushButton::clicked, this, &TFormTolWerte::Panel4Click);
    connect(ObenYSchieben, &QPushButton::clicked, this, &TFormTolWerte::ObenYSchiebenClick);
    connect(UntenYSchieben, &QPushButton::clicked, this, &TFormTolWerte::UntenYSchiebenClick);
    // Panel5 runs Panel1Click, the renumbering.
    connect(Panel5, &QPushButton::clicked, this, &TFormTolWerte::Panel1Click);

    // A change of the curve's name or maxima only repaints this window; it does not re-read the
    // points.
    connect(&list, &TFormTolList::pointsAndGraphRequested, this, &QWidget::show);
    connect(&list, &TFormTolList::curveChanged, this, qOverload<>(&QWidget::update));
    connect(&list, &TFormTolList::closing, this, &QWidget::close);
    // A new curve starts without its point editor (the list shows it again when asked).
    connect(&dm, &TDM::toleranceCurveInserted, this, &QWidget::close);

    // Room for the five columns beside the buttons, whatever the stored width.
    setMinimumWidth(ListMinimumWidth);
    const userforms::Geometry g = userforms::readGeometry(userforms::Window::TW);
    // The stored height is used as it is, or 460; a stored width below the minimum is raised to
    // it.
    setGeometry(g.left, g.top, std::max(g.width.value_or(ListMinimumWidth), ListMinimumWidth), g.height.value_or(460));
}

// All texts and colours are set again on every showing.
void TFormTolWerte::showEvent(QShowEvent *event)
{
    setWindowTitle(uiText(TextSlot::EditToleranceLimitsCommand));
    m_fromLabel->setText(uiText(TextSlot::RangeFromCaption));
    m_toLabel->setText(uiText(TextSlot::RangeToCaption));
    m_offsetLabel->setText(uiText(TextSlot::OffsetLabel));
    m_offsetNote->setText(uiText(TextSlot::OffsetNote));
    Edit3->setToolTip(uiText(TextSlot::OffsetHint));
    ObenYSchieben->setText(uiText(TextSlot::ShiftUpperButton));
    ObenYSchieben->setToolTip(uiText(TextSlot::ShiftUpperHint));
    UntenYSchieben->setText(uiText(TextSlot::ShiftLowerButton));
    UntenYSchieben->setToolTip(uiText(TextSlot::ShiftLowerHint));
    Panel5->setText(uiText(TextSlot::RenumberButton));
    Panel5->setToolTip(uiText(TextSlot::RenumberHint));
    Panel4->setText(uiText(TextSlot::DeleteRangeButton));
    Panel4->setToolTip(uiText(TextSlot::DeleteRangeHint));
    GroupBox1->setTitle(uiText(TextSlot::RangeGroup));
    GroupBox2->setTitle(uiText(TextSlot::OffsetGroup));
    OneDele->setText(uiText(TextSlot::DeletePointButton));
    AllDele->setText(uiText(TextSlot::DeleteAllPointsButton));
    formcolours::applyForm(*this);
    // The casts give the initializer list a single element type for the two up-down edits and the
    // plain line edit.
    for (QWidget *edit : {static_cast<QWidget *>(RangeFrom->edit()), static_cast<QWidget *>(RangeTo->edit()),
                          static_cast<QWidget *>(Edit3)})
        formcolours::applyField(*edit);
    formcolours::applyGrid(*DBGrid1);
    DBGrid1->retitle();
    SetNavigatorHints(*DBNavigator);
    QWidget::showEvent(event);
}

void TFormTolWerte::closeEvent(QCloseEvent *event)
{
    // Stored as never maximised, so the next start reads a plain rectangle.
    userforms::writeGeometry(userforms::Window::TW, {.height = height(), .top = y(), .width = width(), .left = x()},
                             false);
    QWidget::closeEvent(event);
}

// A point still being edited in the grid is posted first, so the operation that follows sees it as
// stored.
qint64 TFormTolWerte::curveToEdit()
{
    if (!m_points.post()) {
        showError(m_dm.a5.lastError());
        return 0;
    }
    return m_curves.isEmpty() ? 0 : m_curves.currentKey();
}

// The view is re-read and the graph told even after a failure, so both show what is actually
// stored.
void TFormTolWerte::changed(bool ok, const QString &error)
{
    if (!ok)
        showError(error);
    m_points.refresh();
    emit pointsChanged();
}

void TFormTolWerte::AllDeleClick()
{
    const qint64 curve = curveToEdit();
    // Without a curve or without points, the question is not asked at all.
    if (curve == 0 || m_points.isEmpty() || !askYesNo(uiText(TextSlot::DeletePointsQuestion)))
        return;
    ToleranceCurves curves(m_dm.a5);
    changed(curves.deleteAll(curve), curves.lastError());
}

void TFormTolWerte::OneDeleClick()
{
    const qint64 curve = curveToEdit();
    if (curve == 0 || m_points.isEmpty())
        return;
    ToleranceCurves curves(m_dm.a5);
    // The point is chosen by the key of the grid's current row.
    const bool ok = curves.deletePoint(curve, m_points.currentKey());
    changed(ok, curves.lastError());
    m_points.first();
}

void TFormTolWerte::Panel4Click()
{
    // An invalid "from" has already been reported here; the command stops before "to" is read.
    const std::optional<int> from = typedWholeNumberOrTell(m_fromLabel->text(), RangeFrom->text(), 0, MaxPointNumber);
    if (!from)
        return;
    const std::optional<int> to = typedWholeNumberOrTell(m_toLabel->text(), RangeTo->text(), 0, MaxPointNumber);
    // An invalid "to" gives curve 0, and the command stops without posting the grid. With from 5
    // and to 5, or from 7 and to 3, it stops without asking.
    const qint64 curve = to ? curveToEdit() : 0;
    if (curve == 0 || *from >= *to)
        return;
    ToleranceCurves curves(m_dm.a5);
    const QString question =
        uiText(TextSlot::DeleteRangeQuestion) + u'\n' + QString::number(*from) + u' ' + QString::number(*to);
    // With from 3 and to 7, "yes" deletes points 3 to 7, and "no" still numbers the points again.
    const bool ok = askYesNo(question) ? curves.deleteRange(curve, *from, *to) : curves.renumber(curve);
    changed(ok, curves.lastError());
}

void TFormTolWerte::shift(ToleranceCurves::Curve which)
{
    // An empty offset is ignored without a message; any other text that is not a number is
    // reported.
    if (Edit3->text().trimmed().isEmpty())
        return;
    const std::optional<double> by = typedNumberOrTell(m_offsetLabel->text(), Edit3->text());
    const qint64 curve = by ? curveToEdit() : 0;
    if (curve == 0)
        return;
    ToleranceCurves curves(m_dm.a5);
    // `by` is set here, because curve is non-zero only when the offset was read.
    const bool ok = curves.shift(curve, which, *by);
    changed(ok, curves.lastError());
    m_points.first();
}

void TFormTolWerte::ObenYSchiebenClick()
{
    shift(ToleranceCurves::Curve::Upper);
}

void TFormTolWerte::UntenYSchiebenClick()
{
    shift(ToleranceCurves::Curve::Lower);
}

void TFormTolWerte::Panel1Click()
{
    const qint64 curve = curveToEdit();
    if (curve == 0 || m_points.isEmpty())
        return;
    ToleranceCurves curves(m_dm.a5);
    const bool ok = curves.renumber(curve);
    changed(ok, curves.lastError());
    // After the renumbering the grid stands on the last point.
    m_points.last();
}
