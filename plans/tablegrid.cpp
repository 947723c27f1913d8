// Grid over a Table: the columns not asked for are hidden, the asked ones moved into place.
#include "tablegrid.h"

#include "table.h"
#include "tablemodel.h"
#include "typednumber.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QLocale>
#include <QStyledItemDelegate>

namespace {

// Titles and read-only flags of the shown columns over the table's model.
class ColumnLook final : public QIdentityProxyModel
{
public:
    ColumnLook(const std::vector<TableGrid::Column> &columns, TableModel &model, QObject *parent)
        : QIdentityProxyModel(parent), m_columns(columns), m_model(model)
    {
        // The identity proxy passes rows and columns through unchanged, so a section number here
        // is also the TableModel's column number.
        setSourceModel(&model);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only horizontal display titles are replaced, and only for listed columns that carry
        // their own title; all others fall back to the source model's header.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            if (const TableGrid::Column *c = column(section); c && c->title)
                return c->title->text();
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QIdentityProxyModel::flags(index);
        // Read-only columns lose ItemIsEditable, so no editor opens on them even in an editable
        // grid.
        if (const TableGrid::Column *c = column(index.column()); c && c->readOnly)
            f &= ~Qt::ItemIsEditable;
        return f;
    }

    // Makes the view ask headerData again for every title, which then reads title->text() anew.
    void retitle() { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

private:
    const TableGrid::Column *column(int section) const
    {
        // Matched by field name, not position; a field not listed gives null, and when a field is
        // listed twice the first entry wins.
        const QString field = m_model.fieldName(section);
        for (const TableGrid::Column &c : m_columns)
            if (field == QLatin1String(c.field))
                return &c;
        return nullptr;
    }

    // A reference to the vector held by the grid that owns this proxy, so it stays valid for the
    // proxy's life.
    const std::vector<TableGrid::Column> &m_columns;
    TableModel &m_model;
};

// Numbers are edited as typed text, read as the field reads typed text: stored as typed, every
// digit kept, or refused with the message that names the column and what it takes. (The
// default editor of a number rounds to two decimals.)
class TypedCells final : public QStyledItemDelegate
{
public:
    TypedCells(Table &table, TableModel &model, QObject *parent)
        : QStyledItemDelegate(parent), m_table(table), m_model(model)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Columns that are not numbers keep the default editor, and their data passes through
        // unchanged.
        if (!typedField(index))
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        return edit;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (!typedField(index))
            return QStyledItemDelegate::setEditorData(editor, index);
        const QVariant value = index.data(Qt::EditRole);
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // Shown with up to 15 significant digits, no group separators and the locale's decimal
        // sign; for example, 1234.5 shows as "1234,5" in a German locale. A null value opens an
        // empty edit.
        static_cast<QLineEdit *>(editor)->setText(value.isNull() ? QString() : locale.toString(value.toDouble(), 'g', 15));
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const FieldInfo *field = typedField(index);
        if (!field)
            return QStyledItemDelegate::setModelData(editor, model, index);
        const QString text = static_cast<QLineEdit *>(editor)->text().trimmed();
        // storedValue decides whether the trimmed text is acceptable; the text itself, not a
        // parsed number, goes to the model. On refusal the model is untouched, and the message
        // names the column by its shown title.
        if (field->storedValue(text)) {
            model->setData(index, text, Qt::EditRole);
            return;
        }
        tellRefusal(field->refusalText(text, model->headerData(index.column(), Qt::Horizontal).toString()));
    }

private:
    // The field of a number column (flags excepted), or null.
    const FieldInfo *typedField(const QModelIndex &index) const
    {
        const FieldInfo *field = m_table.field(m_model.fieldName(index.column()));
        if (!field)
            return nullptr;
        // Only Smallint, Integer and Float columns get the plain text editor; every other type
        // keeps the default.
        switch (field->type) {
        case FieldType::Smallint:
        case FieldType::Integer:
        case FieldType::Float:
            return field;
        default:
            return nullptr;
        }
    }

    Table &m_table;
    TableModel &m_model;
};

} // namespace

TableGrid::TableGrid(Table &table, std::vector<Column> columns, bool editable, QWidget *parent)
    : QTableView(parent), m_table(table), m_columns(std::move(columns))
{
    // The model and its proxy are children of the grid and go with it. m_columns is already filled
    // at this point, so ColumnLook and TypedCells see the final list.
    m_model = new TableModel(table, this);
    setModel(new ColumnLook(m_columns, *m_model, this));
    setItemDelegate(new TypedCells(table, *m_model, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editable grids select single cells; read-only grids select whole rows.
    setSelectionBehavior(editable ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    if (!editable)
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // Every model column whose field is not listed is hidden, so only the asked columns remain
    // visible.
    for (int c = 0; c < m_model->columnCount(); ++c)
        setColumnHidden(c, columnOf(m_model->fieldName(c)) < 0);
    // The shown columns in the order asked for.
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        // Finds the logical column of the i-th asked field and moves it to visual position i.
        // Example: asked [B, A] over model columns [A, B, C]: at i=0, B moves from visual 1 to 0,
        // giving B A C; at i=1, A already sits at 1.
        const int logical = [&] {
            for (int c = 0; c < m_model->columnCount(); ++c)
                if (m_model->fieldName(c) == QLatin1String(m_columns[i].field))
                    return c;
            return -1;
        }();
        // Every asked field must be one of the model's columns.
        Q_ASSERT(logical >= 0);
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(logical), int(i));
    }
    // A cursor move in the table, or a new view, puts the grid's current row back in step.
    connect(&table, &Table::rowChanged, this, &TableGrid::selectCurrent);
    connect(&table, &Table::viewChanged, this, &TableGrid::selectCurrent);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        // The table moves only when the rows differ, so selectCurrent's own setCurrentIndex, which
        // already matches the table, does not trigger another move.
        if (current.isValid() && current.row() != m_table.rowNumber())
            m_table.moveToRow(current.row());
    });
    selectCurrent();
}

int TableGrid::columnOf(const QString &field) const
{
    // Gives the model column only for fields the grid was asked to show; a field the model has but
    // the list lacks gives -1.
    for (const Column &c : m_columns)
        if (field == QLatin1String(c.field))
            for (int i = 0; i < m_model->columnCount(); ++i)
                if (m_model->fieldName(i) == field)
                    return i;
    return -1;
}

void TableGrid::retitle()
{
    // model() is always the ColumnLook set in the constructor, hence the static_cast.
    static_cast<ColumnLook *>(model())->retitle();
    // Widths are fitted again because the new titles may be longer or shorter.
    resizeColumnsToContents();
}

void TableGrid::selectCurrent()
{
    if (!m_table.isOpen())
        return;
    const int row = m_table.rowNumber();
    // A table without a current row (-1) leaves the grid as it is, and a grid already on that row
    // does nothing.
    if (row >= 0 && currentIndex().row() != row) {
        // Moving rows keeps the current column; the first time, the first asked column is used, so
        // the column list must not be empty.
        const int column = currentIndex().isValid() ? currentIndex().column() : columnOf(QLatin1String(m_columns.front().field));
        setCurrentIndex(model()->index(row, column));
    }
}
