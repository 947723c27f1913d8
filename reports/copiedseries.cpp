/*
 * Mirrors a graph series into a chart curve. copyFrom() clears the previous copy, then sets pen,
 * points and one text item for each marked point; clear() and setActive() keep those texts in step
 * with the curve, whose visibility they follow.
 */
#include "copiedseries.h"

#include "plotting.h"

CopiedSeries::CopiedSeries(QCPCurve &curve)
    : m_curve(curve)
{
}

void CopiedSeries::copyFrom(const graphseries::Content &source, const QColor &colour)
{
    // Clearing first removes the previous marks from the chart, so repeated copies do not pile up
    // texts.
    clear();
    QPen pen = source.pen;
    if (colour.isValid())
        pen.setColor(colour);
    m_curve.setPen(pen);
    m_curve.setData(source.x, source.y);
    QCustomPlot *chart = m_curve.parentPlot();
    // Marks beyond the number of X values are skipped, so a longer mark list adds no text past the
    // last point.
    for (qsizetype i = 0; i < source.marks.size() && i < source.x.size(); ++i) {
        auto *text = new QCPItemText(chart);
        text->position->setAxes(m_curve.keyAxis(), m_curve.valueAxis());
        text->position->setCoords(source.x[i], source.y[i]);
        text->setText(source.marks[i]);
        text->setColor(source.pointColour.isValid() ? source.pointColour : pen.color());
        text->setPositionAlignment(Qt::AlignBottom | Qt::AlignHCenter);
        // New marks take the curve's present visibility, so copying leaves the drawn state as it
        // was.
        text->setVisible(m_curve.visible());
        m_marks.append(text);
    }
}

void CopiedSeries::clear()
{
    m_curve.data()->clear();
    // QCustomPlot's removeItem also deletes the item, so the list is emptied right after and keeps
    // no dangling pointers.
    for (QCPItemText *mark : m_marks)
        m_curve.parentPlot()->removeItem(mark);
    m_marks.clear();
}

bool CopiedSeries::isActive() const
{
    return m_curve.visible();
}

void CopiedSeries::setActive(bool active)
{
    m_curve.setVisible(active);
    for (QCPItemText *mark : m_marks)
        mark->setVisible(active);
}
