// Tolerance graph on QCustomPlot; a line graph keeps its points sorted by X.
#include "formtolgraph.h"

#include "formcolours.h"
#include "formtollist.h"
#include "formtolwerte.h"
#include "globals.h"
#include "plotting.h"
#include "table.h"
#include "tdm.h"
#include "textslots.h"
#include "userformssettings.h"

#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

TFormTolGraph::TFormTolGraph(TFormTolList &list, TFormTolWerte &points, TDM &dm)
    : QWidget(&list, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , DBChart1(new QCustomPlot(this))
    , m_curves(*dm.TabTolList)
    , m_points(*dm.TabTolWerte)
{
    setObjectName(QStringLiteral("FormTolGraph"));
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    Series1 = DBChart1->addGraph();
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->setPen(QPen(Qt::red, 2));
    Series7 = DBChart1->addGraph();
    Series7->setObjectName(QStringLiteral("Series7"));
    Series7->setPen(QPen(Qt::blue, 2));
    DBChart1->legend->setVisible(false);
    // Two-pixel lines through thousands of points: joined segment by segment they cost many
    // times a thin line; the plot's fast polylines draw them at the price of one.
    DBChart1->setPlottingHint(QCP::phFastPolylines, true);
    DBChart1->plotLayout()->insertRow(0);
    m_title = new QCPTextElement(DBChart1, QString(), QFont(font().family(), 11, QFont::Bold));
    DBChart1->plotLayout()->addElement(0, 0, m_title);
    DBChart1->xAxis->setBasePen(Qt::NoPen);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBChart1);

    // Shown, the graph is drawn unless it already shows the current points.
    connect(&list, &TFormTolList::pointsAndGraphRequested, this, [this] {
        show();
        if (!m_upToDate)
            ShowGraph();
    });
    connect(&list, &TFormTolList::curveChanged, this, &TFormTolGraph::ShowGraph);
    connect(&list, &TFormTolList::closing, this, &QWidget::close);
    connect(&points, &TFormTolWerte::pointsChanged, this, &TFormTolGraph::ShowGraph);
    connect(&dm, &TDM::toleranceCurveInserted, this, &QWidget::close);
    // Points typed into the grid and another current curve show at once.
    connect(&m_points, &Table::viewChanged, this, &TFormTolGraph::scheduleRedraw);
    connect(&m_curves, &Table::rowChanged, this, &TFormTolGraph::scheduleRedraw);

    const userforms::Geometry g = userforms::readGeometry(userforms::Window::TG);
    setGeometry(g.left, g.top, g.width.value_or(520), g.height.value_or(400));
    // Where graph and point editor would cover each other (as both do at first), the graph
    // stands to the right of the point editor.
    if (g == userforms::readGeometry(userforms::Window::TW))
        move(points.geometry().right() + 8, points.y());
}

void TFormTolGraph::scheduleRedraw()
{
    m_upToDate = false;
    if (m_redrawPending || !isVisible())
        return;
    m_redrawPending = true;
    QTimer::singleShot(0, this, [this] {
        m_redrawPending = false;
        // A ShowGraph since the change drew it already.
        if (!m_upToDate)
            ShowGraph();
    });
}

void TFormTolGraph::showRightText()
{
    m_title->setText(m_curves.asText(QStringLiteral("TolText")));
}

void TFormTolGraph::ShowGraph()
{
    showRightText();
    QVector<double> upperX, upperY, lowerX, lowerY;
    if (m_points.isOpen()) {
        const int ox = m_points.fieldIndex(QStringLiteral("ObenX"));
        const int oy = m_points.fieldIndex(QStringLiteral("ObenY"));
        const int ux = m_points.fieldIndex(QStringLiteral("UntenX"));
        const int uy = m_points.fieldIndex(QStringLiteral("UntenY"));
        // The table's own cells, shared: no copy of thousands of rows.
        const QList<QVariant> cells = m_points.cells();
        const auto stride = qsizetype(m_points.fields().size());
        for (qsizetype row = 0; row + stride <= cells.size(); row += stride) {
            const QVariant *at = cells.constData() + row;
            if (!at[ox].isNull() && !at[oy].isNull()) {
                upperX.append(at[ox].toDouble());
                upperY.append(at[oy].toDouble());
            }
            if (!at[ux].isNull() && !at[uy].isNull()) {
                lowerX.append(at[ux].toDouble());
                lowerY.append(at[uy].toDouble());
            }
        }
    }
    // A band taken from a curve rises in X: the plot then keeps the points as they are
    // instead of sorting them again.
    Series1->setData(upperX, upperY, std::is_sorted(upperX.cbegin(), upperX.cend()));
    Series7->setData(lowerX, lowerY, std::is_sorted(lowerX.cbegin(), lowerX.cend()));
    // Minima follow the data; a stored maximum of 0 lets the axis follow the data too.
    DBChart1->rescaleAxes();
    const double maxX = m_curves.asDouble(QStringLiteral("GraphMaxX"));
    const double maxY = m_curves.asDouble(QStringLiteral("GraphMaxY"));
    if (maxX != 0)
        DBChart1->xAxis->setRangeUpper(maxX);
    if (maxY != 0)
        DBChart1->yAxis->setRangeUpper(maxY);
    m_upToDate = true;
    // Whatever asks for the graph within one pass of the event loop, it is drawn once.
    DBChart1->replot(QCustomPlot::rpQueuedReplot);
}

void TFormTolGraph::showEvent(QShowEvent *event)
{
    setWindowTitle(uiText(TextSlot::LimitCurveCaption));
    formcolours::applyForm(*this);
    if (globals::FieldColor.isValid())
        DBChart1->setBackground(globals::FieldColor);
    QWidget::showEvent(event);
}

void TFormTolGraph::closeEvent(QCloseEvent *event)
{
    userforms::writeGeometry(userforms::Window::TG, {.height = height(), .top = y(), .width = width(), .left = x()},
                             false);
    QWidget::closeEvent(event);
}
