// Turns a received value into the normalised number the readers return.
#pragma once

#include "valuering.h"

namespace qjhpx {

// ±1.05 (bipolar) or 0..1.05 (unipolar) of full scale; text values divided by `norm`.
double decodeValue(const ValueEntry &entry, bool bipolar, double norm);

} // namespace qjhpx
