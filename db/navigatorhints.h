// The hints of a data navigator's ten buttons in the current language, as every window
// that shows a navigator sets them when it shows.
#pragma once

class TBiDiDBNavigator;

// First, prior, next, last, insert, delete, edit, post, cancel, refresh: UI text slots
// 403 to 412 in that order.
void SetNavigatorHints(TBiDiDBNavigator &navigator);
