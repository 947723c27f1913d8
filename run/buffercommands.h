// The buffer commands on the data module's current records: copy the current measurement
// into the measured-value buffer, and make the current tolerance curve from the buffer.
#pragma once

#include "curvestore.h"

class TDM;

// The current measurement of the data module (`TStatMat`).
MeasurementKey currentMeasurementKey(TDM &dm);

// Copy (`Button1KopierenClick`): the buffer holds the current measurement's points, at most
// its capacity.
void Button1KopierenClick(TDM &dm);
// `EinfugenGrenzKurven`: shows the number of buffered points, then appends the band around
// them to the current tolerance curve's points. True when rows were appended.
bool EinfugenGrenzKurven(TDM &dm);
// The tolerance-curve list's "current measurement as curve": back to the measurement the
// values editor remembers, copied into the buffer, its band appended to the current curve.
// True also for an empty measurement, which leaves the curve empty; false after a failure
// was shown.
bool measurementIntoToleranceCurve(TDM &dm);
