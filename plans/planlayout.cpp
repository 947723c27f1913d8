// The plan editor's layout helpers.
#include "planlayout.h"

#include <QGroupBox>
#include <QHBoxLayout>

namespace planlayout {

// The widget takes over the layout, and each margin is set to 2. The returned widget has no parent
// until the caller places it.
QWidget *panel(const QString &name, QLayout *layout)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    w->setLayout(layout);
    layout->setContentsMargins(2, 2, 2, 2);
    return w;
}

QGroupBox *group(const QString &name, QLayout *layout, const QString &title)
{
    auto *g = new QGroupBox(title);
    g->setObjectName(name);
    g->setLayout(layout);
    return g;
}

// The trailing stretch keeps the widgets to the left; they are parented only when the layout is
// set on a widget.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *l = new QHBoxLayout;
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        l->addWidget(w);
    l->addStretch();
    return l;
}

// A parentless widget that owns the row.
QWidget *rowWidget(std::initializer_list<QWidget *> widgets)
{
    auto *w = new QWidget;
    w->setLayout(row(widgets));
    return w;
}

} // namespace planlayout
