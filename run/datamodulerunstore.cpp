// Storage of a run through the data module's tables; every value is bound, never spliced.
#include "datamodulerunstore.h"

#include "runevaluation.h"
#include "runpoints.h"
#include "table.h"
#include "tdm.h"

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
    Table &points = *m_dm.Table2;
    points.refresh();
    into.count = 0;
    const int x = points.fieldIndex(QStringLiteral("Tiefe"));
    const int y = points.fieldIndex(QStringLiteral("Haerte"));
    const int x2 = points.fieldIndex(QStringLiteral("Tiefe2"));
    const int y2 = points.fieldIndex(QStringLiteral("Haerte2"));
    const int nr = points.fieldIndex(QStringLiteral("LaufendeNr"));
    for (const QVariantList &row : points.rows()) {
        if (into.count == RunPoints::Capacity)
            break;
        const int i = into.count++;
        into.x1[i] = row[x].toDouble();
        into.y1[i] = row[y].toDouble();
        into.x2[i] = row[x2].toDouble();
        into.y2[i] = row[y2].toDouble();
        into.number[i] = row[nr].toInt();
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
    if (m_dm.TStatMat->isEmpty())
        return {};
    const int n = dropLast ? std::max(0, p.count - 1) : std::min(p.count, RunPoints::Capacity);
    const bool both = curveCount > 1;
    QStringList fields{QStringLiteral("Tiefe"), QStringLiteral("Haerte"), QStringLiteral("LaufendeNr")};
    if (both)
        fields << QStringLiteral("Tiefe2") << QStringLiteral("Haerte2");
    std::vector<QVariantList> rows;
    rows.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        QVariantList row{p.x1[i], p.y1[i], p.number[i]};
        if (both)
            row << p.x2[i] << p.y2[i];
        rows.push_back(std::move(row));
    }
    if (!m_dm.Table2->appendRows(fields, rows))
        return m_dm.a5.lastError();
    return {};
}

void DataModuleRunStore::finishMeasurement()
{
    Table &statMat = *m_dm.TStatMat;
    if (statMat.isEmpty())
        return;
    statMat.last();
    if (m_evaluation)
        m_evaluation->evaluateCurrent();
    statMat.edit();
    statMat.setValue(QStringLiteral("Datum"), QDate::currentDate());
    statMat.setValue(QStringLiteral("Zeit"), QTime::currentTime());
    statMat.setValue(QStringLiteral("PrueferCode"), m_dm.TabSetUp->value(QStringLiteral("ActiveUserCode")));
    statMat.post();
}

void DataModuleRunStore::appendMeasurement()
{
    Table &statMat = *m_dm.TStatMat;
    int number = 1;
    if (statMat.last() && !statMat.isNull(QStringLiteral("MessungNr")))
        number = statMat.asInt(QStringLiteral("MessungNr")) + 1;
    statMat.append();
    statMat.setValue(QStringLiteral("MessungNr"), number);
    statMat.post();
    statMat.last();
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
