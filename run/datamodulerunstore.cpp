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
#include "valuebuffer.h"

#include <algorithm>
#include <optional>
#include <span>

DataModuleRunStore::DataModuleRunStore(TDM &dm, RunEvaluation *evaluation)
    : m_dm(dm), m_evaluation(evaluation), m_writer(dm.a5)
{
}

RunMarker DataModuleRunStore::marker() const
{
    return RunMarker(m_dm.a5.path());
}

Result<void> DataModuleRunStore::follow()
{
    const MeasurementKey key = currentMeasurementKey(m_dm);
    m_writer.begin(key);
    if (const QString error = marker().set(key, QDateTime::currentDateTime()); !error.isEmpty())
        return Failure{msgText(Msg::RunNotStarted).arg(error)};
    return {};
}

Result<void> DataModuleRunStore::begin()
{
    if (m_dm.TStatMat->isEmpty())
        return {};
    return follow();
}

int DataModuleRunStore::measurementCount()
{
    return m_dm.TStatMat->rowCount();
}

int DataModuleRunStore::pointCount()
{
    if (m_dm.TStatMat->isEmpty())
        return 0;
    m_dm.Table2->refresh();
    return m_dm.Table2->rowCount();
}

void DataModuleRunStore::loadPoints(RunPoints &into)
{
    into.count = 0;
    if (m_dm.TStatMat->isEmpty())
        return;
    const MeasurementKey key = currentMeasurementKey(m_dm);
    const std::vector<CurvePoint> stored = curvestore::readPoints(m_dm.a5, key);
    const std::optional<std::vector<qint64>> rows = curvestore::rowKeys(m_dm.a5, key);
    if (!rows || rows->size() != stored.size())
        return;
    const std::size_t kept = std::min(stored.size(), std::size_t(RunPoints::Capacity));
    // More than a curve holds: the rest goes, as a paste of the buffer would leave it.
    curvestore::deleteRows(m_dm.a5, key, std::span<const qint64>(*rows).subspan(kept));
    for (std::size_t i = 0; i < kept; ++i) {
        const CurvePoint &p = stored[i];
        const int slot = into.count++;
        into.x1[slot] = p.x;
        into.y1[slot] = p.y;
        into.x2[slot] = p.x2;
        into.y2[slot] = p.y2;
        into.number[slot] = p.laufendeNr;
    }
    std::vector<qint64> adopted(rows->begin(), rows->begin() + std::ptrdiff_t(kept));
    m_writer.adopt(std::move(adopted));
}

void DataModuleRunStore::deletePoints()
{
    if (m_dm.TStatMat->isEmpty())
        return;
    const MeasurementKey key = currentMeasurementKey(m_dm);
    curvestore::deletePoints(m_dm.a5, key);
    m_writer.begin(key);
    m_dm.Table2->refresh();
}

Result<void> DataModuleRunStore::record(const RunPoints &points, int curveCount)
{
    if (m_dm.TStatMat->isEmpty())
        return {};
    return m_writer.write(points, curveCount > 1);
}

Result<void> DataModuleRunStore::paste(const RunPoints &points, int curveCount, bool dropLast)
{
    if (m_dm.TStatMat->isEmpty())
        return {};
    if (!m_dm.TStatMat->post())
        return Failure{m_dm.a5.lastError()};
    // The program's one measured-value buffer holds the curve as a paste leaves it.
    ValueBuffer.fill(curvePoints(points));
    if (dropLast)
        ValueBuffer.dropLast();
    Result<void> settled = m_writer.settle(points, ValueBuffer.BufCount, curveCount > 1);
    m_dm.Table2->refresh();
    return settled;
}

void DataModuleRunStore::discardRecorded()
{
    if (m_dm.TStatMat->isEmpty())
        return;
    // The hard stop goes on whether or not the rows could be removed.
    (void)m_writer.discard();
    m_dm.Table2->refresh();
}

RunStore::Finished DataModuleRunStore::finishMeasurement(double motorSpeed)
{
    if (!m_dm.TStatMat->isEmpty())
        m_dm.TStatMat->last();
    return finishCurrent(motorSpeed, QDateTime::currentDateTime());
}

RunStore::Finished DataModuleRunStore::finishCurrent(double motorSpeed, const QDateTime &stamp)
{
    Finished done;
    Table &statMat = *m_dm.TStatMat;
    if (statMat.isEmpty())
        return done;
    const auto fail = [&done](const QString &error) {
        done.stored = Failure{error};
        return done;
    };
    correctIfAsked(done.notes);
    if (m_evaluation) {
        const Finished evaluated = m_evaluation->evaluateCurrent();
        done.notes += evaluated.notes;
        if (!evaluated.stored)
            return fail(evaluated.stored.error());
    }
    if (!measurementrecords::WriteMessArtStatMat(m_dm, motorSpeed))
        return fail(measurementrecords::lastError());
    measurementrecords::stampRecord(statMat, *m_dm.TabSetUp, stamp);
    if (!statMat.post()) {
        const QString error = m_dm.a5.lastError();
        statMat.cancel();
        return fail(error);
    }
    if (m_evaluation)
        m_evaluation->exportCurrent();
    return done;
}

void DataModuleRunStore::correctIfAsked(QStringList &notes)
{
    if (!EditorButtons::correctionOffered(m_dm))
        return;
    StoredEvaluation reevaluation(currentPlanSnapshot);
    MeasuredValuesEditor editor(m_dm.a5, reevaluation);
    const qint64 lnr = m_dm.TStatMat->value(QStringLiteral("Lnr")).toLongLong();
    if (!editor.Korrigieren(lnr, m_dm.TabMessArt->asInt(QStringLiteral("Reihen")),
                            m_dm.TabSetUp->asDouble(QStringLiteral("Korrekturfaktor"))))
        notes << editor.lastError();
    m_dm.TStatMat->refresh();
    m_dm.TStatMat->locate(QStringLiteral("Lnr"), lnr);
}

Result<void> DataModuleRunStore::appendMeasurement()
{
    if (!measurementrecords::NeueMessung(m_dm)) {
        // The measurement before is settled; there is no new one to follow.
        marker().clear();
        return Failure{measurementrecords::lastError()};
    }
    return follow();
}

void DataModuleRunStore::deleteMeasurement()
{
    if (m_dm.TStatMat->isEmpty())
        return;
    m_dm.TStatMat->remove();
    m_writer.begin({});
}

void DataModuleRunStore::deleteMeasurementBack(int back)
{
    Table &statMat = *m_dm.TStatMat;
    statMat.suspendUpdates();
    // The numbers of the measurements that stay close up behind the deleted one.
    if (statMat.last() && statMat.moveBy(-back))
        measurementrecords::MessreiheDel(m_dm);
    statMat.last();
    statMat.resumeUpdates();
}

void DataModuleRunStore::switchChanged(double storedX, double y)
{
    Table &statMat = *m_dm.TStatMat;
    if (statMat.isEmpty())
        return;
    m_dm.TabWerte2->appendRows({QStringLiteral("Tiefe"), QStringLiteral("Haerte")}, {{storedX, y}});
    const bool first = statMat.asDouble(QStringLiteral("Ein")) == 0.0;
    statMat.edit();
    statMat.setValue(first ? QStringLiteral("Ein") : QStringLiteral("Aus"), y);
    statMat.setValue(first ? QStringLiteral("Einx") : QStringLiteral("Ausx"), storedX);
}

bool DataModuleRunStore::firstFrameOk(const RunPoints &points)
{
    return !m_evaluation || m_evaluation->firstFrameOk(points);
}

void DataModuleRunStore::settled()
{
    marker().clear();
}

QString DataModuleRunStore::describeStored()
{
    const Table &statMat = *m_dm.TStatMat;
    if (statMat.isEmpty())
        return {};
    const int points = curvestore::countPoints(m_dm.a5, currentMeasurementKey(m_dm));
    return msgText(Msg::RunStoredPoints)
        .arg(points)
        .arg(statMat.asText(QStringLiteral("MessungNr")), m_dm.Table1->asText(QStringLiteral("SkalaID")));
}
