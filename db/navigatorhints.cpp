/*
 * Collects the navigator's button hints in the current language and hands them to the navigator as
 * one list, in button order. The table's length is checked against the navigator's button count at
 * compile time.
 */
#include "navigatorhints.h"

#include "bididbnavigator.h"
#include "textslots.h"

#include <QStringList>

namespace {

// The hints in the order of the navigator's buttons.
constexpr TextSlot Hints[] = {
    TextSlot::NavigatorFirstHint,  TextSlot::NavigatorPriorHint,  TextSlot::NavigatorNextHint,
    TextSlot::NavigatorLastHint,   TextSlot::NavigatorInsertHint, TextSlot::NavigatorDeleteHint,
    TextSlot::NavigatorEditHint,   TextSlot::NavigatorPostHint,   TextSlot::NavigatorCancelHint,
    TextSlot::NavigatorRefreshHint,
};
// A button without a hint, or a hint without a button, stops the build here.
static_assert(std::size(Hints) == TBiDiDBNavigator::ButtonCount);

} // namespace

void SetNavigatorHints(TBiDiDBNavigator &navigator)
{
    QStringList hints;
    for (TextSlot slot : Hints)
        hints.append(uiText(slot));
    navigator.setHints(hints);
}
