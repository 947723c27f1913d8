// Wrap correction of the counter instruments (codes 40 and 74 on either channel): their
// raw second value wraps at 6553.6, and the net number of wraps seen is added back. The
// first reading after the start command sets the baseline and is not counted as a wrap.
#pragma once

#include "formtaster5.h"
#include "readingrows.h"

namespace wrapcorrection {

// Corrects the raw second value of one successful reading by `kind` (W3000 for code 40,
// W6000 for code 74) and updates the shared `state`; WrapKind::None returns `raw`.
double apply(CounterWrap &state, WrapKind kind, double raw);

} // namespace wrapcorrection
