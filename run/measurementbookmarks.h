// The measurement bookmarks: the main one, which the editor and other windows set around
// operations that move the measurement cursor, and the date-stamp one, which is only read
// and so holds 0. Each holds a StatMat.Lnr; no measurement has Lnr 0.
#pragma once

#include <QtGlobal>

class Table;

class MeasurementBookmarks
{
public:
    // Remembers the current measurement of `statMat` in the main bookmark.
    static void StoreMyMessNrTStatMat(const Table &statMat);
    // Goes back to the main bookmark's measurement; when none in view has that Lnr the
    // cursor stays. True when found.
    static bool ReadMyMessNrTStatMat(Table &statMat);
    // The same for the date-stamp bookmark.
    static bool ReadMyMessNrTStatMat3(Table &statMat);

    static qint64 mainBookmark() { return s_main; }

private:
    static bool goTo(Table &statMat, qint64 lnr);
    static inline qint64 s_main = 0;
    static inline qint64 s_dateStamp = 0;
};
