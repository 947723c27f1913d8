// The table declarations by area; schema::tables() joins them in the order of the
// schema's table index.
#pragma once

#include "schema.h"

namespace schema::detail {

// Samples, measurements, curve points and their companions.
std::vector<TableDef> sampleTables();

// Test plans and their master data.
std::vector<TableDef> planTables();

// Station settings, captions, dictionary and lookup lists.
std::vector<TableDef> settingsTables();

} // namespace schema::detail
