// Storage of a run through the data module's tables; every value is bound, never spliced.
#include "datamodulerunstore.h"

#include "buffercommands.h"
#include "curvestore.h"
#include "editorbuttons.h"
#include "measurementrecords.h"
#include "messages.h"
#include "plansnapshot.h"
#include "runevaluation.h"
#include "runpoints.h"
#include "storedevaluation.h"
#include "table.h"
#include "tdm.h"
#include "transaction.h"
#include "valuebuffer.h"

#include <QDir>

#include <algorithm>
#include <optional>
#include <span>

// The point writer is built over the same database `a5` that the tables read. `evaluation` is kept
// as given: a null one skips evaluation, export and the first-frame check.
DataModuleRunStore::DataModuleRunStore(TDM &dm, RunEvaluation *evaluation)
    : m_dm(dm), m_evaluation(evaluation), m_writer(dm.a5)
{
}

RunMarker DataModuleRunStore::marker() const
{
    // The mark is built anew on each call from the path of the database open now, so it follows
    // whatever database is open at that moment.
    return RunMarker(m_dm.a5.path());
}

Result<void> DataModuleRunStore::follow()
{
    // The writer is pointed at the current row's key before the mark is set, and it stays pointed
    // there even when setting the mark fails; the failure then carries the mark's own error text.
    const MeasurementKey key = currentMeasurementKey(m_dm);
    m_writer.begin(key);
    if (const QString error = marker().set(key, QDateTime::currentDateTime()); !error.isEmpty())
        return Failure{msgText(Msg::RunNotStarted).arg(error)};
    return {};
}

Result<void> DataModuleRunStore::begin()
{
    // With no measurement row there is nothing to mark, so this succeeds without touching the
    // writer or the mark.
    if (m_dm.TStatMat->isEmpty())
        return {};
    return follow();
}

int DataModuleRunStore::measurementCount()
{
    return m_dm.TStatMat->rowCount();
}

Result<int> DataModuleRunStore::pointCount()
{
    // With no measurement the count is zero. Otherwise Table2 is refreshed first, and then the
    // points are counted in the database itself by the current key.
    if (m_dm.TStatMat->isEmpty())
        return 0;
    m_dm.Table2->refresh();
    return curvestore::countPoints(m_dm.a5, currentMeasurementKey(m_dm));
}

Result<void> DataModuleRunStore::loadPoints(RunPoints &into)
{
    // The count is reset first, so every early return leaves an empty curve in `into`.
    into.count = 0;
    if (m_dm.TStatMat->isEmpty())
        return {};
    const MeasurementKey key = currentMeasurementKey(m_dm);
    const curvestore::StoredCurve stored = curvestore::readCurve(m_dm.a5, key);
    // Row keys are read only when the curve was read; a failed read of either returns the
    // database's last error.
    const std::optional<std::vector<qint64>> rows = stored.ok ? curvestore::rowKeys(m_dm.a5, key) : std::nullopt;
    if (!rows)
        return Failure{m_dm.a5.lastError()};
    // Keys pair with points by position, so the two lists must be the same length; a mismatch
    // fails with a message naming the database file.
    if (rows->size() != stored.points.size())
        return Failure{msgText(Msg::DatabaseOtherError).arg(QDir::toNativeSeparators(m_dm.a5.path()))};
    // For example, with Capacity N and N + 3 stored points, `kept` is N, the last 3 rows are
    // deleted from the database, and only the first N points are loaded.
    const std::size_t kept = std::min(stored.points.size(), std::size_t(RunPoints::Capacity));
    // More than a curve holds: the rest goes, as a paste of the buffer would leave it.
    if (!curvestore::deleteRows(m_dm.a5, key, std::span<const qint64>(*rows).subspan(kept)))
        return Failure{m_dm.a5.lastError()};
    // Points are copied in stored order. `count` advances once per slot, so it ends equal to
    // `kept`.
    for (std::size_t i = 0; i < kept; ++i) {
        const CurvePoint &p = stored.points[i];
        const int slot = into.count++;
        into.x1[slot] = p.x;
        into.y1[slot] = p.y;
        into.x2[slot] = p.x2;
        into.y2[slot] = p.y2;
        into.number[slot] = p.laufendeNr;
    }
    // The writer gets the keys of exactly the points now in `into`, in the same order, so the
    // loaded curve and its rows stay paired.
    std::vector<qint64> adopted(rows->begin(), rows->begin() + std::ptrdiff_t(kept));
    m_writer.adopt(std::move(adopted));
    return {};
}

Result<void> DataModuleRunStore::deletePoints()
{
    if (m_dm.TStatMat->isEmpty())
        return {};
    const MeasurementKey key = currentMeasurementKey(m_dm);
    const bool deleted = curvestore::deletePoints(m_dm.a5, key);
    // The error is taken right after the delete, before begin() and the refresh do any further
    // database work.
    const QString error = m_dm.a5.lastError();
    // The writer restarts on the key and Table2 is refreshed whether or not the delete worked;
    // only after that is a failure returned.
    m_writer.begin(key);
    m_dm.Table2->refresh();
    if (!deleted)
        return Failure{error};
    return {};
}

Result<void> DataModuleRunStore::record(const RunPoints &points, int curveCount)
{
    if (m_dm.TStatMat->isEmpty())
        return {};
    // Only whether there is more than one curve reaches the writer, so curveCount 2 and 3 are
    // handled alike.
    return m_writer.write(points, curveCount > 1);
}

Result<void> DataModuleRunStore::paste(const RunPoints &points, int curveCount, bool dropLast)
{
    if (m_dm.TStatMat->isEmpty())
        return {};
    // Pending edits of the measurement row are posted before the points change. A failed post
    // returns before the buffer is touched.
    if (!m_dm.TStatMat->post())
        return Failure{m_dm.a5.lastError()};
    // The program's one measured-value buffer holds the curve as a paste leaves it.
    ValueBuffer.fill(curvePoints(points));
    if (dropLast)
        ValueBuffer.dropLast();
    // The writer settles on the buffer's count after any drop: 100 points with `dropLast` settle
    // as 99.
    Result<void> settled = m_writer.settle(points, ValueBuffer.BufCount, curveCount > 1);
    // Table2 is refreshed whether or not settling worked.
    m_dm.Table2->refresh();
    return settled;
}

Result<void> DataModuleRunStore::discardRecorded()
{
    if (m_dm.TStatMat->isEmpty())
        return {};
    Result<void> discarded = m_writer.discard();
    // The refresh happens whether or not the discard worked.
    m_dm.Table2->refresh();
    return discarded;
}

RunStore::Finished DataModuleRunStore::finishMeasurement(double motorSpeed)
{
    // The run's measurement, whatever order the list shows the measurements in.
    if (const qint64 run = m_writer.measurement().lnr; run != 0)
        m_dm.TStatMat->locate(QStringLiteral("Lnr"), run);
    return finishCurrent(motorSpeed, QDateTime::currentDateTime());
}

RunStore::Finished DataModuleRunStore::finishCurrent(double motorSpeed, const QDateTime &stamp)
{
    // With no row, the default Finished is returned: nothing is corrected, evaluated or stored.
    Finished done;
    Table &statMat = *m_dm.TStatMat;
    if (statMat.isEmpty())
        return done;
    // The correction runs before the transaction and outside it; if it fails, nothing is
    // evaluated.
    if (const Result<void> corrected = correctIfAsked(); !corrected) {
        done.stored = corrected;
        return done;
    }
    // Statistics, verdict, plan copy and date are stored together or not at all, so that
    // the next start finishes a measurement that could not be finished now exactly once.
    const QVariant lnr = statMat.value(QStringLiteral("Lnr"));
    {
        // The block ends the transaction object before the tables are cancelled and refreshed
        // below.
        Transaction transaction = m_dm.a5.transaction();
        // If no transaction could begin, nothing is evaluated and the database's error becomes the
        // result.
        done.stored = transaction.isActive() ? evaluateAndStamp(done.notes, motorSpeed, stamp)
                                             : Result<void>(Failure{m_dm.a5.lastError()});
        // A failed commit turns an evaluation that succeeded into a failure.
        if (done.stored && !transaction.commit())
            done.stored = Failure{m_dm.a5.lastError()};
    }
    if (!done.stored) {
        // Rolled back: the views show what is stored.
        statMat.cancel();
        statMat.refresh();
        statMat.locate(QStringLiteral("Lnr"), lnr);
        m_dm.TMessArtStatMat->refresh();
        return done;
    }
    // Export runs only after a successful commit, and only when an evaluation is present.
    if (m_evaluation)
        m_evaluation->exportCurrent();
    return done;
}

Result<void> DataModuleRunStore::evaluateAndStamp(QStringList &notes, double motorSpeed, const QDateTime &stamp)
{
    Table &statMat = *m_dm.TStatMat;
    if (m_evaluation) {
        // The evaluation's notes are kept even when it fails, since they are added before the
        // check.
        const Finished evaluated = m_evaluation->evaluateCurrent();
        notes += evaluated.notes;
        if (!evaluated.stored)
            return evaluated.stored;
    }
    // The steps run in a fixed order: evaluation, plan copy with the motor speed, stamp, post. The
    // first failure returns at once and leaves the later steps undone.
    if (const Result<void> copied = measurementrecords::WriteMessArtStatMat(m_dm, motorSpeed); !copied)
        return copied;
    measurementrecords::stampRecord(statMat, *m_dm.TabSetUp, stamp);
    if (!statMat.post())
        return Failure{m_dm.a5.lastError()};
    return {};
}

Result<void> DataModuleRunStore::correctIfAsked()
{
    // A curve is corrected once: a measurement the next start finishes again keeps its correction.
    if (!EditorButtons::correctionOffered(m_dm) || m_dm.TStatMat->asDouble(QStringLiteral("Reserve")) != 0.0)
        return {};
    // The plan row stands on the plan of the measurement's sample: the session keeps it there.
    const Table &plan = *m_dm.TabMessArt;
    // The evaluation is given a function that takes the plan snapshot when it is called, not here.
    // It reads the plan table by reference.
    StoredEvaluation reevaluation([&plan] { return planSnapshotOf(plan); });
    MeasuredValuesEditor editor(m_dm.a5, reevaluation);
    const qint64 lnr = m_dm.TStatMat->value(QStringLiteral("Lnr")).toLongLong();
    // The correction uses the row's Lnr, the plan's Reihen and the set-up's Korrekturfaktor.
    const bool corrected = editor.Korrigieren(lnr, plan.asInt(QStringLiteral("Reihen")),
                                              m_dm.TabSetUp->asDouble(QStringLiteral("Korrekturfaktor")));
    // The row is reread and found again before the result is checked, so the list shows what was
    // stored in either case.
    m_dm.TStatMat->refresh();
    m_dm.TStatMat->locate(QStringLiteral("Lnr"), lnr);
    if (!corrected)
        return Failure{editor.lastError()};
    return {};
}

Result<void> DataModuleRunStore::appendMeasurement()
{
    if (const Result<void> made = measurementrecords::NeueMessung(m_dm); !made)
        return made;
    // follow() marks whatever row TStatMat stands on after NeueMessung.
    return follow();
}

Result<void> DataModuleRunStore::deleteMeasurement()
{
    if (m_dm.TStatMat->isEmpty())
        return {};
    if (!m_dm.TStatMat->remove())
        return Failure{m_dm.a5.lastError()};
    // After the row is removed, the writer is pointed at no measurement.
    m_writer.begin({});
    return {};
}

Result<void> DataModuleRunStore::deleteMeasurementBack(int back)
{
    // Counted in the order the measurements were made, whatever order the list shows.
    const QueryResult made = m_dm.a5.query(
        QStringLiteral(R"(SELECT "Lnr" FROM "StatMat" WHERE "MainID" = ? ORDER BY "Lnr")"),
        {m_dm.Table1->value(QStringLiteral("MainID"))});
    if (!made.ok)
        return Failure{m_dm.a5.lastError()};
    // `back` 0 is the last measurement made. For example, with 5 rows, `back` 1 gives index 3, the
    // fourth one made, and `back` 5 or more gives a negative index and a no-op success.
    const qsizetype target = qsizetype(made.rows.size()) - 1 - back;
    if (back < 0 || target < 0)
        return {};
    Table &statMat = *m_dm.TStatMat;
    // Updates are suspended while the cursor moves to the target row and back to the newest one.
    statMat.suspendUpdates();
    // The numbers of the measurements that stay close up behind the deleted one.
    Result<void> deleted;
    // If the target row cannot be found, `deleted` keeps its default and that default is returned.
    if (statMat.locate(QStringLiteral("Lnr"), made.rows[std::size_t(target)].value(0)))
        deleted = measurementrecords::MessreiheDel(m_dm);
    // The cursor is set onto the newest Lnr the query returned.
    statMat.locate(QStringLiteral("Lnr"), made.rows.back().value(0));
    statMat.resumeUpdates();
    return deleted;
}

Result<void> DataModuleRunStore::switchChanged(double storedX, double y)
{
    Table &statMat = *m_dm.TStatMat;
    if (statMat.isEmpty())
        return {};
    // The switch row is appended to werte2 before the measurement row is changed; a failed append
    // leaves the row untouched.
    if (!m_dm.TabWerte2->appendRows({QStringLiteral("Tiefe"), QStringLiteral("Haerte")}, {{storedX, y}}))
        return Failure{m_dm.a5.lastError()};
    // A zero Ein counts as no first switch yet: the first switch fills Ein/Einx, and every later
    // one overwrites Aus/Ausx. A first switch at y 0 leaves Ein at 0, so the next switch is taken
    // as the first again.
    const bool first = statMat.asDouble(QStringLiteral("Ein")) == 0.0;
    // The row is put in edit and the values are set, but nothing is posted here.
    statMat.edit();
    statMat.setValue(first ? QStringLiteral("Ein") : QStringLiteral("Aus"), y);
    statMat.setValue(first ? QStringLiteral("Einx") : QStringLiteral("Ausx"), storedX);
    return {};
}

bool DataModuleRunStore::firstFrameOk(const RunPoints &points)
{
    // Without an evaluation, any first frame is accepted.
    return !m_evaluation || m_evaluation->firstFrameOk(points);
}

Result<void> DataModuleRunStore::settled()
{
    // Any non-empty error text from clearing the mark is a failure.
    if (const QString error = marker().clear(); !error.isEmpty())
        return Failure{error};
    return {};
}

QString DataModuleRunStore::describeStored()
{
    const Table &statMat = *m_dm.TStatMat;
    // With no measurement the text is empty. Otherwise it reports the writer's own count of stored
    // points, with MessungNr and Table1's SkalaID.
    if (statMat.isEmpty())
        return {};
    // What the run knows it stored: the file may be failing to read as well.
    return msgText(Msg::RunStoredPoints)
        .arg(m_writer.stored())
        .arg(statMat.asText(QStringLiteral("MessungNr")), m_dm.Table1->asText(QStringLiteral("SkalaID")));
}
