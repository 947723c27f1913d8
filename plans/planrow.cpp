#include "planrow.h"

#include "predicate.h"
#include "tdm.h"

PlanRow::PlanRow(TDM &dm)
    : m_shared(*dm.TabMessArt), m_row(dm.a5, dm.TabMessArt->definition())
{
}

bool PlanRow::show(const QVariant &code)
{
    for (const FieldInfo &shared : m_shared.fields()) {
        FieldInfo *own = m_row.field(shared.name);
        own->label = shared.label;
        own->format = shared.format;
        own->visible = shared.visible;
    }
    if (!m_shared.isOpen() || code.isNull()) {
        m_row.close();
        return false;
    }
    if (!m_row.isOpen())
        m_row.open();
    return m_row.setFilter(Predicate().equal(QStringLiteral("Code"), code)) && !m_row.isEmpty();
}
