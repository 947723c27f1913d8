// Edit-control binding: table -> control on row and value changes, control -> table on
// user edits.
#include "fieldbinding.h"

#include "table.h"
#include "typednumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

#include <utility>

// Making the binding a child of the control deletes it with the control, and the QPointer lets
// show() skip a control already gone. A row change drops the typing baseline, so a refusal never
// restores a value from another row.
FieldBinding::FieldBinding(Table &table, const QString &field, QWidget *control)
    : QObject(control)
    , m_table(table)
    , m_field(field)
    , m_control(control)
{
    connect(&m_table, &Table::rowChanged, this, [this] {
        m_beforeTyping.reset();
        show();
    });
    connect(&m_table, &Table::viewChanged, this, &FieldBinding::show);
    connect(&m_table, &Table::valueChanged, this, [this](const QString &changed) {
        if (changed == m_field)
            show();
    });
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        connect(edit, &QLineEdit::textEdited, this, &FieldBinding::typed);
        // What the user typed stays as typed while the edit has the keyboard; leaving it
        // shows the value in the field's format.
        connect(edit, &QLineEdit::editingFinished, this, &FieldBinding::left);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // An index of -1 (an emptied combo or a cleared selection) writes nothing.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo](int index) {
            if (index < 0)
                return;
            const QVariant data = combo->itemData(index);
            write(data.isValid() ? data : QVariant(combo->itemText(index)));
        });
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        connect(check, &QCheckBox::toggled, this, [this](bool on) { write(on); });
    } else if (auto *spin = qobject_cast<QSpinBox *>(control)) {
        connect(spin, &QSpinBox::valueChanged, this, [this](int v) { write(v); });
    } else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(control)) {
        connect(dspin, &QDoubleSpinBox::valueChanged, this, [this](double v) { write(v); });
    }
    show();
}

// Showing a value sets the control, which fires its own change signals. m_showing stops that from
// being written back as an edit. m_writing tells show(), reached through the table's valueChanged,
// to leave the line edit's text as the user typed it.
void FieldBinding::write(const QVariant &value)
{
    if (m_showing)
        return;
    m_writing = true;
    m_table.setValue(m_field, value);
    m_writing = false;
}

// The first keystroke records the value before typing. Text the field accepts is written as typed.
// Refused text restores the recorded value, but only when the pending value differs from it, so
// further refused keystrokes write nothing.
void FieldBinding::typed(const QString &text)
{
    if (!m_beforeTyping)
        m_beforeTyping = m_table.value(m_field);
    const FieldInfo *info = m_table.field(m_field);
    if (!info || info->storedValue(text)) {
        write(text);
        return;
    }
    // A number on its way ("1e4" of "1e400") is no value of the field once typed on: what was
    // there before stays.
    if (m_table.value(m_field) != *m_beforeTyping)
        write(*m_beforeTyping);
}

// The baseline is cleared so the next typing starts anew. A refusal is told only when the user
// typed in this visit and the final text is still not a value of the field.
void FieldBinding::left()
{
    const std::optional<QVariant> before = std::exchange(m_beforeTyping, std::nullopt);
    auto *edit = qobject_cast<QLineEdit *>(m_control.data());
    const FieldInfo *info = m_table.field(m_field);
    const QString text = edit ? edit->text() : QString();
    const bool refused = before && info && !info->storedValue(text);
    // The edit shows the value kept before the message takes the keyboard from it.
    show();
    if (refused) {
        const QString caption = edit->accessibleName().isEmpty() ? info->title() : edit->accessibleName();
        tellRefusal(info->refusalText(text.trimmed(), caption));
    }
}

// An unknown field shows empty text. A combo is matched by item data, then by numeric data, then
// by item text, and no match clears the selection (-1). A check box is checked for any non-zero
// number, so null is unchecked. A spin box truncates, so 2.9 shows 2.
void FieldBinding::show()
{
    if (!m_control)
        return;
    m_showing = true;
    const QVariant value = m_table.value(m_field);
    const int index = m_table.fieldIndex(m_field);
    const QString text = index < 0 ? QString() : m_table.fields()[std::size_t(index)].displayText(value);
    if (auto *edit = qobject_cast<QLineEdit *>(m_control.data())) {
        if (!m_writing && edit->text() != text)
            edit->setText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(m_control.data())) {
        // Lookup keys of another type (a text "2" for the number 2) compare as numbers.
        int item = -1;
        if (!value.isNull()) {
            item = combo->findData(value);
            bool isNumber = false;
            const double number = value.toDouble(&isNumber);
            for (int i = 0; item < 0 && isNumber && i < combo->count(); ++i) {
                bool itemIsNumber = false;
                if (combo->itemData(i).toDouble(&itemIsNumber) == number && itemIsNumber)
                    item = i;
            }
            if (item < 0)
                item = combo->findText(value.toString());
        }
        combo->setCurrentIndex(item);
    } else if (auto *check = qobject_cast<QCheckBox *>(m_control.data())) {
        check->setChecked(value.toDouble() != 0.0);
    } else if (auto *spin = qobject_cast<QSpinBox *>(m_control.data())) {
        spin->setValue(int(value.toDouble()));
    } else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(m_control.data())) {
        dspin->setValue(value.toDouble());
    }
    m_showing = false;
}
