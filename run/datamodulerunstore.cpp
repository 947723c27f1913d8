// Storage of a run through the data module's tables; every value is bound, never spliced.
#include "datamodulerunstore.h"

#include "buffercommands.h"
#include "curvestore.h"
#include "editorbuttons.h"
#include "measurementrecords.h"
#include "plansnapshot.h"
#include "runevaluation.h"
#include "runpoints.h"
#include "storedevaluation.h"
#include "table.h"
#include "tdm.h"
#include "userdialogs.h"
#include "valuebuffer.h"

#include <QDate>
#include <QTime>

DataModuleRunStore::DataModuleRunStore(TDM &dm, RunEvaluation *evaluation)
    : m_dm(dm), m_evaluation(evaluation)
{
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
    for (const CurvePoint &p : curvestore::readPoints(m_dm.a5, currentMeasurementKey(m_dm))) {
        if (into.count == RunPoints::Capacity)
            break;
        const int i = into.count++;
        into.x1[i] = p.x;
        into.y1[i] = p.y;
        into.x2[i] = p.x2;
        into.y2[i] = p.y2;
        into.number[i] = p.laufendeNr;
    }
}

void DataModuleRunStore::deletePoints()
{
    Table &statMat = *m_dm.TStatMat;
    if (statMat.isEmpty())
        return;
    m_dm.a5.execute(QStringLiteral("DELETE FROM \"werte\" WHERE \"MainID\" = ? AND \"LnrStatMat\" = ?"),
                    {statMat.value(QStringLiteral("MainID")), statMat.value(QStringLiteral("Lnr"))});
    m_dm.Table2->refresh();
}

QString DataModuleRunStore::paste(const RunPoints &p, int curveCount, bool dropLast)
{
    if (m_dm.TStatMat->isEmpty() || !m_dm.TStatMat->post())
        return {};
    // The program's one measured-value buffer carries the curve into the points table.
    ValueBuffer.fill(curvePoints(p));
    const bool ok = curvestore::paste(m_dm.a5, currentMeasurementKey(m_dm), ValueBuffer, curveCount, dropLast);
    m_dm.Table2->refresh();
    return ok ? QString() : m_dm.a5.lastError();
}

void DataModuleRunStore::finishMeasurement()
{
    Table &statMat = *m_dm.TStatMat;
    if (statMat.isEmpty())
        return;
    statMat.last();
    correctIfAsked();
    if (m_evaluation)
        m_evaluation->evaluateCurrent();
    if (!measurementrecords::WriteMessArtStatMat(m_dm, 0.0))
        showError(measurementrecords::lastError());
    statMat.edit();
    statMat.setValue(QStringLiteral("Datum"), QDate::currentDate());
    statMat.setValue(QStringLiteral("Zeit"), QTime::currentTime());
    statMat.setValue(QStringLiteral("PrueferCode"), m_dm.TabSetUp->value(QStringLiteral("ActiveUserCode")));
    statMat.post();
    if (m_evaluation)
        m_evaluation->exportCurrent();
}

void DataModuleRunStore::correctIfAsked()
{
    if (!EditorButtons::correctionOffered(m_dm))
        return;
    StoredEvaluation reevaluation(currentPlanSnapshot);
    MeasuredValuesEditor editor(m_dm.a5, reevaluation);
    const qint64 lnr = m_dm.TStatMat->value(QStringLiteral("Lnr")).toLongLong();
    if (!editor.Korrigieren(lnr, m_dm.TabMessArt->asInt(QStringLiteral("Reihen")),
                            m_dm.TabSetUp->asDouble(QStringLiteral("Korrekturfaktor"))))
        showError(editor.lastError());
    m_dm.TStatMat->refresh();
    m_dm.TStatMat->last();
}

void DataModuleRunStore::appendMeasurement()
{
    measurementrecords::NeueMessung(m_dm);
}

void DataModuleRunStore::deleteMeasurement()
{
    if (!m_dm.TStatMat->isEmpty())
        m_dm.TStatMat->remove();
}

void DataModuleRunStore::deleteMeasurementBack(int back)
{
    Table &statMat = *m_dm.TStatMat;
    statMat.suspendUpdates();
    if (statMat.last() && statMat.moveBy(-back))
        statMat.remove();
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
