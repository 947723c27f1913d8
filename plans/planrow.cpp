/*
 * PlanRow reads a test plan through a Table of its own, built on `a5` with the plan table's
 * definition, so filtering by plan code never moves the shared plan table. Each show() first
 * copies labels, formats and visibility from the shared table, then opens the view if needed and
 * filters on `Code`.
 */
#include "planrow.h"

#include "predicate.h"
#include "tdm.h"

PlanRow::PlanRow(TDM &dm)
    : m_shared(*dm.TabMessArt), m_row(dm.a5, dm.TabMessArt->definition())
{
}

PlanRow::PlanRow(TDM &dm, const Table &sample)
    : PlanRow(dm)
{
    show(sample.value(QStringLiteral("MessArtCode")));
}

void takeDisplayOf(const Table &shared, Table &view)
{
    for (const FieldInfo &field : shared.fields()) {
        FieldInfo *own = view.field(field.name);
        own->label = field.label;
        own->format = field.format;
        own->visible = field.visible;
    }
}

bool PlanRow::show(const QVariant &code)
{
    takeDisplayOf(m_shared, m_row);
    // The view is closed here, so a later show() with a valid code has to reopen it.
    if (!m_shared.isOpen() || code.isNull()) {
        m_row.close();
        return false;
    }
    if (!m_row.isOpen())
        m_row.open();
    return m_row.setFilter(Predicate().equal(QStringLiteral("Code"), code)) && !m_row.isEmpty();
}
