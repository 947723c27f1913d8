// One test plan read by its key on a view of the plan table of its own: the data module's
// plan row stays where the session keeps it (on the current sample's plan), whatever plan a
// report, a copy of limits or the plan editor reads.
#pragma once

#include "table.h"

#include <QVariant>

class TDM;

// Gives `view`, a view of the plan table of its own, the display labels, formats and
// visibility the data module's plan table `shared` has now.
void takeDisplayOf(const Table &shared, Table &view);

class PlanRow
{
public:
    // A closed view over `dm`'s plan table; `dm` must outlive this.
    explicit PlanRow(TDM &dm);
    // Shows the plan of the sample `sample` stands on (its `MessArtCode`) at once: what a
    // report prints of the sample's plan, whatever plan the shared plan row stands on.
    PlanRow(TDM &dm, const Table &sample);

    // Reads the plan `code` with the display labels and formats the data module's plan table
    // has now; false (no row, the labels taken all the same) when the plan table is closed
    // or holds no such plan.
    bool show(const QVariant &code);
    // The plan row; its fields read null while no plan is shown.
    const Table &row() const { return m_row; }

private:
    const Table &m_shared;
    Table m_row;
};
