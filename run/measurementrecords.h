// The measurement records of the current sample: the plan check before a run, a new
// measurement, the point count, deleting one measurement with renumbering, the plan copy
// kept with each measurement, and the date stamps of a measurement and of the sample. All
// work on the data module's current rows.
#pragma once

#include "result.h"

#include <QString>

class QDateTime;
class TDM;
class Table;

namespace measurementrecords {

// False, after the message of UI text 29, when the current sample of `dm` has no test plan.
bool CheckMessart(TDM &dm);
// Appends a measurement to the current sample of `dm` numbered one past the last one (1
// for the first) and makes it current. On a failure nothing is stored and the measurement
// that was current stays current.
Result<void> NeueMessung(TDM &dm);
// Writes the current measurement of `dm` back unchanged: a run that continues it may store
// into it only when it can be written.
Result<void> rewriteMeasurement(TDM &dm);
// Number of stored points of the current measurement of `dm`; a failed read is a failure,
// never "no points".
Result<int> pointCount(TDM &dm);
// Puts the current row of `record` (a sample or a measurement) into edit with the date and
// time of `at` and the active tester of `setUp`; the caller posts.
void stampRecord(Table &record, const Table &setUp, const QDateTime &at);
// Stamps the current measurement of `dm` with now (a continued series the one the date-stamp
// bookmark names, when it names one); the caller posts.
void stampMeasurement(TDM &dm);
// Stamps the current sample of `dm` with now and posts it; the current measurement stays.
// On a failure the sample keeps its stored date.
Result<void> stampSample(TDM &dm);
// Deletes the current measurement with its switch events, points, single values and
// plan copy, then renumbers the rest (LnrMessung by creation, MessungNr in the list's
// order), all in one transaction: on any failure every row stays as it was. The first
// measurement becomes current.
Result<void> MessreiheDel();
Result<void> MessreiheDel(TDM &dm);
// Appends the plan copy of the current measurement: the plan's fields as text, and as
// ProzentMax1 the measured motor speed (2 decimals) when positive, else the plan's Speed.
Result<void> WriteMessArtStatMat(TDM &dm, double measuredSpeed);

} // namespace measurementrecords
