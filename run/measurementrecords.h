// The measurement records of the current sample: the plan check before a run, a new
// measurement, the point count, deleting one measurement with renumbering, and the plan
// copy kept with each measurement. All work on the data module's current rows.
#pragma once

#include <QString>

class TDM;

namespace measurementrecords {

// False, after the message of UI text 29, when the current sample has no test plan.
bool CheckMessart();
// Appends a measurement to the current sample numbered one past the last one (1 for
// the first) and makes it current.
bool NeueMessung();
// The same over the data module `dm`.
bool NeueMessung(TDM &dm);
// Number of stored points of the current measurement.
int pointCount();
// Deletes the current measurement with its switch events, points, single values and
// plan copy, then renumbers the rest (LnrMessung by creation, MessungNr in the list's
// order), all in one transaction: on any failure every row stays as it was and the
// reason is in lastError(). The first measurement becomes current.
bool MessreiheDel();
bool MessreiheDel(TDM &dm);
// Appends the plan copy of the current measurement: the plan's fields as text, and as
// ProzentMax1 the measured motor speed (2 decimals) when positive, else the plan's Speed.
bool WriteMessArtStatMat(TDM &dm, double measuredSpeed);
QString lastError();

} // namespace measurementrecords
