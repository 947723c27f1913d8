// Data navigator: buttons are placed by hand so that the mirroring rule, not Qt's
// automatic right-to-left layout, decides where each one stands.
#include "bididbnavigator.h"

#include "controlhint.h"
#include "table.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace {

struct ButtonRow {
    const char *objectName;
    QStyle::StandardPixmap icon;
};

// The entries follow the Button enum order, because the constructor, setHints and updateButtons
// address buttons by that index.
constexpr ButtonRow ButtonRows[TBiDiDBNavigator::ButtonCount] = {
    {.objectName = "nbFirst", .icon = QStyle::SP_MediaSkipBackward},
    {.objectName = "nbPrior", .icon = QStyle::SP_MediaSeekBackward},
    {.objectName = "nbNext", .icon = QStyle::SP_MediaSeekForward},
    {.objectName = "nbLast", .icon = QStyle::SP_MediaSkipForward},
    {.objectName = "nbInsert", .icon = QStyle::SP_FileDialogNewFolder},
    {.objectName = "nbDelete", .icon = QStyle::SP_TrashIcon},
    {.objectName = "nbEdit", .icon = QStyle::SP_FileDialogDetailedView},
    {.objectName = "nbPost", .icon = QStyle::SP_DialogApplyButton},
    {.objectName = "nbCancel", .icon = QStyle::SP_DialogCancelButton},
    {.objectName = "nbRefresh", .icon = QStyle::SP_BrowserReload},
};

} // namespace

TBiDiDBNavigator::TBiDiDBNavigator(QWidget *parent)
    : QWidget(parent)
{
    for (int i = 0; i < ButtonCount; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(ButtonRows[i].objectName));
        b->setIcon(style()->standardIcon(ButtonRows[i].icon));
        b->setAutoFillBackground(true);
        m_buttons[std::size_t(i)] = b;
        // i is captured by value, so each button reports its own Button.
        connect(b, &QToolButton::clicked, this, [this, i] { click(Button(i)); });
    }
    setMinimumHeight(25);
    // 25 pixels per button to start with; arrange() divides the real width again on each resize.
    resize(ButtonCount * 25, 25);
    updateButtons();
}

void TBiDiDBNavigator::setDataSource(Table *table)
{
    // This removes every connection from the old table to this navigator, including the destroyed
    // handler.
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    m_table = table;
    if (m_table) {
        connect(m_table, &Table::rowChanged, this, &TBiDiDBNavigator::updateButtons);
        connect(m_table, &Table::viewChanged, this, &TBiDiDBNavigator::updateButtons);
        connect(m_table, &Table::valueChanged, this, &TBiDiDBNavigator::updateButtons);
        // When the table is destroyed the pointer is cleared, so clicks are ignored and all
        // buttons are disabled.
        connect(m_table, &QObject::destroyed, this, [this] { m_table = nullptr; updateButtons(); });
    }
    updateButtons();
}

QIcon TBiDiDBNavigator::glyph(Button b) const
{
    return button(b)->icon();
}

void TBiDiDBNavigator::setGlyph(Button b, const QIcon &icon)
{
    button(b)->setIcon(icon);
}

void TBiDiDBNavigator::setButtonVisible(Button b, bool visible)
{
    button(b)->setVisible(visible);
    // Showing or hiding a button divides the width again among the visible ones.
    arrange();
}

void TBiDiDBNavigator::setHints(const QStringList &hints)
{
    // Hints go by position: extra hints are ignored, and buttons beyond the list keep theirs.
    for (int i = 0; i < ButtonCount && i < hints.size(); ++i)
        setHintAndName(m_buttons[std::size_t(i)], hints.at(i));
}

bool TBiDiDBNavigator::isMirrored() const
{
    const QVector<QToolButton *> shown = visibleButtons();
    // With fewer than two visible buttons, the row never counts as mirrored.
    return shown.size() > 1 && shown.last()->x() < shown.first()->x();
}

QVector<int> TBiDiDBNavigator::mirroredLefts(const QVector<int> &lefts)
{
    QVector<int> result = lefts;
    // This reverses the list: lefts {0, 25, 50} become {50, 25, 0}. The result is right because
    // arrange gives every visible button the same width.
    for (qsizetype i = 0, j = result.size() - 1; i < j; ++i, --j)
        std::swap(result[i], result[j]);
    return result;
}

void TBiDiDBNavigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void TBiDiDBNavigator::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LayoutDirectionChange)
        return;
    for (QToolButton *b : m_buttons)
        b->setLayoutDirection(layoutDirection());
    // When the arrangement already matches the direction, nothing changes. Otherwise positions are
    // swapped, and the First/Last and Prior/Next icons are swapped too, so each arrow points the
    // same way on screen. A second switch swaps them back.
    if (isMirrored() == (layoutDirection() == Qt::RightToLeft))
        return;
    mirror();
    const QIcon first = glyph(Button::First);
    setGlyph(Button::First, glyph(Button::Last));
    setGlyph(Button::Last, first);
    const QIcon prior = glyph(Button::Prior);
    setGlyph(Button::Prior, glyph(Button::Next));
    setGlyph(Button::Next, prior);
}

void TBiDiDBNavigator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // This paints the button colour behind the buttons, including the pixels left over by the
    // integer division in arrange().
    painter.fillRect(rect(), palette().color(QPalette::Button));
}

void TBiDiDBNavigator::arrange()
{
    const QVector<QToolButton *> shown = visibleButtons();
    if (shown.isEmpty())
        return;
    // Integer division: 253 pixels for 10 buttons gives 25 each, and 3 pixels stay empty at the
    // right end, also after mirroring.
    const int width = this->width() / int(shown.size());
    for (int i = 0; i < shown.size(); ++i)
        shown[i]->setGeometry(i * width, 0, width, height());
    // Buttons are always laid out left to right first, then mirrored for right-to-left.
    if (layoutDirection() == Qt::RightToLeft && !isMirrored())
        mirror();
}

void TBiDiDBNavigator::mirror()
{
    const QVector<QToolButton *> shown = visibleButtons();
    QVector<int> lefts;
    for (QToolButton *b : shown)
        lefts.append(b->x());
    lefts = mirroredLefts(lefts);
    for (int i = 0; i < shown.size(); ++i)
        shown[i]->move(lefts[i], shown[i]->y());
}

QVector<QToolButton *> TBiDiDBNavigator::visibleButtons() const
{
    QVector<QToolButton *> shown;
    for (QToolButton *b : m_buttons)
        if (!b->isHidden())
            shown.append(b);
    return shown;
}

void TBiDiDBNavigator::click(Button b)
{
    // Without an open table a click does nothing, and beforeAction is not emitted.
    if (!m_table || !m_table->isOpen())
        return;
    emit beforeAction(b);
    // Every action but Cancel writes a pending edit first; false means the database refused
    // a write (or there was no row to delete), and the edit stays pending.
    const bool done = [this, b] {
        switch (b) {
        case Button::First: return m_table->first();
        case Button::Prior: return m_table->prior();
        case Button::Next: return m_table->next();
        case Button::Last: return m_table->last();
        case Button::Insert: return m_table->append();
        // A remove that fails while the table is empty counts as done, so no refusal is shown.
        case Button::Delete: return m_table->remove() || m_table->isEmpty();
        case Button::Edit: m_table->edit(); return true;
        case Button::Post: return m_table->post();
        case Button::Cancel: m_table->cancel(); return true;
        case Button::Refresh: return m_table->refresh();
        }
        return true;
    }();
    if (!done)
        tellRefusedWrite(*m_table);
    // This runs after every click, refused ones too, because the table's state may have changed.
    updateButtons();
}

void TBiDiDBNavigator::updateButtons()
{
    const bool open = m_table && m_table->isOpen();
    const bool browsing = open && m_table->state() == Table::State::Browse;
    const bool editing = open && !browsing;
    // With no open table, row is -1 and count is 0, so every button is disabled.
    const int row = open ? m_table->rowNumber() : -1;
    const int count = open ? m_table->rowCount() : 0;
    const bool canBack = browsing && row > 0;
    // With 5 rows, row 3 can go forward but row 4 cannot; an empty table never can, since row < -1
    // never holds.
    const bool canForward = browsing && row >= 0 && row < count - 1;
    // The order is First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh. While
    // editing, only Post and Cancel are enabled; while browsing, those two are disabled.
    const std::array<bool, ButtonCount> enabled = {
        canBack, canBack, canForward, canForward,
        browsing, browsing && count > 0, browsing && count > 0,
        editing, editing, browsing,
    };
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[std::size_t(i)]->setEnabled(enabled[std::size_t(i)]);
}
