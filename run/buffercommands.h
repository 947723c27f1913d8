// The buffer commands on the data module's current records: copy the current measurement
// into the measured-value buffer, paste the buffer into it, and make the current tolerance
// curve from the buffer.
#pragma once

#include "curvestore.h"

class TDM;

// The current measurement of the data module (`TStatMat`).
MeasurementKey currentMeasurementKey(TDM &dm);

// Copy (`Button1KopierenClick`): the buffer holds the current measurement's points, at most
// its capacity.
void Button1KopierenClick(TDM &dm);
// Paste (`Button2EinfugenClick`): appends the buffer to the current measurement (the last
// point dropped when `runAborted`; return columns only for plans of two curves). A failure
// is shown; the measurement keeps its points. True on success.
bool Button2EinfugenClick(TDM &dm, bool runAborted);
// `EinfugenGrenzKurven`: shows the number of buffered points, then appends the band around
// them to the current tolerance curve's points. True when rows were appended.
bool EinfugenGrenzKurven(TDM &dm);
