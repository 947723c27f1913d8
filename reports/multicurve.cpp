/*
 * Builds and drives the overlay dialog: a tool bar made from the Tools table and a chart of
 * overlay::SeriesCount hidden curves, some wrapped in CopiedSeries that take over graph-window
 * series. ShowLineClick clears every curve and lays out the measurements from the current one on
 * with overlay::build. It reads each one's forward and return points in one storedcurves::read,
 * then filters TStatMat to the drawn range and publishes range, date and time in
 * globals::overlayValues. BeforePrint holds the graph's refresh and bookmarks the current
 * measurement; AfterPrint, also run by done, drops the filter and restores both.
 */
#include "multicurve.h"

#include "axisformat.h"
#include "chartbitmapexport.h"
#include "controlhint.h"
#include "copiedseries.h"
#include "curveranges.h"
#include "formdataview.h"
#include "formmain.h"
#include "globals.h"
#include "graphseries.h"
#include "measurementbookmarks.h"
#include "messages.h"
#include "overlaycurve.h"
#include "overlaysource.h"
#include "plansnapshot.h"
#include "plotting.h"
#include "qrmulti.h"
#include "reportcommon.h"
#include "requiredchild.h"
#include "rights.h"
#include "session.h"
#include "table.h"
#include "tdm.h"
#include "userformssettings.h"
#include "windowplacement.h"

#include <QDate>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>
#include <utility>

namespace {

// Diameter of the disc marking each point of a curve whose layout entry has pointsShown set.
constexpr double PointSize = 4.0;

// Series of the chart that draw copies of the graph's series: tolerance curve, limit lines.
enum Copied { UpperToleranceCurve = 0, LowerToleranceCurve = 1, LowerLimitLine = 2, UpperLimitLine = 3, CopiedLines = 4 };
// The graph series each of them copies.
constexpr std::array<int, CopiedLines> GraphSources{graphseries::UpperToleranceCurve, graphseries::LowerToleranceCurve,
                                                    graphseries::LowerTolerance, graphseries::UpperTolerance};

// The tool buttons: caption, hint and command. The three print buttons wait for their
// reports (setReports).
struct Tool {
    const char *name;
    TextRef caption;
    TextRef hint;
    void (TMultiCurve::*command)();
    // Only the two minimum buttons are checkable; scaleAxes reads their checked state on every
    // rescale.
    bool checkable = false;
    bool printing = false;
};
// The position in this table is also the button's index in m_toolButtons, which applyTexts relies
// on; the names must match the lookups at the end of buildToolBar.
const Tool Tools[] = {
    {"ToolButton3", TextSlot::GridCaption, TextSlot::GridLinesHint, &TMultiCurve::ToolButton3Click},
    {"TolKurein", TextSlot::ToleranceCurveCaption, TextSlot::TolerancesHint, &TMultiCurve::TolKureinClick},
    {"TolLinien", Msg::ToleranceCaption, TextSlot::ToleranceLinesHint, &TMultiCurve::TolLinienClick},
    {"XMinimum", TextSlot::XMinimumCaption, TextSlot::XMinimumHint, &TMultiCurve::XMinimumClick, true},
    {"yMinimum", TextSlot::YMinimumCaption, TextSlot::YMinimumHint, &TMultiCurve::yMinimumClick, true},
    {"ButtonSaveBMP", TextSlot::SaveBitmapCaption, TextSlot::SaveBitmapHint, &TMultiCurve::ButtonSaveBMPClick},
    {"ProtokollStat", TextSlot::OverlayStatisticsCaption, TextSlot::OverlayStatisticsHint,
     &TMultiCurve::ProtokollStatClick, false, true},
    {"ChargePrint", TextSlot::PrintHint, TextSlot::OverlayProtocolHint, &TMultiCurve::ChargePrintClick, false, true},
    {"ButtonPrintMultiBemerk", TextSlot::RemarkCaption, TextSlot::PrintHint, &TMultiCurve::ButtonPrintMultiBemerkClick,
     false, true},
    {"ToolButton1", Msg::FramesCaption, TextSlot::EvaluationFramesHint, &TMultiCurve::ToolButton1Click},
};

} // namespace

TMultiCurve::TMultiCurve(Parts parts, QWidget *parent)
    : QDialog(parent)
    , m_dm(parts.dm)
    , m_graph(parts.graph)
    , m_statistics(parts.dm)
{
    setObjectName(QStringLiteral("MultiCurve"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    buildToolBar();
    buildChart();
    layout->addWidget(m_toolBar);
    layout->addWidget(DBChart1, 1);
    placeWindow(*this, userforms::Window::MC, kLargestViewSize);
}

TMultiCurve::~TMultiCurve() = default;

// --- Building -----------------------------------------------------------------------------

void TMultiCurve::buildToolBar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar = bar;
    for (const Tool &tool : Tools) {
        auto *button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(tool.name));
        button->setCheckable(tool.checkable);
        button->setEnabled(!tool.printing);
        connect(button, &QToolButton::clicked, this, tool.command);
        bar->addWidget(button);
        m_toolButtons.push_back(button);
    }
    schliessen = new QToolButton(bar);
    schliessen->setObjectName(QStringLiteral("schliessen"));
    connect(schliessen, &QToolButton::clicked, this, &QDialog::accept);
    bar->addWidget(schliessen);
    // The named pointers are found again by object name among the bar's children, so each name set
    // from Tools must appear here unchanged.
    const auto tool = [bar](const char *name) { return &requiredChild<QToolButton>(*bar, QLatin1String(name)); };
    ToolButton3 = tool("ToolButton3");
    TolKurein = tool("TolKurein");
    TolLinien = tool("TolLinien");
    XMinimum = tool("XMinimum");
    yMinimum = tool("yMinimum");
    ButtonSaveBMP = tool("ButtonSaveBMP");
    ProtokollStat = tool("ProtokollStat");
    ChargePrint = tool("ChargePrint");
    ButtonPrintMultiBemerk = tool("ButtonPrintMultiBemerk");
    ToolButton1 = tool("ToolButton1");
}

void TMultiCurve::buildChart()
{
    DBChart1 = new QCustomPlot(this);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    DBChart1->setAutoAddPlottableToLegend(false);
    // A new top row holds the chart title; ShowLineClick later finds it as element (0, 0) and
    // casts it to QCPTextElement.
    DBChart1->plotLayout()->insertRow(0);
    DBChart1->plotLayout()->addElement(0, 0, new QCPTextElement(DBChart1));
    DBChart1->xAxis2->setVisible(false);
    DBChart1->yAxis2->setVisible(false);
    // Every overlay curve is created once, hidden; each build only refills, restyles and shows the
    // ones its layout uses.
    m_series.reserve(overlay::SeriesCount);
    for (int i = 0; i < overlay::SeriesCount; ++i) {
        auto *curve = new OverlayCurve(DBChart1->xAxis, DBChart1->yAxis);
        curve->setVisible(false);
        m_series.push_back(curve);
    }
    // Wrappers for series 0 to 3 come first, then one per frame series from
    // overlay::FirstFrameSeries, so the wrapper at CopiedLines + i belongs to frame i as
    // ToolButton1Click expects.
    for (int i = 0; i < CopiedLines; ++i)
        m_copies.push_back(std::make_unique<CopiedSeries>(*m_series[std::size_t(i)]));
    for (int i = 0; i < overlay::FrameCount; ++i)
        m_copies.push_back(std::make_unique<CopiedSeries>(*m_series[std::size_t(overlay::FirstFrameSeries + i)]));
}

void TMultiCurve::applyTexts()
{
    setWindowTitle(uiText(TextSlot::OverlaidCurvesCaption));
    for (std::size_t i = 0; i < std::size(Tools); ++i) {
        const Tool &tool = Tools[i];
        QToolButton *button = m_toolButtons[i];
        button->setText(tool.caption.text());
        setHintAndName(button, tool.hint.text());
    }
    setHintAndName(ButtonPrintMultiBemerk, uiText(TextSlot::PrintHint) + QStringLiteral(" / ") + uiText(TextSlot::RemarkCaption));
    schliessen->setText(uiText(TextSlot::CloseButton));
    setHintAndName(schliessen, uiText(TextSlot::CloseButton));
    // Wide enough for every tool button in the language of the moment: the print buttons
    // sit at the bar's end and must not hide in its overflow menu.
    const QMargins margins = QWidget::layout()->contentsMargins();
    setMinimumWidth(m_toolBar->sizeHint().width() + margins.left() + margins.right());
}

// --- Showing and closing ----------------------------------------------------------------------

void TMultiCurve::showFromList()
{
    // Nothing to overlay when the measurement table has no current row; the window is then never
    // shown.
    if (m_dm.TStatMat->atEnd())
        return;
    BeforePrint();
    // Modal; closing goes through done, which already calls AfterPrint, so AfterPrint runs twice
    // on this path.
    exec();
    AfterPrint();
}

void TMultiCurve::BeforePrint()
{
    m_graph.setAutoRefresh(false);
    if (m_analysis && m_analysis->isVisible())
        m_analysis->setAutoRefresh(false);
    // The bookmark is taken before ShowLineClick filters the table, so it points at the
    // measurement the overlay started from.
    MeasurementBookmarks::StoreMyMessNrTStatMat(*m_dm.TStatMat);
}

void TMultiCurve::AfterPrint()
{
    // The filter goes first, so the bookmark is looked up over all measurements rather than only
    // the drawn ones.
    m_dm.TStatMat->clearFilter();
    MeasurementBookmarks::ReadMyMessNrTStatMat(*m_dm.TStatMat);
    m_graph.setAutoRefresh(true);
    if (m_analysis)
        m_analysis->setAutoRefresh(true);
}

void TMultiCurve::showEvent(QShowEvent *event)
{
    // FormShow runs before the base show, so colours, texts and the overlay are in place before
    // the first paint.
    FormShow();
    QDialog::showEvent(event);
}

void TMultiCurve::done(int result)
{
    AfterPrint();
    const QRect frame = frameGeometry();
    userforms::writeGeometry(userforms::Window::MC,
                             {.height = frame.height(), .top = frame.top(), .width = frame.width(), .left = frame.left()},
                             isMaximized());
    QDialog::done(result);
}

void TMultiCurve::FormShow()
{
    DBChart1->setToolTip(QString());
    QPalette pal = palette();
    if (globals::FormColor.isValid())
        pal.setColor(QPalette::Window, globals::FormColor);
    setPalette(pal);
    if (globals::FormColor.isValid())
        DBChart1->legend->setBrush(globals::FormColor);
    if (globals::FieldColor.isValid())
        DBChart1->setBackground(globals::FieldColor);
    applyTexts();
    // Each showing starts with both minimum buttons off and no fixed maxima, so the axes begin
    // autoscaled.
    XMinimum->setChecked(false);
    yMinimum->setChecked(false);
    m_fixedMaxX.reset();
    m_fixedMaxY.reset();
    for (int i : {UpperToleranceCurve, LowerToleranceCurve})
        m_series[std::size_t(i)]->setPen(m_graph.content(GraphSources[std::size_t(i)]).pen);
    const graphseries::AxisLook x = m_graph.axisLook(Qt::Horizontal);
    const graphseries::AxisLook y = m_graph.axisLook(Qt::Vertical);
    DBChart1->xAxis->grid()->setVisible(x.grid);
    DBChart1->yAxis->grid()->setVisible(y.grid);
    DBChart1->xAxis->setRangeReversed(x.reversed);
    axisformat::apply(*DBChart1->xAxis, x.format);
    axisformat::apply(*DBChart1->yAxis, y.format);
    ShowLineClick();
}

// --- The overlay ------------------------------------------------------------------------------

void TMultiCurve::ShowLineClick()
{
    // The graph window's chart is hidden while the overlay is rebuilt and shown again once the
    // replot is queued.
    m_graph.setChartVisible(false);
    for (QCPCurve *curve : m_series) {
        // Shares nothing with m_drawnPoints afterwards, which the curves below are read into.
        curve->data()->set(storedcurves::Points{}, true);
        curve->setVisible(false);
        curve->setName(QString());
        curve->removeFromLegend();
        curve->setScatterStyle(QCPScatterStyle());
    }
    for (const auto &copy : m_copies)
        copy->clear();

    Table &measurements = *m_dm.TStatMat;
    // Only decides below whether the graph window's axis titles are copied.
    const bool planFound = samplePlanShown(m_dm, m_options);
    const Table &plan = *m_dm.TabMessArt;
    const overlay::Plan overlayPlan{.num1 = plan.asDouble(QStringLiteral("Num1")),
                                    .reihen = plan.asInt(QStringLiteral("Reihen"))};
    const double mainId = measurements.asDouble(QStringLiteral("MainID"));
    const qint64 current = measurements.value(QStringLiteral("Lnr")).toLongLong();
    // Rows of the measurements from the current one (by Lnr) on; overlay::build decides which
    // become curves and gives their series, colours and titles.
    const std::vector<overlay::Row> rows = overlay::rowsFrom(m_dm.a5, mainId, current);
    m_layout = overlay::build(rows, overlayPlan);

    DBChart1->legend->setVisible(m_layout.legendVisible);
    // forward is empty when the chosen X and Y sources give no stored pair; forward curves are
    // then drawn with no points, while return curves are still read.
    const std::optional<storedcurves::Pair> forward = overlay::forwardColumns(globals::XAxisSource, globals::YAxisSource);
    // Two rows in the plan add the return pair Tiefe2/Haerte2. With forward and return, read
    // yields two point sets, front forward and back return; with return only it yields one, used
    // as the return.
    const bool withReturn = overlayPlan.reihen == 2;
    std::vector<storedcurves::Pair> pairs;
    if (forward)
        pairs.push_back(*forward);
    if (withReturn)
        pairs.push_back({storedcurves::Column::Tiefe2, storedcurves::Column::Haerte2});
    // Maps a layout row to its return curve, so the forward curve's single read can draw both.
    std::map<std::size_t, const overlay::Curve *> returns;
    for (const overlay::Curve &c : m_layout.curves)
        if (c.isReturn)
            returns[c.row] = &c;
    const auto draw = [this](const overlay::Curve &c, const storedcurves::Points &p) {
        QCPCurve *curve = m_series[std::size_t(c.series)];
        curve->data()->set(p, true);
        curve->setPen(QPen(c.colour, c.lineWidth));
        if (c.pointsShown)
            curve->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, PointSize));
        curve->setName(c.title);
        if (!c.title.isEmpty())
            curve->addToLegend();
        curve->setVisible(true);
    };
    // One query per measurement gives its forward and its return curve, written into the
    // memory of the last build's curves.
    std::vector<storedcurves::Points> spare = std::exchange(m_drawnPoints, {});
    for (const overlay::Curve &c : m_layout.curves) {
        if (c.isReturn)
            continue;
        std::vector<storedcurves::Points> memory;
        while (memory.size() < pairs.size() && !spare.empty()) {
            memory.push_back(std::move(spare.back()));
            spare.pop_back();
        }
        const std::vector<storedcurves::Points> read =
            storedcurves::read(m_dm.a5, mainId, rows[c.row].lnr, pairs, std::move(memory));
        draw(c, forward ? read.front() : storedcurves::Points{});
        if (const auto back = returns.find(c.row); back != returns.end())
            draw(*back->second, read.back());
        // Every buffer read is kept, so the next build can reuse its memory.
        m_drawnPoints.insert(m_drawnPoints.end(), read.begin(), read.end());
    }

    // The from and to numbers are published as text; an empty text stands for a layout without
    // that end.
    globals::overlayValues.write().MultiCurveFromNr = m_layout.fromNr ? QString::number(*m_layout.fromNr) : QString();
    globals::overlayValues.write().MultiCurveToNr = m_layout.toNr ? QString::number(*m_layout.toNr) : QString();
    auto *title = qobject_cast<QCPTextElement *>(DBChart1->plotLayout()->element(0, 0));
    title->setText(m_dm.Table1->asText(QStringLiteral("SkalaID")));
    // Without a found plan the axis labels keep whatever the previous build set.
    if (planFound) {
        DBChart1->xAxis->setLabel(m_graph.axisLook(Qt::Horizontal).title);
        DBChart1->yAxis->setLabel(m_graph.axisLook(Qt::Vertical).title);
    }
    scaleAxes();
    // Queued: when the window is just being shown, its first layout paints the chart once.
    DBChart1->replot(QCustomPlot::rpQueuedReplot);
    m_graph.setChartVisible(true);

    // Exactly the drawn measurements; none when nothing was drawn.
    const int currentNr = measurements.asInt(QStringLiteral("MessungNr"));
    // The current number is read before filtering; without a from or to number the range falls
    // back to it at that end.
    measurements.setFilter(overlay::filter(m_layout.fromNr.value_or(currentNr), m_layout.toNr.value_or(currentNr)));
    // last() moves to the newest drawn measurement, whose date and time are then published; both
    // stay empty when the layout has no from number.
    measurements.last();
    globals::overlayValues.write().LastSeriesDate =
        m_layout.fromNr ? reportcommon::dateText(measurements.value(QStringLiteral("Datum"))) : QString();
    globals::overlayValues.write().LastSeriesTime = m_layout.fromNr ? measurements.asText(QStringLiteral("Zeit")) : QString();
}

void TMultiCurve::scaleAxes()
{
    // Autoscale first, then overrides: a checked minimum button pins that lower end to 0, a fixed
    // maximum pins the upper end. Example: autoscaled x from -2 to 50, XMinimum checked,
    // m_fixedMaxX 40 gives 0 to 40.
    curveranges::rescaleAxes(*DBChart1);
    if (XMinimum->isChecked())
        DBChart1->xAxis->setRangeLower(0.0);
    if (yMinimum->isChecked())
        DBChart1->yAxis->setRangeLower(0.0);
    if (m_fixedMaxX)
        DBChart1->xAxis->setRangeUpper(*m_fixedMaxX);
    if (m_fixedMaxY)
        DBChart1->yAxis->setRangeUpper(*m_fixedMaxY);
}

bool TMultiCurve::planHasToleranceCurve() const
{
    const QVariant code = m_dm.TabMessArt->value(QStringLiteral("KurveCode"));
    // A null or zero KurveCode means the plan has no tolerance curve, and TolKureinClick then does
    // nothing.
    return !code.isNull() && code.toInt() != 0;
}

// --- Tool buttons -------------------------------------------------------------------------------

void TMultiCurve::TolKureinClick()
{
    if (!planHasToleranceCurve())
        return;
    // The state follows the upper copy alone; both tolerance copies are switched together so they
    // stay in step.
    const bool on = !m_copies[UpperToleranceCurve]->isActive();
    if (on) {
        // The graph's fixed axis maxima, if it has any, limit the axes while the tolerance curves
        // are on and are dropped when they go off.
        m_fixedMaxX = m_graph.axisLook(Qt::Horizontal).fixedMaximum;
        m_fixedMaxY = m_graph.axisLook(Qt::Vertical).fixedMaximum;
    } else {
        m_fixedMaxX.reset();
        m_fixedMaxY.reset();
    }
    for (int i : {UpperToleranceCurve, LowerToleranceCurve}) {
        CopiedSeries &copy = *m_copies[std::size_t(i)];
        copy.setActive(on);
        if (on)
            copy.copyFrom(m_graph.content(GraphSources[std::size_t(i)]));
    }
    if (m_copies[LowerLimitLine]->isActive())
        drawLimitLines();
    scaleAxes();
    DBChart1->replot();
}

void TMultiCurve::TolLinienClick()
{
    for (int i : {LowerLimitLine, UpperLimitLine})
        m_copies[std::size_t(i)]->setActive(!m_copies[std::size_t(i)]->isActive());
    drawLimitLines();
    scaleAxes();
    DBChart1->replot();
}

void TMultiCurve::drawLimitLines()
{
    const std::optional<ActiveLimits> limits = activeLimitsOf(*m_dm.TabMessArt, m_options);
    // No active limits, or equal upper and lower values (for example both 5.0), leave the limit
    // copies and the grid as they are.
    if (!limits || limits->upper == limits->lower)
        return;
    DBChart1->xAxis->grid()->setVisible(false);
    DBChart1->yAxis->grid()->setVisible(false);
    for (int i : {LowerLimitLine, UpperLimitLine})
        m_copies[std::size_t(i)]->copyFrom(m_graph.content(GraphSources[std::size_t(i)]));
}

void TMultiCurve::ToolButton1Click()
{
    for (int i = 0; i < overlay::FrameCount; ++i) {
        const graphseries::Content source = m_graph.content(graphseries::FirstFrameEdge + i);
        CopiedSeries &copy = *m_copies[std::size_t(CopiedLines + i)];
        // Each frame copy takes the frame's point colour, then flips its own state, so every frame
        // toggles independently of the others.
        copy.copyFrom(source, source.pointColour);
        copy.setActive(!copy.isActive());
    }
    if (m_copies[LowerLimitLine]->isActive())
        drawLimitLines();
    DBChart1->replot();
}

void TMultiCurve::ToolButton3Click()
{
    axisformat::toggleGrid(*DBChart1);
}

void TMultiCurve::XMinimumClick()
{
    scaleAxes();
    DBChart1->replot();
}

void TMultiCurve::yMinimumClick()
{
    // Only an axis that does not reach below 0 can start at 0.
    if (yMinimum->isChecked() && DBChart1->yAxis->range().lower < 0.0) {
        // The check is undone and the axes are left as they are.
        yMinimum->setChecked(false);
        return;
    }
    scaleAxes();
    DBChart1->replot();
}

void TMultiCurve::ButtonSaveBMPClick()
{
    ChartBitmapExport::save(*DBChart1, m_dm.Table1->asText(QStringLiteral("SkalaID")));
}

// --- Printing ---------------------------------------------------------------------------------

void TMultiCurve::setReports(const Reports &reports)
{
    // A later call replaces the stored reports; the printing buttons, found by the flag in Tools,
    // are enabled.
    m_reports.emplace(reports);
    for (std::size_t i = 0; i < std::size(Tools); ++i)
        if (Tools[i].printing)
            m_toolButtons[i]->setEnabled(true);
}

void TMultiCurve::ProtokollStatClick()
{
    if (!m_reports || !CheckRight(rights::Print))
        return;
    m_statistics.GetStat(StatisticField::First);
    m_reports->statistics.preview(*DBChart1, this);
}

void TMultiCurve::ChargePrintClick()
{
    if (m_reports)
        m_reports->protocol.preview(*DBChart1, this);
}

void TMultiCurve::ButtonPrintMultiBemerkClick()
{
    if (m_reports)
        m_reports->remarks.preview(*DBChart1, this);
}

bool TMultiCurve::printStatistics()
{
    // Without reports, the print right or a current measurement nothing is printed and false is
    // returned.
    if (!m_reports || !CheckRight(rights::Print) || m_dm.TStatMat->atEnd())
        return false;
    BeforePrint();
    // FormShow is called directly, since the window is never shown here; it builds the overlay and
    // filters the table just as showing does.
    FormShow();
    m_statistics.GetStat(StatisticField::First);
    const bool printed = m_reports->statistics.print(*DBChart1);
    AfterPrint();
    return printed;
}
