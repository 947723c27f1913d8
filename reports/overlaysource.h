// What the multi-curve overlay reads from the database besides the points: the sample's
// measurements from the current one on, and which point columns a forward curve plots.
#pragma once

#include "overlaybuilder.h"
#include "storedcurves.h"

#include <QtGlobal>

#include <optional>
#include <vector>

class Database;

namespace overlay {

// The measurements of sample `mainId` from measurement `currentLnr` on, ordered by
// `MessungNr` (then `Lnr`); empty when the current one is not among them or the read fails.
std::vector<Row> rowsFrom(Database &db, double mainId, qint64 currentLnr);
// The columns of a forward curve by the graph's axis sources: X 0 `Tiefe`, 1 `Haerte`,
// 2 `Haerte2`; Y 0 `Haerte`, 1 `Tiefe`, 2 `Haerte2`. None (no forward points) for any
// other source.
std::optional<storedcurves::Pair> forwardColumns(int xSource, int ySource);

} // namespace overlay
