// A series of a view's chart drawn as a copy of one of the graph window's series: its points,
// its line and the texts marking its points, shown and hidden together with the series.
#pragma once

#include "graphseries.h"

#include <QList>

class QCPCurve;
class QCPItemText;

class CopiedSeries
{
public:
    // Draws into `curve`, which must outlive this object.
    explicit CopiedSeries(QCPCurve &curve);

    // Replaces points, line and marks by those of `source`, drawn in `colour` when one is
    // given. The drawn state stays as it is.
    void copyFrom(const graphseries::Content &source, const QColor &colour = {});
    // Empties the series and drops its marks.
    void clear();
    bool isActive() const;
    // Shows or hides the series with its marks.
    void setActive(bool active);
    QCPCurve &curve() const { return m_curve; }

private:
    QCPCurve &m_curve;
    QList<QCPItemText *> m_marks;
};
