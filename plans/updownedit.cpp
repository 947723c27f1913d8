// Edit and arrows side by side; the arrows follow a number typed into the edit.
#include "updownedit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

UpDownEdit::UpDownEdit(int number, int minimum, int maximum, QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_upDown(new QScrollBar(Qt::Vertical, this))
{
    // The suffix `number` gives each pair distinct object names when one form holds several.
    m_edit->setObjectName(QStringLiteral("Edit%1").arg(number));
    m_upDown->setObjectName(QStringLiteral("UpDown%1").arg(number));
    m_edit->setMaximumWidth(70);
    m_upDown->setRange(minimum, maximum);
    // Up counts up: the bar's top arrow raises the value.
    m_upDown->setInvertedAppearance(true);
    // The arrows are as tall as the edit's preferred height.
    m_upDown->setFixedSize(16, m_edit->sizeHint().height());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_upDown);
    layout->addStretch();
    // Any arrow step rewrites the edit with the bar's new value.
    connect(m_upDown, &QScrollBar::valueChanged, m_edit, [this](int v) { m_edit->setText(QString::number(v)); });
    // textEdited fires only on typing, not on setText, so the line above does not loop back here.
    // A parsable integer moves the bar while the blocker keeps it from rewriting the typed text.
    // Text that is not an integer leaves the bar where it was.
    connect(m_edit, &QLineEdit::textEdited, m_upDown, [this](const QString &typed) {
        bool ok = false;
        const int v = typed.toInt(&ok);
        if (ok) {
            const QSignalBlocker quiet(m_upDown);
            m_upDown->setValue(v);
        }
    });
    setValue(minimum);
}

QString UpDownEdit::text() const
{
    return m_edit->text();
}

void UpDownEdit::setValue(int value)
{
    m_upDown->setValue(value);
    // The edit shows the bar's value after QScrollBar clamps it to its range. Example: with range
    // 1..111, setValue(200) shows 111. It is set here explicitly because valueChanged does not
    // fire when the value stays the same.
    m_edit->setText(QString::number(m_upDown->value()));
}
