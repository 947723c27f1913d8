#include "runrecovery.h"

#include "datamodulerunstore.h"
#include "messages.h"
#include "runmarker.h"
#include "table.h"
#include "tdm.h"
#include "userdialogs.h"

namespace runrecovery {

bool finishInterruptedRun(TDM &dm, RunEvaluation &evaluation)
{
    if (!dm.a5.isOpen())
        return false;
    RunMarker marker(dm.a5.path());
    if (!marker.exists())
        return false;
    const std::optional<RunMarker::Entry> entry = marker.read();
    Table &samples = *dm.Table1;
    Table &measurements = *dm.TStatMat;
    // A mark whose measurement is gone (the run's caller removed it) leaves nothing to do.
    if (!entry || !samples.isOpen() || !samples.locate(QStringLiteral("MainID"), entry->key.mainId)
        || !measurements.locate(QStringLiteral("Lnr"), entry->key.lnr)) {
        marker.clear();
        return false;
    }
    dm.TabMessArt->locate(QStringLiteral("Code"), samples.value(QStringLiteral("MessArtCode")));
    const QString sample = samples.asText(QStringLiteral("SkalaID"));
    const QString number = measurements.asText(QStringLiteral("MessungNr"));
    DataModuleRunStore store(dm, &evaluation);
    const int points = store.pointCount();
    QString text;
    if (points < 2) {
        store.deleteMeasurement();
        text = msgText(Msg::InterruptedRunRemoved).arg(number, sample);
    } else {
        const QDateTime began = entry->began.isValid() ? entry->began : QDateTime::currentDateTime();
        const RunStore::Finished done = store.finishCurrent(0.0, began);
        if (!done.stored) {
            showError(done.stored.error());
            return false;
        }
        text = msgText(Msg::InterruptedRunFinished).arg(number, sample).arg(points);
        for (const QString &note : done.notes)
            text += QLatin1Char('\n') + note;
    }
    store.settled();
    showMessage(text);
    return true;
}

} // namespace runrecovery
