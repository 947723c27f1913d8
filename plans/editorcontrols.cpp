// Small factories of the master-data windows' controls.
#include "editorcontrols.h"

#include "fieldbinding.h"
#include "table.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

QPushButton *namedButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    // Without auto-default, focusing the button does not make it the default, so Enter in a dialog
    // does not press it.
    button->setAutoDefault(false);
    return button;
}

QLineEdit *boundEdit(Table &table, const char *name, const char *field, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // A field the table does not know, or one of size 0, leaves the edit's default length.
    if (const FieldInfo *info = table.field(QLatin1String(field)); info && info->size > 0)
        edit->setMaxLength(info->size);
    new FieldBinding(table, QLatin1String(field), edit);
    return edit;
}

TBiDiDBNavigator *namedNavigator(const char *name, Table &table, std::initializer_list<TBiDiDBNavigator::Button> shown,
                                 QWidget *parent)
{
    auto *navigator = new TBiDiDBNavigator(parent);
    navigator->setObjectName(QLatin1String(name));
    navigator->setDataSource(&table);
    showOnly(*navigator, shown);
    return navigator;
}

void showOnly(TBiDiDBNavigator &navigator, const std::vector<TBiDiDBNavigator::Button> &shown)
{
    // Every button index is set, so visibility set earlier is overwritten; a button listed twice
    // in shown has no extra effect.
    for (int b = 0; b < TBiDiDBNavigator::ButtonCount; ++b) {
        const auto button = TBiDiDBNavigator::Button(b);
        navigator.setButtonVisible(button, std::find(shown.begin(), shown.end(), button) != shown.end());
    }
}
