/*
 * Reads the sample's measurements for the overlay and maps the graph's axis sources to stored
 * point columns. rowsFrom queries every measurement of the sample in MessungNr, then Lnr order and
 * keeps the rows from the current one on. forwardColumns looks each source up in its own
 * three-entry table, so X and Y map differently for the same number.
 */
#include "overlaysource.h"

#include "database.h"

#include <array>

namespace overlay {

namespace {

const QString RowsSql = QStringLiteral(R"(SELECT "Lnr", "MessungNr", "Reserve2" FROM "StatMat" )"
                                       R"(WHERE "MainID" = ? ORDER BY "MessungNr", "Lnr")");

using storedcurves::Column;
constexpr std::array<Column, 3> XColumns{Column::Tiefe, Column::Haerte, Column::Haerte2};
constexpr std::array<Column, 3> YColumns{Column::Haerte, Column::Tiefe, Column::Haerte2};

} // namespace

std::vector<Row> rowsFrom(Database &db, double mainId, qint64 currentLnr)
{
    const QueryResult result = db.query(RowsSql, {mainId});
    std::vector<Row> rows;
    bool reached = false;
    for (const QVariantList &r : result.rows) {
        const qint64 lnr = r[0].toLongLong();
        // Once reached, this stays true, so every later row is kept whatever its Lnr; when
        // currentLnr never appears, the result stays empty.
        reached = reached || lnr == currentLnr;
        if (reached)
            rows.push_back({.lnr = lnr, .messungNr = r[1].toInt(), .reserve2 = r[2].toString()});
    }
    return rows;
}

std::optional<storedcurves::Pair> forwardColumns(int xSource, int ySource)
{
    const auto inRange = [](int source) { return source >= 0 && source < 3; };
    if (!inRange(xSource) || !inRange(ySource))
        return std::nullopt;
    // Source 1 gives Haerte on X but Tiefe on Y, so the same pair of numbers read the other way
    // round gives different columns.
    return storedcurves::Pair{XColumns[std::size_t(xSource)], YColumns[std::size_t(ySource)]};
}

} // namespace overlay
