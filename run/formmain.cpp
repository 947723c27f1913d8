/*
 * Builds and drives the graph window: a tool bar, a statistics panel that stays hidden until
 * toggled, and a QCustomPlot chart with one plottable for each graphseries spec. ShowGraph is the
 * central redraw. It clears every series, reads the axis captions from the plan, applies the
 * tolerance curve or automatic axes, reloads the measurement's points from the store or from given
 * edited points, draws frames and tolerance lines, scales the axes, refreshes the statistics and
 * emits rebuilt. Series are addressed by 1-based numbers that map to m_series, and their text
 * marks in m_marks follow each series' visibility. The window follows a RunCommand (live points,
 * no redraws while settling, one full redraw when finished) and a Session (plan, run state,
 * options).
 */
#include "formmain.h"

#include "axisformat.h"
#include "buffercommands.h"
#include "controlhint.h"
#include "devicefacts.h"
#include "devicesetup.h"
#include "globals.h"
#include "graphseries.h"
#include "measurementrecords.h"
#include "messages.h"
#include "plansnapshot.h"
#include "plotting.h"
#include "requiredchild.h"
#include "reserveoptions.h"
#include "runcommand.h"
#include "table.h"
#include "tdm.h"
#include "windowplacement.h"

#include <QAction>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace {

// Used by a single-shot timer: the first live point starts it and later points arriving within the
// interval wait for the same replot, so a burst of points redraws at most once every 40 ms.
constexpr int ReplotIntervalMs = 40;  // about 25 redraws a second while a run feeds points
constexpr int MinSize = 400;
constexpr int LabelPadding = 2;     // around a mark's text, in pixels
// Keeps makeRoomAbove's division away from a zero or tiny height when the axis rect has not been
// laid out yet.
constexpr int MinPlotHeight = 200;  // plot height assumed before the first layout
// For example, an X axis fitted to 0..10 gets its upper end at 10.5.
constexpr double AxisEndRoom = 0.05;  // of the X span, right of the last point

// Columns of the points query (Tiefe, Haerte, Haerte2, LaufendeNr, Tiefe2) the forward
// series shows, by XAxisSource and YAxisSource.
constexpr std::array<int, 4> XColumns{0, 1, 2, 3};
// Indexed by the axis source. X sources 0..3 give Tiefe, Haerte, Haerte2 and LaufendeNr; Y sources
// 0..2 give Haerte, Tiefe and Haerte2.
constexpr std::array<int, 3> YColumns{1, 0, 2};

// Plan caption and unit lookup for each axis source.
struct AxisText {
    const char *caption;
    const char *unit;
};
// Indexed by the same source numbers as XColumns and YColumns; X source 3 (LaufendeNr) reuses the
// X caption and unit.
constexpr std::array<AxisText, 4> XTexts{{{"TextGraphX", "LookXScale"}, {"TextGraphY", "LookYScale"},
                                          {"TextGraphY2", "LookY2Scale"}, {"TextGraphX", "LookXScale"}}};
constexpr std::array<AxisText, 3> YTexts{{{"TextGraphY", "LookYScale"}, {"TextGraphX", "LookXScale"},
                                          {"TextGraphY2", "LookY2Scale"}}};

// Statistics panel: measurement field and caption slot.
struct StatFieldCaption {
    const char *field;
    TextSlot caption;
};
// The order gives the panel's column order and the indices of m_statCaptions and m_statValues.
constexpr std::array<StatFieldCaption, 6> StatFields{{{"Anzahl", TextSlot::PointCountCaption},
                                               {"Min", TextSlot::MinCaption},
                                               {"Max", TextSlot::StatisticsMaxCaption},
                                               {"MaxP", TextSlot::TravelAtMaxCaption},
                                               {"Mittelwert", TextSlot::MeanCaption},
                                               {"Range", TextSlot::RangeCaption}}};

// The tool bar's buttons: caption, hint and command.
struct GraphTool {
    const char *name;
    Msg caption;
    TextRef hint;
    void (TFormMain::*command)();
};
// Entry order is the order of m_toolButtons, which showEvent indexes in parallel. buildToolBar
// looks up the EHTShow entry by name, so it must stay in this table.
const GraphTool GraphTools[] = {
    {"ButtonPrintGr", Msg::PrintGraphCaption, TextSlot::PrintGraphHint, &TFormMain::ButtonPrintGrClick},
    {"ToolButton3", Msg::TicksCaption, TextSlot::TicksHint, &TFormMain::ToolButton3Click},
    {"TolLinien", Msg::ToleranceCaption, TextSlot::ToleranceLinesHint, &TFormMain::TolLinienClick},
    {"ToolButtonWerte", Msg::MeasuredValuesCaption, TextSlot::MeasuredValuesHint, &TFormMain::MesswerteClick},
    {"EHTShow", Msg::LimitDepthCaption, TextSlot::LimitDepthHint, &TFormMain::EHTShowClick},
};

// Position k-1 enables frame k in ShowFrames; frame k reads the plan fields F<k>x1, F<k>x2, F<k>y1
// and F<k>y2.
constexpr std::array<PlanOptions::Option, 4> FrameOptions{PlanOptions::Option::CheckF1, PlanOptions::Option::CheckF2,
                                                          PlanOptions::Option::CheckF3, PlanOptions::Option::CheckF4};

// An out-of-range source falls back to the first entry, so an XAxisSource of 7 reads column 0.
template <std::size_t N>
int column(const std::array<int, N> &columns, int source)
{
    return source >= 0 && std::size_t(source) < N ? columns[std::size_t(source)] : columns[0];
}

template <std::size_t N>
const AxisText &axisText(const std::array<AxisText, N> &texts, int source)
{
    return source >= 0 && std::size_t(source) < N ? texts[std::size_t(source)] : texts[0];
}

// Drops the pair when either value is NULL, so both lists always grow together and stay paired by
// index.
void appendIfNumbers(QList<double> &xs, QList<double> &ys, const QVariant &x, const QVariant &y)
{
    if (x.isNull() || y.isNull())
        return;
    xs.append(x.toDouble());
    ys.append(y.toDouble());
}

} // namespace

// The tool bar and the statistics panel sit above the chart, and stretch factor 1 gives the chart
// all the extra height. The window stays on top of others.
TFormMain::TFormMain(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormMain"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    buildToolBar();
    layout->addWidget(ToolBar1);
    buildChart();
    buildStatistics();
    layout->addWidget(Panel5);
    layout->addWidget(DBChart1, 1);
    setMinimumSize(MinSize, MinSize);
    placeWindow(*this, userforms::Window::Ma, kLargestWindowSize);

    // Rescaling happens only under automatic axes; with a fixed tolerance scale the live points
    // must not move the axes.
    m_replotTimer.setSingleShot(true);
    m_replotTimer.setInterval(ReplotIntervalMs);
    connect(&m_replotTimer, &QTimer::timeout, this, [this] {
        if (m_autoAxes)
            DBChart1->rescaleAxes(true);
        DBChart1->replot(QCustomPlot::rpQueuedReplot);
    });
}

void TFormMain::buildChart()
{
    // Series numbering comes from the order of graphseries::specs(): spec i becomes m_series[i]
    // and is addressed as number i+1. Top-axis specs use xAxis2, which stays hidden.
    DBChart1 = new QCustomPlot(this);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->legend->setVisible(false);
    QCPAxis *x = DBChart1->xAxis;
    x->setLabel(QStringLiteral("x"));
    x->setTickLabelRotation(90);
    x->grid()->setVisible(false);
    x->ticker()->setTickCount(5);
    DBChart1->yAxis->setLabel(QStringLiteral("y"));
    DBChart1->yAxis->setTickLengthIn(6);
    DBChart1->yAxis->grid()->setVisible(false);
    DBChart1->xAxis2->setVisible(false);
    DBChart1->yAxis2->setVisible(false);
    DBChart1->setInteractions(QCP::iRangeZoom);
    // srmCustom stops the plot from zooming by itself; chartRectangleDrawn applies the zoom, which
    // lets a reversed rectangle reset the view instead.
    DBChart1->setSelectionRectMode(QCP::srmCustom);
    connect(DBChart1->selectionRect(), &QCPSelectionRect::accepted, this,
            [this](const QRect &rect, QMouseEvent *) { chartRectangleDrawn(rect); });

    for (const graphseries::Spec &spec : graphseries::specs()) {
        QCPAxis *keyAxis = spec.topAxis ? DBChart1->xAxis2 : DBChart1->xAxis;
        QCPAbstractPlottable *plottable = nullptr;
        if (spec.kind == graphseries::Kind::Bars) {
            auto *bars = new QCPBars(keyAxis, DBChart1->yAxis);
            bars->setBrush(spec.colour);
            plottable = bars;
        } else {
            plottable = new QCPCurve(keyAxis, DBChart1->yAxis);
        }
        plottable->setName(QString::fromUtf8(spec.title));
        plottable->setPen(QPen(spec.colour));
        plottable->setVisible(spec.active);
        m_series.append(plottable);
    }
    // A double-click on the chart shows or hides the statistics panel.
    connect(DBChart1, &QCustomPlot::mouseDoubleClick, this, &TFormMain::toggleStatistics);
}

void TFormMain::buildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    for (const GraphTool &tool : GraphTools) {
        auto *button = new QToolButton(ToolBar1);
        button->setObjectName(QString::fromLatin1(tool.name));
        connect(button, &QToolButton::clicked, this, tool.command);
        // addWidget returns the action that carries the button. Naming it "<name>Action" lets
        // requiredChild find EHTShowAction below.
        ToolBar1->addWidget(button)->setObjectName(QString::fromLatin1(tool.name) + QStringLiteral("Action"));
        m_toolButtons.append(button);
    }
    EHTShow = &requiredChild<QToolButton>(*ToolBar1, QStringLiteral("EHTShow"));
    m_limitCrossingAction = &requiredChild<QAction>(*ToolBar1, QStringLiteral("EHTShowAction"));
    showLimitCrossingButton(false);

    ToolButton12 = new QToolButton(ToolBar1);
    ToolButton12->setObjectName(QStringLiteral("ToolButton12"));
    ToolButton12->setText(QStringLiteral("X/Y"));
    ToolButton12->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(ToolButton12);
    // Items 0..3 set the X format and items 4..7 the Y format; chooseAxisFormat maps each index to
    // an axis and a format.
    const std::array<const char *, 8> items{"X 0.0", "X 0.00", "X 0.000", "X auto",
                                            "Y 0.0", "Y 0.00", "Y 0.000", "Y auto"};
    for (int i = 0; i < int(items.size()); ++i)
        menu->addAction(QString::fromLatin1(items[std::size_t(i)]), this, [this, i] { chooseAxisFormat(i); });
    ToolButton12->setMenu(menu);
    ToolBar1->addWidget(ToolButton12);
}

// Captions go in row 0 and values in row 1, with one column for each StatFields entry. The panel
// starts hidden and only toggleStatistics shows it.
void TFormMain::buildStatistics()
{
    Panel5 = new QFrame(this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(Panel5);
    for (int i = 0; i < int(StatFields.size()); ++i) {
        auto *caption = new QLabel(Panel5);
        caption->setObjectName(QStringLiteral("Caption%1").arg(QLatin1String(StatFields[std::size_t(i)].field)));
        auto *value = new QLabel(Panel5);
        value->setObjectName(QStringLiteral("Stat%1").arg(QLatin1String(StatFields[std::size_t(i)].field)));
        grid->addWidget(caption, 0, i);
        grid->addWidget(value, 1, i);
        m_statCaptions.append(caption);
        m_statValues.append(value);
    }
    Panel5->hide();
}

// Captions are always refreshed. Values are left empty when there is no data module or the
// statistics table is closed or empty.
void TFormMain::updateStatistics()
{
    for (int i = 0; i < int(StatFields.size()); ++i) {
        const StatFieldCaption &f = StatFields[std::size_t(i)];
        m_statCaptions[i]->setText(uiText(f.caption));
        QString text;
        if (DM && DM->TStatMat->isOpen() && !DM->TStatMat->isEmpty()) {
            const QString name = QString::fromLatin1(f.field);
            text = DM->TStatMat->field(name)->displayText(DM->TStatMat->value(name));
        }
        m_statValues[i]->setText(text);
    }
}

void TFormMain::toggleStatistics()
{
    // Refreshing before the toggle makes an opening panel show the current measurement's values.
    updateStatistics();
    Panel5->setVisible(!Panel5->isVisible());
}

// Valid numbers run from 1 to graphseries::Count; anything else gives null. isActive, setActive
// and the point setters dereference the result, so they need a valid number.
QCPAbstractPlottable *TFormMain::series(int number) const
{
    return number >= 1 && number <= graphseries::Count ? m_series[number - 1] : nullptr;
}

bool TFormMain::isActive(int number) const
{
    return series(number)->visible();
}

// The series' marks are shown or hidden along with it, so tolerance labels vanish with their
// lines.
void TFormMain::setActive(int number, bool active)
{
    series(number)->setVisible(active);
    for (QCPItemText *mark : m_marks.value(number))
        mark->setVisible(active);
}

void TFormMain::setChartVisible(bool visible)
{
    DBChart1->setVisible(visible);
}

// value() gives an empty list for a series without marks.
QStringList TFormMain::marks(int number) const
{
    QStringList texts;
    for (const QCPItemText *mark : m_marks.value(number))
        texts.append(mark->text());
    return texts;
}

QString TFormMain::axisPattern(Qt::Orientation orientation) const
{
    return axisformat::pattern(orientation == Qt::Horizontal ? m_xFormat : m_yFormat);
}

// Returns a default Content for an invalid number. Curve points are copied in the curve's data
// order, bar points in key order.
graphseries::Content TFormMain::content(int number) const
{
    graphseries::Content c;
    const QCPAbstractPlottable *s = series(number);
    if (!s)
        return c;
    c.pen = s->pen();
    c.active = s->visible();
    c.marks = marks(number);
    c.pointColour = m_pointColours.value(number);
    if (const auto *curve = qobject_cast<const QCPCurve *>(s)) {
        c.x.reserve(curve->dataCount());
        c.y.reserve(curve->dataCount());
        for (const QCPCurveData &point : *curve->data()) {
            c.x.append(point.key);
            c.y.append(point.value);
        }
    } else if (const auto *bars = qobject_cast<const QCPBars *>(s)) {
        for (const QCPBarsData &bar : *bars->data()) {
            c.x.append(bar.key);
            c.y.append(bar.value);
        }
    }
    return c;
}

graphseries::AxisLook TFormMain::axisLook(Qt::Orientation orientation) const
{
    const bool horizontal = orientation == Qt::Horizontal;
    const QCPAxis *axis = horizontal ? DBChart1->xAxis : DBChart1->yAxis;
    // Reports the fixed maximum of a tolerance scale, not the current range, as fixedMaximum;
    // lower and upper give the live range.
    return {.title = axis->label(),
            .grid = axis->grid()->visible(),
            .reversed = axis->rangeReversed(),
            .format = horizontal ? m_xFormat : m_yFormat,
            .fixedMaximum = horizontal ? m_fixedMaxX : m_fixedMaxY,
            .lower = axis->range().lower,
            .upper = axis->range().upper};
}

// Clearing also deletes the mark items from the plot and forgets the point colour, so the next
// addPoint can record a new one.
void TFormMain::clearSeries(int number)
{
    QCPAbstractPlottable *s = series(number);
    if (auto *curve = qobject_cast<QCPCurve *>(s))
        curve->data()->clear();
    else if (auto *bars = qobject_cast<QCPBars *>(s))
        bars->data()->clear();
    for (QCPItemText *mark : m_marks.take(number))
        DBChart1->removeItem(mark);
    m_pointColours.remove(number);
}

void TFormMain::setPoints(int number, const QList<double> &x, const QList<double> &y)
{
    QCPAbstractPlottable *s = series(number);
    if (auto *curve = qobject_cast<QCPCurve *>(s))
        curve->setData(x, y);
    else if (auto *bars = qobject_cast<QCPBars *>(s))
        bars->setData(x, y);
}

// Works only on curve series. The first valid colour given for a series is kept for content(). A
// mark is created only when the spec asks for marks.
void TFormMain::addPoint(int number, double x, double y, const QString &mark, const QColor &colour,
                         Qt::Alignment side)
{
    auto *curve = qobject_cast<QCPCurve *>(series(number));
    curve->addData(x, y);
    if (colour.isValid() && !m_pointColours.contains(number))
        m_pointColours.insert(number, colour);
    if (!graphseries::spec(number).marks)
        return;
    auto *text = new QCPItemText(DBChart1);
    // The mark's position is anchored in the curve's own axes, so it moves with zoom. Its bottom
    // edge sits on the point, and side chooses whether the text runs right of the point or ends at
    // it.
    text->position->setAxes(curve->keyAxis(), curve->valueAxis());
    text->position->setCoords(x, y);
    text->setText(mark);
    text->setColor(colour.isValid() ? colour : graphseries::spec(number).colour);
    text->setPositionAlignment(Qt::AlignBottom | side);
    // New marks take the series' current visibility, so a hidden series gets hidden marks.
    text->setVisible(curve->visible());
    m_marks[number].append(text);
}

bool TFormMain::planShown()
{
    return DM && samplePlanShown(*DM, m_options);
}

// True only when the plan's setup table is open and the digit at InvertXPosition of its Reserve
// text is not zero.
bool TFormMain::invertX()
{
    return DM->TabSetUp->isOpen()
           && ReserveOptions::digitAt(DM->TabSetUp->asText(QStringLiteral("Reserve")), ReserveOptions::InvertXPosition) != 0;
}

QString TFormMain::unitInBrackets(const QString &lookup) const
{
    return u'[' + DM->TabMessArt->asText(lookup) + u']';
}

// Does nothing unless a plan is shown. It sets the X direction, the title from scale ID and
// measurement number, both axis labels and the Table2 column labels.
void TFormMain::showRightText()
{
    if (!planShown())
        return;
    Table &plan = *DM->TabMessArt;
    DBChart1->xAxis->setRangeReversed(invertX());
    m_title = DM->Table1->asText(QStringLiteral("SkalaID")) + QStringLiteral(" / ")
              + DM->TStatMat->asText(QStringLiteral("MessungNr"));
    auto axisTitle = [&plan, this](const AxisText &t) {
        const QString caption = plan.asText(QString::fromLatin1(t.caption));
        const QString unit = unitInBrackets(QString::fromLatin1(t.unit));
        // An empty caption gives the bracketed unit alone; caption "Depth" with unit text "mm"
        // gives "Depth [mm]".
        return caption.isEmpty() ? unit : caption + u' ' + unit;
    };
    DBChart1->xAxis->setLabel(axisTitle(axisText(XTexts, globals::XAxisSource)));
    // The plan's own Y unit also for corrected values: the conversion target names the
    // kind of value, not its unit.
    DBChart1->yAxis->setLabel(axisTitle(axisText(YTexts, globals::YAxisSource)));
    DM->Table2->setLabel(QStringLiteral("Tiefe2"), plan.asText(QStringLiteral("LookXScale")));
    DM->Table2->setLabel(QStringLiteral("Haerte2"), plan.asText(QStringLiteral("LookYScale")));
}

// With no KurveCode or a code of 0, both tolerance curves are hidden and the axes go back to
// automatic, and the method returns true. A code missing from TolList returns false and changes
// nothing, so ShowGraph restores the previous ranges.
bool TFormMain::applyToleranceCurve()
{
    const QVariant code = DM->TabMessArt->value(QStringLiteral("KurveCode"));
    if (code.isNull() || code.toInt() == 0) {
        setActive(graphseries::UpperToleranceCurve, false);
        setActive(graphseries::LowerToleranceCurve, false);
        m_autoAxes = true;
        m_fixedMaxX.reset();
        m_fixedMaxY.reset();
        return true;
    }
    const QueryResult list = DM->a5.query(
        QStringLiteral(R"(SELECT "GraphMaxX", "GraphMaxY" FROM "TolList" WHERE "TolCode" = ?)"), {code});
    if (list.isEmpty())
        return false;
    auto fixed = [](const QVariant &v) -> std::optional<double> {
        // A stored maximum of 0 means none: that axis keeps its fitted upper end in scaleAxes.
        return v.toDouble() != 0.0 ? std::optional<double>(v.toDouble()) : std::nullopt;
    };
    m_fixedMaxX = fixed(list.value(0, QStringLiteral("GraphMaxX")));
    m_fixedMaxY = fixed(list.value(0, QStringLiteral("GraphMaxY")));
    m_autoAxes = false;
    setActive(graphseries::UpperToleranceCurve, true);
    setActive(graphseries::LowerToleranceCurve, true);
    const QueryResult points = DM->a5.query(
        QStringLiteral(R"(SELECT "ObenX", "ObenY", "UntenX", "UntenY" FROM "TolWerte" WHERE "TolCode" = ? ORDER BY rowid)"),
        {code});
    QList<double> ox, oy, ux, uy;
    // Rows come in rowid order. A NULL in the upper pair drops only that upper point, and the
    // lower point of the same row is still used.
    for (const QVariantList &row : points.rows) {
        appendIfNumbers(ox, oy, row[0], row[1]);
        appendIfNumbers(ux, uy, row[2], row[3]);
    }
    setPoints(graphseries::UpperToleranceCurve, ox, oy);
    setPoints(graphseries::LowerToleranceCurve, ux, uy);
    return true;
}

void TFormMain::showEditedPoints(std::span<const CurvePoint> points)
{
    // The points count only for this one ShowGraph, where reloadData reads them instead of the
    // store; the span must stay valid for the call. If automatic refresh is off, nothing is drawn.
    m_givenPoints = points;
    ShowGraph();
    m_givenPoints = {};
}

void TFormMain::reloadData()
{
    // Without a current measurement the data series stay as ShowGraph cleared them.
    if (!DM->TStatMat->isOpen() || DM->TStatMat->isEmpty())
        return;
    const QVariantList key{DM->TStatMat->value(QStringLiteral("MainID")), DM->TStatMat->value(QStringLiteral("Lnr"))};
    // The point columns by the column numbers of XColumns and YColumns.
    using C = curvestore::PointColumn;
    // Index = column number from XColumns and YColumns. For example, Y source 1 gives column 0,
    // which is Tiefe.
    constexpr std::array<C, 5> PointColumns{C::Tiefe, C::Haerte, C::Haerte2, C::LaufendeNr, C::Tiefe2};
    const C x = PointColumns[std::size_t(column(XColumns, globals::XAxisSource))];
    const C y = PointColumns[std::size_t(column(YColumns, globals::YAxisSource))];
    // The Return series draws Haerte2 over Tiefe when the device reports secondOverX, and over
    // Tiefe2 otherwise.
    const C returnX = DeviceFacts::of(DeviceSetup::deviceCodeA(*DM->TabSetUp)).secondOverX ? C::Tiefe : C::Tiefe2;
    QList<double> fx, fy, rx, ry, tx, ty;
    const auto append = [](QList<double> &xs, QList<double> &ys, std::optional<double> px, std::optional<double> py) {
        if (!px || !py)
            return;
        xs.append(*px);
        ys.append(*py);
    };
    // Only these columns are read from the store; a column missing from a row gives an empty value
    // and drops that point.
    const std::array<C, 6> read{x, y, returnX, C::Haerte2, C::Tiefe, C::Tiefe2};
    const std::vector<curvestore::PointRow> rows = m_givenPoints.empty()
                                                       ? curvestore::readRows(DM->a5, currentMeasurementKey(*DM), read).rows
                                                       : curvestore::pointRows(m_givenPoints);
    // Each row feeds three series independently: a missing value removes the point only from the
    // series that needs it.
    for (const curvestore::PointRow &row : rows) {
        append(fx, fy, row.value(x), row.value(y));
        append(rx, ry, row.value(returnX), row.value(C::Haerte2));
        append(tx, ty, row.value(C::Tiefe), row.value(C::Tiefe2));
    }
    setPoints(graphseries::Forward, fx, fy);
    setPoints(graphseries::Return, rx, ry);
    setPoints(graphseries::ThirdTrace, tx, ty);

    // Both extra queries use the current measurement's MainID and Lnr and keep the store's Nummer
    // order.
    auto load = [this, &key](int number, const char *sql) {
        QList<double> xs, ys;
        for (const QVariantList &row : DM->a5.query(QString::fromLatin1(sql), key).rows)
            appendIfNumbers(xs, ys, row[0], row[1]);
        setPoints(number, xs, ys);
    };
    load(graphseries::SwitchBars,
         R"(SELECT "Tiefe", "Haerte" FROM "werte2" WHERE "MainID" = ? AND "LnrStatMat" = ? ORDER BY "Nummer")");
    load(graphseries::SingleValues,
         R"(SELECT "LaufendeNr", "Haerte" FROM "WerteStat" WHERE "MainID" = ? AND "LnrStatMat" = ? ORDER BY "Nummer")");
}

void TFormMain::chartRectangleDrawn(const QRect &rect)
{
    // Negative width and height reset the zoom by redrawing the whole graph with fresh axis texts.
    if (rect.width() < 0 && rect.height() < 0) {
        ShowGraph();   // as it stood before the zoom, the axis texts read again
        return;
    }
    // Normalising lets a rectangle drawn in either direction zoom. Rectangles under 2 pixels in
    // either direction are ignored.
    const QRect zoomed = rect.normalized();
    if (zoomed.width() < 2 || zoomed.height() < 2)
        return;   // a click, not a rectangle
    DBChart1->xAxis->setRange(DBChart1->xAxis->pixelToCoord(zoomed.left()), DBChart1->xAxis->pixelToCoord(zoomed.right()));
    // Pixel rows grow downwards, so the rectangle's bottom edge gives the lower Y value.
    DBChart1->yAxis->setRange(DBChart1->yAxis->pixelToCoord(zoomed.bottom()), DBChart1->yAxis->pixelToCoord(zoomed.top()));
    DBChart1->replot();
}

// With fixed scales the lower ends stay as they were before the rescale. For example, a remembered
// X range of 0..50, a fit to 0..30 and a fixed maximum of 40 give 0..40; with no fixed maximum the
// result is 0..30.
void TFormMain::scaleAxes()
{
    const QCPRange x = DBChart1->xAxis->range();
    const QCPRange y = DBChart1->yAxis->range();
    DBChart1->rescaleAxes(true);
    if (m_autoAxes) {
        // Fitted exactly, the axis would end at the curve's last point: the curve's end (the
        // break of a specimen) would stand on the frame, cut off after the last labelled tick.
        const QCPRange fitted = DBChart1->xAxis->range();
        DBChart1->xAxis->setRangeUpper(fitted.upper + fitted.size() * AxisEndRoom);
        return;
    }
    DBChart1->xAxis->setRange(x.lower, m_fixedMaxX.value_or(DBChart1->xAxis->range().upper));
    DBChart1->yAxis->setRange(y.lower, m_fixedMaxY.value_or(DBChart1->yAxis->range().upper));
}

void TFormMain::ShowGraph()
{
    // While a run settles, m_autoRefresh is false and every redraw waits for runFinished.
    if (!m_autoRefresh || !DM)
        return;
    const QCPRange rememberedX = DBChart1->xAxis->range();
    const QCPRange rememberedY = DBChart1->yAxis->range();
    // Every series, marks included, is emptied first, so nothing from the previous measurement or
    // plan is left behind.
    for (int n = 1; n <= graphseries::Count; ++n)
        clearSeries(n);
    showRightText();
    if (planShown()) {
        // A tolerance code not found in TolList keeps the axes where the user last had them.
        if (!applyToleranceCurve()) {
            DBChart1->xAxis->setRange(rememberedX);
            DBChart1->yAxis->setRange(rememberedY);
        }
        if (DM->TabMArtSkal->isOpen()) {
            // A three-curve device always shows the Return series. Other devices hide the third
            // trace and show Return unless the plan has exactly one row series.
            if (DeviceFacts::of(DeviceSetup::deviceCodeA(*DM->TabSetUp)).threeCurves) {
                setActive(graphseries::Return, true);
            } else {
                setActive(graphseries::ThirdTrace, false);
                setActive(graphseries::Return, DM->TabMessArt->asInt(QStringLiteral("Reihen")) != 1);
            }
            reloadData();
            ShowFrames();
        }
        // Tolerance curves, tolerance lines and the Return series belong to the default axes. Any
        // other X or Y source hides them.
        if (globals::XAxisSource != 0 || globals::YAxisSource != 0) {
            for (int n : {graphseries::LowerTolerance, graphseries::UpperTolerance, graphseries::UpperToleranceCurve,
                          graphseries::LowerToleranceCurve, graphseries::Return})
                setActive(n, false);
        }
        scaleAxes();
    }
    // Runs after scaleAxes because the lines span the X range that scaleAxes has just set.
    ShowTolLinien();
    // Automatic scaling shows the tolerance lines too, as it shows every drawn series, and
    // leaves room above the upper line for its labels.
    if (m_autoAxes && !m_marks.value(graphseries::UpperTolerance).isEmpty()) {
        // rescale(true) fits only visible plottables, so hidden tolerance lines do not widen the Y
        // axis.
        DBChart1->yAxis->rescale(true);
        makeRoomAbove(m_upperLimit);
    }
    updateStatistics();
    DBChart1->replot();
    emit rebuilt();
}

// The caller ensures the upper tolerance line has marks, which marks.first() needs.
void TFormMain::makeRoomAbove(double level)
{
    const QList<QCPItemText *> marks = m_marks.value(graphseries::UpperTolerance);
    const int labelHeight = QFontMetrics(marks.first()->font()).height() + 2 * LabelPadding;
    const QCPRange range = DBChart1->yAxis->range();
    // Before the first layout the plot's height is unknown; a usual one stands in.
    const int plotHeight = std::max(DBChart1->axisRect()->height(), MinPlotHeight);
    // The room is the value span that a label's height takes on the axis after the range grows by
    // it. For example, a range of 0..100, a label 20 px high and a plot 220 px high give
    // 100*20/200 = 10, so a level of 95 raises the upper end to 105.
    const double room = range.size() * labelHeight / (plotHeight - labelHeight);
    if (level + room > range.upper)
        DBChart1->yAxis->setRangeUpper(level + room);
}

// Clears LowerTolerance through LastCleared. Nothing is drawn without active limits or when both
// limits are equal.
void TFormMain::ShowTolLinien()
{
    for (int n = graphseries::LowerTolerance; n <= graphseries::LastCleared; ++n)
        clearSeries(n);
    if (!planShown())
        return;
    Table &plan = *DM->TabMessArt;
    const std::optional<ActiveLimits> limits = activeLimitsOf(plan, m_options);
    if (!limits)
        return;
    if (limits->lower == limits->upper)
        return;
    m_upperLimit = limits->upper;
    // The right-hand labels show each limit with the plan's Y decimal count, formatted in the
    // current locale.
    const int decimals = plan.asInt(QStringLiteral("LookScalY1Dec"));
    const QCPRange x = DBChart1->xAxis->range();
    const QColor red(Qt::red);
    // The labels stand inside the line's ends, so neither reaches past the plot's edges.
    auto line = [&](int number, double limit, const char *labelField) {
        addPoint(number, x.lower, limit, plan.label(QString::fromLatin1(labelField)), red, Qt::AlignLeft);
        addPoint(number, x.upper, limit, QLocale().toString(limit, 'f', decimals), red, Qt::AlignRight);
    };
    line(graphseries::LowerTolerance, limits->lower, "UTolA");
    line(graphseries::UpperTolerance, limits->upper, "OTolA");
}

void TFormMain::TolLinienClick()
{
    // Visibility is toggled before the lines are rebuilt, and new marks take their series'
    // visibility, so the labels follow the toggle.
    for (int n : {graphseries::LowerTolerance, graphseries::UpperTolerance})
        setActive(n, !isActive(n));
    ShowTolLinien();
    DBChart1->replot();
}

void TFormMain::ShowFrames()
{
    if (!planShown())
        return;
    Table &plan = *DM->TabMessArt;
    // Each enabled frame uses four two-point series, numbered from FirstFrameEdge + 4*(k-1); frame
    // 2 uses FirstFrameEdge+4 to +7. The edges are the bottom, top, left and right sides.
    for (int k = 1; k <= int(FrameOptions.size()); ++k) {
        if (!m_options.checked(FrameOptions[std::size_t(k - 1)]))
            continue;
        auto f = [&plan, k](const char *suffix) {
            return plan.asDouble(QStringLiteral("F%1%2").arg(k).arg(QLatin1String(suffix)));
        };
        const double x1 = f("x1"), x2 = f("x2"), y1 = f("y1"), y2 = f("y2");
        const std::array<std::array<double, 4>, 4> edges{{{x1, y1, x2, y1}, {x1, y2, x2, y2},
                                                           {x1, y1, x1, y2}, {x2, y1, x2, y2}}};
        const int first = graphseries::FirstFrameEdge + 4 * (k - 1);
        for (int e = 0; e < 4; ++e) {
            const auto &edge = edges[std::size_t(e)];
            addPoint(first + e, edge[0], edge[1], QStringLiteral(" "), globals::FrameColor);
            addPoint(first + e, edge[2], edge[3], QStringLiteral(" "), globals::FrameColor);
        }
    }
}

// Empties and shows every series from 1 through the one after SingleValues, hides the histogram
// bars, then redraws.
void TFormMain::BarOff()
{
    for (int n = 1; n <= graphseries::SingleValues + 1; ++n) {
        clearSeries(n);
        setActive(n, true);
    }
    setActive(graphseries::HistogramBars, false);
    ShowGraph();
}

void TFormMain::EHTShowClick()
{
    const double einx = DM->TStatMat->asDouble(QStringLiteral("Einx"));
    // Draws only when the measurement has a positive Einx and a plan is shown. The result is a
    // level line from the left edge to Einx at Sollwert, a vertical line from the bottom up to
    // that level, and an Einx mark.
    if (einx > 0 && planShown()) {
        const double limit = DM->TabMessArt->asDouble(QStringLiteral("Sollwert"));
        const double xMin = DBChart1->xAxis->range().lower;
        const double yMin = DBChart1->yAxis->range().lower;
        const QColor black(Qt::black);
        addPoint(graphseries::LimitLevel, xMin, limit, DM->TabMessArt->asText(QStringLiteral("LookEHT")), black);
        addPoint(graphseries::LimitLevel, einx, limit, QString(), black);
        addPoint(graphseries::LimitDepth, einx, yMin, QLocale().toString(einx, 'f', 2), black);
        addPoint(graphseries::LimitDepth, einx, limit, QStringLiteral(" "), black);
        addPoint(graphseries::LimitDepthMark, einx, yMin, QLocale().toString(einx, 'f', 3), black);
    }
    // The new visibility is the opposite of LimitDepthMark's current state, and it applies to
    // every series from LimitLevel to LimitDepthMark.
    const bool on = !isActive(graphseries::LimitDepthMark);
    for (int n = graphseries::LimitLevel; n <= graphseries::LimitDepthMark; ++n)
        setActive(n, on);
    DBChart1->replot();
}

void TFormMain::ToolButton3Click()
{
    axisformat::toggleGrid(*DBChart1);
}

void TFormMain::chooseAxisFormat(int item)
{
    // Item i below Count sets the X format to i+1; other items set the Y format to i-Count+1.
    // Format 0, which showEvent sets, never comes from the menu.
    if (item < 0 || item >= 2 * axisformat::Count)
        return;
    (item < axisformat::Count ? m_xFormat : m_yFormat) = item % axisformat::Count + 1;
    // Both axes are applied again, so the axis that did not change keeps its current format.
    axisformat::apply(*DBChart1->yAxis, m_yFormat);
    axisformat::apply(*DBChart1->xAxis, m_xFormat);
    DBChart1->replot();
}

void TFormMain::StoreMyMessNr()
{
    m_rememberedSample = DM->Table1->value(QStringLiteral("MainID")).toLongLong();
}

bool TFormMain::ReadMyMessNr()
{
    // False when no session is followed; otherwise it depends on whether the session can show the
    // remembered MainID.
    return m_session && m_session->showSample(m_rememberedSample);
}

void TFormMain::PutDate()
{
    measurementrecords::stampMeasurement(*DM);
}

void TFormMain::follow(RunCommand &command)
{
    // Each new run starts with empty live curves; the stored series stay until the redraw after
    // the run.
    connect(&command, &RunCommand::started, this, &TFormMain::clearLiveCurves);
    // What the settling changes is drawn once, when the measurement is settled; showing the
    // window again draws nothing of its own.
    connect(&command, &RunCommand::settling, this, [this] { m_autoRefresh = false; });
    connect(&command, &RunCommand::finished, this, &TFormMain::runFinished);
}

void TFormMain::follow(Session &session)
{
    m_session = &session;
    // The session is kept for ReadMyMessNr and must outlive this window.
    connect(&session, &Session::planChanged, this, &TFormMain::planFollowed);
    connect(&session, &Session::runStateChanged, this, &TFormMain::runStateFollowed);
    connect(&session, &Session::optionsChanged, this, &TFormMain::optionsFollowed);
}

void TFormMain::planFollowed(const PlanSnapshot &plan)
{
    // A hidden window redraws in showEvent instead.
    if (isVisible())
        ShowGraph();
    showLimitCrossingButton(plan.runMode == RunMode::km11LimitDepth);
    setActive(graphseries::SwitchBars, plan.switchContact);
    // The flag is used only when the next run starts measuring.
    m_hideChartWhileMeasuring = plan.hideGraph;
}

void TFormMain::optionsFollowed()
{
    showRightText();
    DBChart1->replot();
}

// States other than Measuring and Idle leave the chart's visibility unchanged.
void TFormMain::runStateFollowed(Session::RunState state)
{
    // Hidden from the first point to the end of the settling.
    if (state == Session::RunState::Measuring)
        setChartVisible(!m_hideChartWhileMeasuring);
    else if (state == Session::RunState::Idle)
        setChartVisible(true);
}

void TFormMain::showLimitCrossingButton(bool shown)
{
    // A tool bar shows its buttons by their actions: a button hidden by itself comes back at
    // the bar's next layout. The button follows at once, before the bar is laid out.
    m_limitCrossingAction->setVisible(shown);
    // Sets the button itself as well, because the action's visibility takes effect only at the
    // tool bar's next layout.
    EHTShow->setVisible(shown);
}

void TFormMain::runFinished(qint64, bool kept)
{
    // A run whose measurement was not kept brings the window back to its normal state. Automatic
    // refresh is turned on before the redraw, because ShowGraph would skip it otherwise.
    if (!kept)
        showNormal();
    m_autoRefresh = true;
    ShowGraph();
}

void TFormMain::MesswerteClick()
{
    showValues();
}

// Does nothing until a values callback has been set.
void TFormMain::showValues()
{
    if (m_values)
        m_values();
}

// Does nothing until a print callback has been set.
void TFormMain::ButtonPrintGrClick()
{
    if (m_print)
        m_print();
}

void TFormMain::clearLiveCurves()
{
    clearSeries(graphseries::Live1);
    clearSeries(graphseries::Live2);
}

void TFormMain::livePoint(int curve, double x, double y)
{
    // Curve 2 goes to Live2; any other number goes to Live1.
    auto *s = qobject_cast<QCPCurve *>(series(curve == 2 ? graphseries::Live2 : graphseries::Live1));
    s->addData(x, y);
    if (!m_replotTimer.isActive())
        m_replotTimer.start();
}

void TFormMain::showEvent(QShowEvent *event)
{
    // Each show resets both axis formats to 0 and takes the current colours and texts, then
    // redraws. Colours that are not valid leave the palette and background as they were.
    m_xFormat = 0;
    m_yFormat = 0;
    QPalette pal = palette();
    if (globals::FormColor.isValid())
        pal.setColor(QPalette::Window, globals::FormColor);
    setPalette(pal);
    if (globals::FieldColor.isValid())
        DBChart1->setBackground(globals::FieldColor);
    for (int i = 0; i < int(std::size(GraphTools)); ++i) {
        const GraphTool &tool = GraphTools[i];
        m_toolButtons[i]->setText(msgText(tool.caption));
        setHintAndName(m_toolButtons[i], tool.hint.text());
    }
    setHintAndName(ToolButton12, msgText(Msg::AxisFormatHint));
    showRightText();
    ShowGraph();
    QWidget::showEvent(event);
}
