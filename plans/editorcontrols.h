// The controls the master-data windows make many of: named buttons, edits bound to a
// field, navigators that show only some of their buttons.
#pragma once

#include "bididbnavigator.h"

#include <initializer_list>

class QLineEdit;
class QPushButton;
class QWidget;
class Table;

// A push button named `name` that is never the window's default button.
QPushButton *namedButton(const char *name, QWidget *parent);
// An edit named `name` bound to `field` of `table`, as long as the field allows.
QLineEdit *boundEdit(Table &table, const char *name, const char *field, QWidget *parent);
// A navigator named `name` over `table` showing only the buttons in `shown`.
TBiDiDBNavigator *namedNavigator(const char *name, Table &table, std::initializer_list<TBiDiDBNavigator::Button> shown,
                                 QWidget *parent);
// Shows only the buttons in `shown` of `navigator`, in its own order.
void showOnly(TBiDiDBNavigator &navigator, const std::vector<TBiDiDBNavigator::Button> &shown);
