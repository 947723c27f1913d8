// Lookup combo box: choices from the list table's view, key written on choice.
#include "lookupcombobox.h"

#include "table.h"

LookupComboBox::LookupComboBox(Table &data, const QString &lookup, Table *list, QWidget *parent)
    : QComboBox(parent), m_data(data), m_list(list), m_lookup(lookup)
{
    // Each lookup in the data table's declaration is checked by name. The matching one gives the
    // key field, list key and result field that every method below reads and writes.
    for (const LookupDef &def : data.definition().lookups) {
        if (def.name == lookup) {
            m_keyField = def.keyField;
            m_listKey = def.listKey;
            m_resultField = def.resultField;
        }
    }
    Q_ASSERT(!m_keyField.isEmpty());
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    // The shown choice follows the data table. A move, a new view, or a write to the key field
    // itself makes it show the current key again; the lambda ignores writes to other fields.
    connect(&m_data, &Table::rowChanged, this, &LookupComboBox::showCurrent);
    connect(&m_data, &Table::viewChanged, this, &LookupComboBox::showCurrent);
    connect(&m_data, &Table::valueChanged, this, [this](const QString &field) {
        if (field == m_keyField)
            showCurrent();
    });
    if (m_list)
        connect(m_list, &Table::viewChanged, this, &LookupComboBox::refill);
    connect(this, &QComboBox::activated, this, &LookupComboBox::choose);
    refill();
}

void LookupComboBox::refill()
{
    // While the items are rebuilt, m_showing makes showCurrent and choose do nothing. showCurrent
    // then runs once on the full list.
    m_showing = true;
    clear();
    if (m_list && m_list->isOpen()) {
        const int key = m_list->fieldIndex(m_listKey);
        const int text = m_list->fieldIndex(m_resultField);
        for (const QVariantList &row : m_list->rows())
            addItem(row.value(text).toString(), row.value(key));
    }
    m_showing = false;
    showCurrent();
}

void LookupComboBox::showCurrent()
{
    if (m_showing)
        return;
    m_showing = true;
    const QVariant key = m_data.value(m_keyField);
    int index = -1;
    // Keys compare as doubles, so an integer key 7 matches a list key stored as 7.0. A null key
    // skips the loop and leaves index -1.
    for (int i = 0; !key.isNull() && i < count(); ++i) {
        if (itemData(i).toDouble() == key.toDouble()) {
            index = i;
            break;
        }
    }
    setPlaceholderText(index < 0 ? m_data.value(m_lookup).toString() : QString());
    setCurrentIndex(index);
    m_showing = false;
}

void LookupComboBox::showPopup()
{
    // dropDown goes out before refill, so a handler that changes the list table's view has its
    // choices read.
    emit dropDown();
    refill();
    QComboBox::showPopup();
}

void LookupComboBox::choose(int index)
{
    if (m_showing || index < 0)
        return;
    m_data.edit();
    m_data.setValue(m_keyField, itemData(index));
    emit closeUp();
}
