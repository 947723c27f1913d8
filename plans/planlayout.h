// Small layout helpers of the plan editor's blocks and pages: named panels and group
// boxes, and rows of widgets that keep to the left.
#pragma once

#include <QString>

#include <initializer_list>

class QGroupBox;
class QHBoxLayout;
class QLayout;
class QWidget;

namespace planlayout {

// A widget named `name` holding `layout` with narrow margins.
QWidget *panel(const QString &name, QLayout *layout);
// A group box named `name` with `title`, holding `layout`.
QGroupBox *group(const QString &name, QLayout *layout, const QString &title = {});
// The widgets side by side, left-aligned, without margins.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets);
// The same row in a widget of its own.
QWidget *rowWidget(std::initializer_list<QWidget *> widgets);

} // namespace planlayout
