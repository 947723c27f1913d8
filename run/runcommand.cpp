// START as one command. What a run leaves behind is settled here once: the run itself
// drops a record too short to keep while it can still write; a record the run left
// unfinished (its storage failed, or no run was set) goes here when it is too short to keep
// (the same rule, tooShortToKeep). A record the run dropped is not looked for again, so no other
// measurement is touched.
#include "runcommand.h"

#include "globals.h"
#include "measurementbookmarks.h"
#include "measurementrecords.h"
#include "runstore.h"
#include "table.h"
#include "tdm.h"

RunCommand::RunCommand(TDM &dm, QObject *parent)
    : QObject(parent), m_dm(dm)
{
}

void RunCommand::measure()
{
    emit starting();
    if (measurementrecords::CheckMessart(m_dm)) {
        if (!globals::isSet(globals::ContinueSeries))
            measurementrecords::NeueMessung(m_dm);
        const QVariant record = m_dm.TStatMat->value(QStringLiteral("Lnr"));
        const qint64 measurement = record.toLongLong();
        // The values editor's bookmark: the tolerance curve from a measurement takes this one.
        MeasurementBookmarks::StoreMyMessNrTStatMat(*m_dm.TStatMat);
        emit started(measurement);
        const bool kept = m_run ? m_run() : false;
        emit settling(measurement);
        if (!record.isNull() && !kept)
            dropIfLeftShort(measurement);
        if (kept)
            measurementrecords::stampSample(m_dm);
        emit finished(measurement, kept);
    }
    emit ended();
}

void RunCommand::dropIfLeftShort(qint64 measurement)
{
    if (m_dm.TStatMat->locate(QStringLiteral("Lnr"), measurement) && tooShortToKeep(measurementrecords::pointCount(m_dm)))
        m_dm.TStatMat->remove();
}
