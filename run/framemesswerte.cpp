// The grid shows the point table through the dataset layer's model; the key columns stay
// hidden. Edits typed into the grid go through the table's edit and post.
#include "framemesswerte.h"

#include "globals.h"
#include "table.h"
#include "tablemodel.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Paints one column in its colour, optionally bold.
class ColumnLook final : public QStyledItemDelegate
{
public:
    ColumnLook(const QColor &background, bool bold, QObject *parent)
        : QStyledItemDelegate(parent), m_background(background), m_bold(bold)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_background.isValid())
            option->backgroundBrush = m_background;
        option->font.setBold(m_bold);
    }

private:
    QColor m_background;
    bool m_bold;
};

const QStringList &hiddenFields()
{
    static const QStringList fields{QStringLiteral("Nummer"), QStringLiteral("MainID"), QStringLiteral("LnrStatMat")};
    return fields;
}

} // namespace

TFrameMesswerte::TFrameMesswerte(Table &points, QWidget *parent) : QWidget(parent), m_points(points)
{
    setObjectName(QStringLiteral("FrameMesswerte"));
    m_model = new TableModel(points, this);
    // The current measurement's points are read once the grid shows or a caller moves in it:
    // the program creates this frame at start-up, long before anyone opens the editor.
    m_model->deferLoading();
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // Widths follow the rows in sight, fitted when asked, never from the whole curve: a
    // header that fits itself measures thousands of rows after every change of them.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setResizeContentsPrecision(0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    setEditable(false);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        for (const QString &field : hiddenFields())
            m_grid->setColumnHidden(columnOf(field), true);
        noteChangedColumns(0, m_model->columnCount() - 1);
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                noteChangedColumns(topLeft.column(), bottomRight.column());
            });
    for (const QString &field : hiddenFields())
        m_grid->setColumnHidden(columnOf(field), true);
}

void TFrameMesswerte::setUpFrame()
{
    QPalette header = m_grid->horizontalHeader()->palette();
    header.setColor(QPalette::Button, globals::FormColor);
    header.setColor(QPalette::ButtonText, globals::TitleFontColor);
    m_grid->horizontalHeader()->setPalette(header);
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QString field = m_model->fieldName(column);
        const bool formColoured = field == QLatin1String("LaufendeNr") || field == QLatin1String("Haerte");
        delete m_grid->itemDelegateForColumn(column);
        m_grid->setItemDelegateForColumn(
            column, new ColumnLook(formColoured ? globals::FormColor : globals::FieldColor,
                                   field == QLatin1String("Haerte"), m_grid));
    }
}

void TFrameMesswerte::setEditable(bool editable)
{
    m_grid->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(editable ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
}

void TFrameMesswerte::fitColumns()
{
    // A hidden grid would measure every row: it fits once it shows.
    m_fitWhenShown = !m_grid->isVisible();
    if (m_fitWhenShown)
        return;
    m_grid->resizeColumnsToContents();
    // Every column fits what it shows now: the next edit measures only what it changes.
    m_changedColumns = NoColumns;
}

void TFrameMesswerte::noteChangedColumns(int first, int last)
{
    m_changedColumns = m_changedColumns.first > m_changedColumns.second
                           ? std::pair{first, last}
                           : std::pair{std::min(m_changedColumns.first, first), std::max(m_changedColumns.second, last)};
}

void TFrameMesswerte::widenColumns()
{
    // Columns whose values stayed as they were still fit them.
    const auto [first, last] = std::exchange(m_changedColumns, NoColumns);
    if (!m_grid->isVisible())
        return;
    // The width is measured as resizeColumnToContents measures it, but the column is only
    // touched when it must grow: shrinking it and setting it back would lay the grid out and
    // paint it once more after the click.
    const QHeaderView &header = *m_grid->horizontalHeader();
    const QAbstractItemView &view = *m_grid;
    for (int column = first; column <= last; ++column) {
        if (m_grid->isColumnHidden(column))
            continue;
        const int title = header.isHidden() ? 0 : header.sectionSizeHint(column);
        const int wanted = std::max(view.sizeHintForColumn(column), title);
        if (wanted > m_grid->columnWidth(column))
            m_grid->setColumnWidth(column, wanted);
    }
}

qint64 TFrameMesswerte::currentPointKey() const
{
    return currentValue(QStringLiteral("Nummer")).toLongLong();
}

int TFrameMesswerte::currentPointNumber() const
{
    return currentValue(QStringLiteral("LaufendeNr")).toInt();
}

void TFrameMesswerte::showEvent(QShowEvent *event)
{
    m_model->load();
    QWidget::showEvent(event);
    // Fitted once laid out, when the rows in sight are known.
    if (m_fitWhenShown)
        QMetaObject::invokeMethod(this, &TFrameMesswerte::fitColumns, Qt::QueuedConnection);
}

void TFrameMesswerte::move(Move move)
{
    m_model->load();
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    const int current = std::max(m_grid->currentIndex().row(), 0);
    int row = 0;
    switch (move) {
    case Move::First: row = 0; break;
    case Move::Prior: row = std::max(current - 1, 0); break;
    case Move::Next: row = std::min(current + 1, rows - 1); break;
    case Move::Last: row = rows - 1; break;
    }
    m_grid->setCurrentIndex(m_model->index(row, columnOf(QStringLiteral("LaufendeNr"))));
}

QVariant TFrameMesswerte::currentValue(const QString &field) const
{
    m_model->load();
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return {};
    return m_model->data(m_model->index(current.row(), columnOf(field)), Qt::EditRole);
}

int TFrameMesswerte::columnOf(const QString &field) const
{
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (m_model->fieldName(column) == field)
            return column;
    }
    return -1;
}
