// Pagination of a band report: which bands print on which page, and where.
//
// Each page starts with the page header and its children; page 1 then takes the title,
// every page the column header. Detail bands follow, one per row, while they fit above the
// page footer; the summary prints once after the last row (on a new page when it does not
// fit), and the page footer closes every page at the bottom margin. A report whose data set
// is empty and that does not print when empty has no page.
#pragma once

#include "reportmodel.h"

#include <vector>

struct PlacedBand {
    const Band *band = nullptr;
    double topMm = 0.0;  // from the top edge of the page
    int row = -1;        // the row a detail band (and its children) prints; -1 otherwise
};

struct ReportPage {
    int number = 1;  // 1-based
    std::vector<PlacedBand> bands;
};

namespace reportlayout {

// The pages of `report`; the placed bands point into report.bands.
std::vector<ReportPage> pages(const Report &report);

} // namespace reportlayout
