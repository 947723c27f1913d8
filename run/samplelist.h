// The sample list's search and sort over the sample table.
#pragma once

#include <QString>

#include <optional>

class Table;

namespace samplelist {

// The index a click on the title of `field` sorts the samples by: Datum "Datup",
// LookupPruefer "IPruefer", ChargenNr "IChargen", any other "ISkalaID".
QString sortIndexFor(const QString &field);
// The key (MainID) of the first sample, in `samples`' current order, whose SkalaID begins
// with `prefix` in any letter case; `prefix` is matched literally (% and _ included).
std::optional<qint64> findPrefix(const Table &samples, const QString &prefix);

} // namespace samplelist
