// Binds an edit control to one field of a Table: the control shows the current row's
// value and follows every move; what the user enters is set into the pending edit
// (posted by the table's next post or move). Supports QLineEdit, QComboBox (writing the
// item's data when it has some, else its text: a lookup combo writes the key), QCheckBox,
// QSpinBox and QDoubleSpinBox.
//
// Text typed into a line edit is stored as typed or refused: while it is no value of the
// field (a number beyond its range, letters in a number field) the pending value is what it
// was before the typing, and leaving the edit tells the user why, naming the field by the
// edit's accessible name (else the field's display label), and shows the value kept.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

class QWidget;
class Table;

class FieldBinding : public QObject
{
    Q_OBJECT
public:
    // Binds `control` (owned by its window) to `field` of `table`; the binding is a child
    // of `control` and ends with it. An unsupported control is left alone.
    FieldBinding(Table &table, const QString &field, QWidget *control);

    QString fieldName() const { return m_field; }
    // Shows the current value in the control (done on every row or value change).
    void show();

private:
    void write(const QVariant &value);
    void typed(const QString &text);
    void left();

    Table &m_table;
    QString m_field;
    QPointer<QWidget> m_control;
    bool m_showing = false;
    bool m_writing = false;    // the value changes because the user typed into the control
    std::optional<QVariant> m_beforeTyping;  // the value when the user began typing into the edit
};
