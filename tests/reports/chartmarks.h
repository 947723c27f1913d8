// The texts of the marks a view's chart shows, in the order they were added.
#pragma once

#include "plotting.h"

#include <QStringList>

inline QStringList markTexts(QCustomPlot &chart)
{
    QStringList texts;
    for (int i = 0; i < chart.itemCount(); ++i)
        if (auto *mark = qobject_cast<QCPItemText *>(chart.item(i)); mark && mark->visible())
            texts.append(mark->text());
    return texts;
}
