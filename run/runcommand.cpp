// START as one command. The record comes first: a START whose record cannot be stored (a
// damaged, full or read-only file, a refusing database) is refused with one message before
// anything reaches the motor or an instrument, and every earlier measurement stays as it
// was. What the run leaves behind is its own to settle: it removes a record too short to
// keep, or leaves it marked for the next start when its storage failed.
#include "runcommand.h"

#include "globals.h"
#include "measurementbookmarks.h"
#include "measurementrecords.h"
#include "messages.h"
#include "table.h"
#include "tdm.h"
#include "userdialogs.h"

RunCommand::RunCommand(TDM &dm, QObject *parent)
    : QObject(parent), m_dm(dm)
{
}

void RunCommand::measure()
{
    emit starting();
    if (measurementrecords::CheckMessart(m_dm)) {
        if (const Result<qint64> record = storedRecord())
            run(record.value());
        else
            showError(msgText(Msg::RunNotStarted).arg(record.error()));
    }
    emit ended();
}

Result<qint64> RunCommand::storedRecord()
{
    Table &measurements = *m_dm.TStatMat;
    // A series continues its current measurement; with none yet, its first one is made.
    const bool continues = globals::isSet(globals::ContinueSeries) && !measurements.isEmpty();
    const Result<void> stored =
        continues ? measurementrecords::rewriteMeasurement(m_dm) : measurementrecords::NeueMessung(m_dm);
    if (!stored)
        return Failure{stored.error()};
    return measurements.value(QStringLiteral("Lnr")).toLongLong();
}

void RunCommand::run(qint64 measurement)
{
    // The values editor's bookmark: the tolerance curve from a measurement takes this one.
    MeasurementBookmarks::StoreMyMessNrTStatMat(*m_dm.TStatMat);
    emit started(measurement);
    const bool kept = m_run ? m_run() : false;
    emit settling(measurement);
    if (kept) {
        if (const Result<void> stamped = measurementrecords::stampSample(m_dm); !stamped)
            showError(msgText(Msg::SampleDateNotStored).arg(stamped.error()));
    }
    emit finished(measurement, kept);
}
