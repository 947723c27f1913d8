#include "navigatorhints.h"

#include "bididbnavigator.h"
#include "globals.h"

#include <QStringList>

namespace {
constexpr int FirstHintSlot = 403;
}

void SetNavigatorHints(TBiDiDBNavigator &navigator)
{
    QStringList hints;
    for (int i = 0; i < TBiDiDBNavigator::ButtonCount; ++i)
        hints.append(globals::dictText(FirstHintSlot + i));
    navigator.setHints(hints);
}
