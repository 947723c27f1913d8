// A number edit with its up/down arrows: the arrows step the number within their range,
// the edit takes any typed text, which its user reads (and checks) when it acts on it.
#pragma once

#include <QWidget>

class QLineEdit;
class QScrollBar;

class UpDownEdit : public QWidget
{
    Q_OBJECT
public:
    // The edit is named Edit<number>, the arrows UpDown<number>; they start at `minimum`.
    UpDownEdit(int number, int minimum, int maximum, QWidget *parent = nullptr);

    QString text() const;
    void setValue(int value);

    QLineEdit *edit() const { return m_edit; }
    QScrollBar *upDown() const { return m_upDown; }

private:
    QLineEdit *m_edit;
    QScrollBar *m_upDown;
};
