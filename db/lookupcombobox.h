// A combo box over a lookup field of a table's current row: it lists the rows in view of
// the lookup's list table, shows the lookup's text and writes the chosen row's key into
// the key field. The text shown resolves against the whole list, so a filtered list only
// limits the choices.
#pragma once

#include <QComboBox>
#include <QPointer>

class Table;

class LookupComboBox : public QComboBox
{
    Q_OBJECT

public:
    // `lookup` names a lookup field of `data`; `list` is its list table (may be nullptr
    // while that table does not exist: the combo then offers nothing).
    LookupComboBox(Table &data, const QString &lookup, Table *list, QWidget *parent = nullptr);

    QString lookupName() const { return m_lookup; }
    QString keyField() const { return m_keyField; }
    // Reads the choices again from the list table's view and shows the current key.
    void refill();
    // Shows the current row's key (or, when it is not among the choices, its text).
    void showCurrent();

signals:
    // The list is about to drop down (before the choices are read).
    void dropDown();
    // The user chose a row; its key has been written into the pending row.
    void closeUp();

protected:
    void showPopup() override;

private:
    void choose(int index);

    Table &m_data;
    QPointer<Table> m_list;
    QString m_lookup;
    QString m_keyField;
    QString m_listKey;
    QString m_resultField;
    bool m_showing = false;
};
