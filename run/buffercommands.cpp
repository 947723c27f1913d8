/*
 * Copies the current measurement's points into the global value buffer and turns the buffer into
 * tolerance-band rows appended to the tolerance table. The combined command chains both steps.
 */
#include "buffercommands.h"

#include "measurementbookmarks.h"
#include "table.h"
#include "tdm.h"
#include "userdialogs.h"
#include "valuebuffer.h"

MeasurementKey currentMeasurementKey(TDM &dm)
{
    return {dm.TStatMat->asDouble(QStringLiteral("MainID")), dm.TStatMat->currentKey()};
}

void Button1KopierenClick(TDM &dm)
{
    ValueBuffer.fill(curvestore::readPoints(dm.a5, currentMeasurementKey(dm)));
}

bool EinfugenGrenzKurven(TDM &dm)
{
    // The count is shown before the emptiness check, so an empty buffer still reports 0.
    showMessage(QString::number(ValueBuffer.BufCount));
    if (ValueBuffer.BufCount == 0)
        return false;
    std::vector<QVariantList> rows;
    for (const curvestore::TolerancePoint &t : curvestore::toleranceBand(ValueBuffer.points()))
        rows.push_back({t.obenY, t.obenX, t.untenY, t.untenX, t.lnr});
    const QStringList fields = {"ObenY", "ObenX", "UntenY", "UntenX", "LNr"};
    if (dm.TabTolWerte->appendRows(fields, rows))
        return true;
    showError(dm.a5.lastError());
    return false;
}

bool measurementIntoToleranceCurve(TDM &dm)
{
    MeasurementBookmarks::ReadMyMessNrTStatMat(*dm.TStatMat);
    Button1KopierenClick(dm);
    // An empty measurement leaves the curve empty, which is no failure.
    const bool nothingToTake = ValueBuffer.BufCount == 0;
    // The append runs first and shows the count even for an empty buffer. Its false result is then
    // turned into success by the empty flag.
    return EinfugenGrenzKurven(dm) || nothingToTake;
}
