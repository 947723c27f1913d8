// Bookmarks by key: locating by Lnr survives refreshes and deleted neighbours.
#include "measurementbookmarks.h"

#include "table.h"

void MeasurementBookmarks::StoreMyMessNrTStatMat(const Table &statMat)
{
    s_main = statMat.value(QStringLiteral("Lnr")).toLongLong();
}

bool MeasurementBookmarks::ReadMyMessNrTStatMat(Table &statMat)
{
    return goTo(statMat, s_main);
}

bool MeasurementBookmarks::ReadMyMessNrTStatMat3(Table &statMat)
{
    return goTo(statMat, s_dateStamp);
}

bool MeasurementBookmarks::goTo(Table &statMat, qint64 lnr)
{
    return statMat.locate(QStringLiteral("Lnr"), lnr);
}
