/*
 * Finishes or removes, at start-up, the measurement that a run mark beside the open database still
 * names. It reads the mark, makes the marked sample current in the session and locates the
 * measurement. It then counts the points through a DataModuleRunStore: fewer than two deletes the
 * measurement, otherwise it is finished. Only after that is the mark cleared through settled(),
 * and one message reports the outcome. A failure before settling shows its reason and returns
 * false with the mark still present.
 */
#include "runrecovery.h"

#include "datamodulerunstore.h"
#include "messages.h"
#include "runmarker.h"
#include "session.h"
#include "table.h"
#include "tdm.h"
#include "userdialogs.h"

namespace runrecovery {

bool finishInterruptedRun(TDM &dm, Session &session, RunEvaluation &evaluation)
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
    if (!entry || !session.showSample(entry->key.mainId) || !measurements.locate(QStringLiteral("Lnr"), entry->key.lnr)) {
        if (const QString error = marker.clear(); !error.isEmpty())
            showFinding(error);
        return false;
    }
    const QString sample = samples.asText(QStringLiteral("SkalaID"));
    const QString number = measurements.asText(QStringLiteral("MessungNr"));
    DataModuleRunStore store(dm, &evaluation);
    // What cannot be stored now stays marked: the next start tries again.
    const auto failed = [](const QString &error) {
        showFinding(error);
        return false;
    };
    const Result<int> points = store.pointCount();
    if (!points)
        return failed(points.error());
    QString text;
    if (tooShortToKeep(points.value())) {
        if (const Result<void> removed = store.deleteMeasurement(); !removed)
            return failed(removed.error());
        text = msgText(Msg::InterruptedRunRemoved).arg(number, sample);
    } else {
        // A mark without a valid start time falls back to the current time.
        const QDateTime began = entry->began.isValid() ? entry->began : QDateTime::currentDateTime();
        const RunStore::Finished done = store.finishCurrent(0.0, began);
        if (!done.stored)
            return failed(done.stored.error());
        text = msgText(Msg::InterruptedRunFinished).arg(number, sample).arg(points.value());
        for (const QString &note : done.notes)
            text += QLatin1Char('\n') + note;
    }
    // By now the measurement is finished or removed, so a failed clear only appends its reason to
    // the message, and true is still returned.
    if (const Result<void> cleared = store.settled(); !cleared)
        text += QLatin1Char('\n') + cleared.error();
    showMessage(text);
    return true;
}

} // namespace runrecovery
