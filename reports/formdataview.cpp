/*
 * Shows the current measurement of the measurement table in its own chart and lets the user
 * measure parts of one curve. A row change to another measurement, or a rebuild of the main graph,
 * runs DBEdit1Change. That reloads the stored curves, the switch-contact bars and the tolerance
 * curve, then copies the frame edges from the main graph. VGSetLeftRighArrows then copies the
 * analysed curve's points into m_analysisX/m_analysisY and puts the two cursors at its ends.
 * Moving a cursor splits those points into left, middle and right segments whose largest, smallest
 * and mean values fill fifteen figure labels. A clicked figure's text can be written into an
 * evaluation point of the measurement, which reruns the verdict; closing posts the table and
 * stores the window's geometry.
 */
#include "formdataview.h"

#include "axisformat.h"
#include "controlhint.h"
#include "copiedseries.h"
#include "devicefacts.h"
#include "devicesetup.h"
#include "fauflistmessungen.h"
#include "formmain.h"
#include "globals.h"
#include "graphseries.h"
#include "measurementevaluation.h"
#include "messages.h"
#include "plotting.h"
#include "session.h"
#include "storedcurves.h"
#include "table.h"
#include "tdm.h"
#include "texthelpers.h"
#include "userdialogs.h"
#include "userformssettings.h"
#include "windowplacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using O = PlanOptions::Option;
using storedcurves::Column;

constexpr int MinWidth = 500;
constexpr int MinHeight = 400;
// Upper bound of the cursor step spinner; StepOfStep is that spinner's own step, so one arrow
// click from 1 gives 11.
constexpr int MaxStep = 100;
constexpr int StepOfStep = 10;

// Indexes into m_series, which buildChart fills in this order; 1, 4 and 5 have no name here and
// are only ever cleared by loadCurves.
enum Index {
    Forward = 0, RightCursorLine = 2, LeftCursorLine = 3, UpperTolerance = 6, LowerTolerance = 7,
    Return = 8, SwitchBars = 9, ThirdCurve = 10
};
// The chart index of analysed curve 1, 2 and 3.
constexpr std::array<int, 3> AnalysedCurves{Forward, Return, ThirdCurve};

// One fixed chart series: its name, its pen (and, for bars, brush) colour, and whether it is drawn
// as QCPBars instead of a QCPCurve.
struct ViewSeries {
    const char *title;
    QColor colour;
    bool bars;
};

// Series 0..10 (the copies follow from index 11): the graph's colours where they match.
std::array<ViewSeries, TFormDataView::FirstCopiedSeries> viewSeries()
{
    // Two greens: the darker one for series 1, 4 and 5, the lighter one for the cursor and
    // tolerance lines.
    const QColor green(0, 128, 0);
    const QColor lime(Qt::green);
    // The entry order is the chart index; entry 9 is the only bar series, which matches
    // SwitchBars.
    return {{{"vor", globals::colorFromBgr(10485760), false},
             {"", green, false},
             {"", lime, false},
             {"", lime, false},
             {"", green, false},
             {"", green, false},
             {"", lime, false},
             {"", lime, false},
             {"zur\u00fcck", QColor(Qt::red), false},
             {"", globals::colorFromBgr(64), true},
             {"y3", globals::colorFromBgr(4210816), false}}};
}

// The figure fields, by column (left, middle, right) and row (largest Y, its X, smallest Y,
// its X, mean Y).
constexpr int FigureRows = 5;
// Object names of the figure labels; column c and row r is stored at m_figures[c * 5 + r], so the
// middle column's smallest Y (c 1, r 2) is m_figures[7].
constexpr std::array<std::array<const char *, FigureRows>, 3> FigureNames{{
    {"LEFTMax", "LEFTMaxX", "LEFTMin", "LEFTMinX", "LEFTMidY"},
    {"Midmax", "MidmaxX", "Midmin", "MidminX", "MidmidY"},
    {"RIGHTmax", "RIGHTmaxX", "RIGHTmin", "RIGHTminX", "RIGHTmidY"},
}};
// The unit label of each row and whether it shows the X unit.
constexpr std::array<std::pair<const char *, bool>, FigureRows> UnitLabels{
    {{"Label3", false}, {"Label6", true}, {"Label4", false}, {"Label7", true}, {"Label5", false}}};

// The pop-up items in the order of AllEvaluationPoints, with the plan option that shows them.
struct Item {
    // Object name of the pop-up action.
    const char *name;
    // The plan option whose check makes the item visible in SetPopMenueCAP.
    O option;
};
// Items[i] is paired with AllEvaluationPoints[i] in buildFigures and SetPopMenueCAP, so both lists
// must keep the same order.
constexpr std::array<Item, 4> Items{{{"y11", O::CheckEinY}, {"y21", O::CheckEinX}, {"x11", O::CheckAusY},
                                     {"x21", O::CheckAusX}}};

// The point's position in AllEvaluationPoints, found by a linear search; itemFor uses it to reach
// the matching menu action.
std::size_t itemIndex(EvaluationPoint point)
{
    return std::size_t(std::ranges::find(AllEvaluationPoints, point) - AllEvaluationPoints.begin());
}

// An invalid colour leaves the palette as it is; autoFillBackground is needed or a plain widget
// would not paint its Window role.
void paint(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    if (!colour.isValid())
        return;
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(role, colour);
    widget->setPalette(pal);
}

// setData is not on the abstract plottable, so the call goes by concrete type; any other plottable
// type is left unchanged.
void setCurveData(QCPAbstractPlottable *series, const QList<double> &x, const QList<double> &y)
{
    if (auto *curve = qobject_cast<QCPCurve *>(series))
        curve->setData(x, y);
    else if (auto *bars = qobject_cast<QCPBars *>(series))
        bars->setData(x, y);
}

// Plottables without a one-dimensional data interface count as empty.
int pointCount(QCPAbstractPlottable *series)
{
    return series->interface1D() ? series->interface1D()->dataCount() : 0;
}

} // namespace

TFormDataView::TFormDataView(Parts parts, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_dm(parts.dm)
    , m_graph(parts.graph)
    , m_list(parts.list)
    , m_saveDatabase(std::move(parts.saveDatabase))
{
    // The object name is set before anything else, since the window and its children are looked up
    // by these names.
    setObjectName(QStringLiteral("FormDataView"));
    buildWindow();
    setMinimumSize(MinWidth, MinHeight);
    // Restores the stored geometry of this window, bounded by kLargestViewSize.
    placeWindow(*this, userforms::Window::DV, kLargestViewSize);

    // Reloads only when the current row belongs to another measurement than the one loaded, so a
    // signal that leaves the same Lnr current costs no reload.
    connect(m_dm.TStatMat, &Table::rowChanged, this, [this] {
        if (currentLnr() != m_loadedLnr)
            DBEdit1Change();
    });
    // A rebuilt main graph changes the frame edges that copyGraphFrames copies, so the view
    // reloads.
    connect(&m_graph, &TFormMain::rebuilt, this, &TFormDataView::DBEdit1Change);
}

TFormDataView::~TFormDataView() = default;

// --- Building -----------------------------------------------------------------------------

void TFormDataView::buildWindow()
{
    // Toolbar, cursor controls and figures stack at their natural heights; the chart gets stretch
    // 1 and so all spare height.
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    // Creates a named button on the toolbar and returns it for connecting.
    const auto tool = [bar](const char *name) {
        auto *button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(name));
        bar->addWidget(button);
        return button;
    };
    ToolButton2 = tool("ToolButton2");
    connect(ToolButton2, &QToolButton::clicked, this, &TFormDataView::toggleFrames);
    ToolButton3 = tool("ToolButton3");
    connect(ToolButton3, &QToolButton::clicked, this, &TFormDataView::toggleToleranceCurve);
    ToolButton24 = tool("ToolButton24");
    // Goes through close(), so closeEvent stores the measurement and the geometry.
    connect(ToolButton24, &QToolButton::clicked, this, &QWidget::close);
    layout->addWidget(bar);
    layout->addWidget(buildControls());
    layout->addWidget(buildFigures());
    // Creates DBChart1, so it must come before the chart is added to the layout.
    buildChart();
    layout->addWidget(DBChart1, 1);
}

QWidget *TFormDataView::buildControls()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(panel);
    // Puts a label and its control side by side; the buddy lets the label's mnemonic focus the
    // control.
    const auto labelled = [panel, row](const char *labelName, QWidget *control) {
        auto *label = new QLabel(panel);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setBuddy(control);
        row->addWidget(label);
        row->addWidget(control);
        return label;
    };
    const auto spinner = [panel](const char *name) {
        auto *box = new QSpinBox(panel);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    VGSeriesForAnalysis = spinner("VGSeriesForAnalysis");
    // One curve until showEvent knows how many curves the device and plan give.
    VGSeriesForAnalysis->setRange(1, 1);
    m_seriesCaption = labelled("Label1", VGSeriesForAnalysis);
    SetIncrement = spinner("SetIncrement");
    SetIncrement->setRange(1, MaxStep);
    SetIncrement->setSingleStep(StepOfStep);
    m_stepCaption = labelled("Label2", SetIncrement);
    VGLeftMove = spinner("VGLeftMove");
    m_leftCursorCaption = labelled("StaticText1", VGLeftMove);
    m_leftCursorCaption->setText(QStringLiteral("L"));
    VGRightMove = spinner("VGRightMove");
    m_rightCursorCaption = labelled("StaticText2", VGRightMove);
    m_rightCursorCaption->setText(QStringLiteral("R"));
    DBText1 = new QLabel(panel);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setMinimumWidth(40);
    row->addWidget(DBText1);
    row->addStretch(1);

    // Another analysed curve rebuilds the analysis points and puts the cursors back at both ends.
    connect(VGSeriesForAnalysis, &QSpinBox::valueChanged, this, &TFormDataView::VGSetLeftRighArrows);
    // The chosen step becomes the arrow step of both cursor spinners.
    connect(SetIncrement, &QSpinBox::valueChanged, this, [this](int step) {
        VGLeftMove->setSingleStep(step);
        VGRightMove->setSingleStep(step);
    });
    // Keeps the right cursor where it is; Side::Left makes setCursors redraw only the left line
    // and recompute the figures.
    connect(VGLeftMove, &QSpinBox::valueChanged, this,
            [this](int index) { setCursors({index, m_cursors.right}, Side::Left); });
    connect(VGRightMove, &QSpinBox::valueChanged, this,
            [this](int index) { setCursors({m_cursors.left, index}, Side::Right); });
    return panel;
}

QWidget *TFormDataView::buildFigures()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    auto *grid = new QGridLayout(panel);
    // Grid column 0 holds the row captions and column 4 the units; these headings take columns 1
    // to 3, left, middle and right.
    const std::array<const char *, 3> headings{"StaticText20", "StaticText21", "StaticText19"};
    for (int c = 0; c < 3; ++c) {
        auto *heading = new QLabel(panel);
        heading->setObjectName(QString::fromLatin1(headings[std::size_t(c)]));
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, c + 1);
        m_headings[std::size_t(c)] = heading;
    }
    for (int r = 0; r < FigureRows; ++r) {
        auto *caption = new QLabel(panel);
        caption->setObjectName(QStringLiteral("RowCaption%1").arg(r + 1));
        grid->addWidget(caption, r + 1, 0);
        m_rowCaptions[std::size_t(r)] = caption;
        auto *unit = new QLabel(panel);
        unit->setObjectName(QString::fromLatin1(UnitLabels[std::size_t(r)].first));
        grid->addWidget(unit, r + 1, 4);
        m_unitLabels[std::size_t(r)] = unit;
    }

    ChooseField = new QMenu(this);
    ChooseField->setObjectName(QStringLiteral("ChooseField"));
    for (std::size_t i = 0; i < Items.size(); ++i) {
        auto *item = ChooseField->addAction(QString());
        item->setObjectName(QString::fromLatin1(Items[i].name));
        item->setCheckable(true);
        const EvaluationPoint point = AllEvaluationPoints[i];
        // Choosing an item writes the last picked figure into that evaluation point.
        connect(item, &QAction::triggered, this, [this, point] { writeInto(point); });
        m_items[i] = item;
    }

    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < FigureRows; ++r) {
            auto *figure = new QLabel(panel);
            figure->setObjectName(QString::fromLatin1(FigureNames[std::size_t(c)][std::size_t(r)]));
            figure->setFrameShape(QFrame::Panel);
            figure->setFrameShadow(QFrame::Sunken);
            figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            figure->setMinimumWidth(90);
            figure->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(figure, &QWidget::customContextMenuRequested, this, [this, figure](const QPoint &at) {
                // The right-clicked figure is picked first, so the menu writes that figure's text
                // and not an older one.
                pickFigure(figure);
                ChooseField->popup(figure->mapToGlobal(at));
            });
            // Left press and double click on a figure are handled in eventFilter.
            figure->installEventFilter(this);
            grid->addWidget(figure, r + 1, c + 1);
            m_figures[std::size_t(c * FigureRows + r)] = figure;
        }
    }
    return panel;
}

void TFormDataView::buildChart()
{
    DBChart1 = new QCustomPlot(this);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    // The chart can be dragged and zoomed with the mouse.
    DBChart1->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    DBChart1->legend->setVisible(false);
    DBChart1->xAxis2->setVisible(false);
    DBChart1->yAxis2->setVisible(false);
    // Series are appended in list order, so an Index value is also the series' position in
    // m_series.
    for (const ViewSeries &spec : viewSeries()) {
        QCPAbstractPlottable *series = nullptr;
        if (spec.bars) {
            auto *bars = new QCPBars(DBChart1->xAxis, DBChart1->yAxis);
            bars->setBrush(spec.colour);
            series = bars;
        } else {
            series = new QCPCurve(DBChart1->xAxis, DBChart1->yAxis);
        }
        series->setName(QString::fromUtf8(spec.title));
        series->setPen(QPen(spec.colour));
        m_series.append(series);
    }
    // The tolerance curves start hidden; only toggleToleranceCurve shows them.
    for (int i = UpperTolerance; i <= LowerTolerance; ++i)
        m_series[i]->setVisible(false);
    // Series FirstCopiedSeries up to SeriesCount are hidden curves, each wrapped in a
    // CopiedSeries; m_copies[i] drives m_series[FirstCopiedSeries + i].
    for (int i = FirstCopiedSeries; i < SeriesCount; ++i) {
        auto *copy = new QCPCurve(DBChart1->xAxis, DBChart1->yAxis);
        copy->setVisible(false);
        m_series.append(copy);
        m_copies.push_back(std::make_unique<CopiedSeries>(*copy));
    }
}

// --- Show, close, keys ----------------------------------------------------------------------

void TFormDataView::applyTexts()
{
    // Runs on each show, so a language change takes effect the next time the window opens.
    setWindowTitle(uiText(TextSlot::CurveAnalysisTitle));
    m_seriesCaption->setText(uiText(TextSlot::AnalysedCurveLabel));
    m_stepCaption->setText(uiText(TextSlot::CursorStepLabel));
    SetIncrement->setToolTip(uiText(TextSlot::CursorStepHint));
    setHintAndName(VGLeftMove, uiText(TextSlot::LeftCursorHint));
    setHintAndName(VGRightMove, uiText(TextSlot::RightCursorHint));
    m_leftCursorCaption->setToolTip(uiText(TextSlot::LeftCursorHint));
    m_rightCursorCaption->setToolTip(uiText(TextSlot::RightCursorHint));
    m_headings[0]->setText(msgText(Msg::LeftSegmentHeading));
    m_headings[1]->setText(uiText(TextSlot::MiddleSegmentHeading));
    m_headings[2]->setText(msgText(Msg::RightSegmentHeading));
    // Both X rows share the AtXCaption text.
    const std::array<QString, FigureRows> rowCaptions{uiText(TextSlot::MaxCaption), msgText(Msg::AtXCaption),
                                                      uiText(TextSlot::MinCaption), msgText(Msg::AtXCaption),
                                                      uiText(TextSlot::MeanCaption)};
    for (std::size_t r = 0; r < rowCaptions.size(); ++r)
        m_rowCaptions[r]->setText(rowCaptions[r]);
    DBText1->setToolTip(uiText(TextSlot::MeasurementNumberCaption));
    ToolButton2->setText(msgText(Msg::FramesCaption));
    setHintAndName(ToolButton2, uiText(TextSlot::EvaluationFramesHint));
    ToolButton3->setText(uiText(TextSlot::ToleranceCurveCaption));
    setHintAndName(ToolButton3, uiText(TextSlot::TolerancesHint));
    ToolButton24->setText(uiText(TextSlot::CloseButton));
    setHintAndName(ToolButton24, uiText(TextSlot::CloseButton));
}

void TFormDataView::followGraph()
{
    // Each axis takes its grid visibility and number format from the matching axis of the main
    // graph.
    for (auto [orientation, axis] : {std::pair{Qt::Horizontal, DBChart1->xAxis}, std::pair{Qt::Vertical, DBChart1->yAxis}}) {
        const graphseries::AxisLook look = m_graph.axisLook(orientation);
        axis->grid()->setVisible(look.grid);
        axisformat::apply(*axis, look.format);
    }
}

void TFormDataView::showEvent(QShowEvent *event)
{
    applyTexts();
    // An unset form or field colour keeps the default palette, since paint ignores invalid
    // colours.
    paint(this, QPalette::Window, globals::FormColor);
    for (QLabel *figure : m_figures)
        paint(figure, QPalette::Window, globals::FieldColor);
    if (globals::FieldColor.isValid())
        DBChart1->setBackground(globals::FieldColor);
    followGraph();

    // m_options is brought up to date here before the switch-contact series reads it below.
    samplePlanShown(m_dm, m_options);
    const int reihen = m_dm.TabMessArt->asInt(QStringLiteral("Reihen"));
    const bool threeCurves = DeviceFacts::of(DeviceSetup::deviceCodeA(*m_dm.TabSetUp)).threeCurves;
    // Three-curve devices analyse 3 curves; otherwise a Reihen of 1 gives 1 curve and any other
    // value 2, so Reihen 2 shows the return curve and hides the third.
    const int curves = threeCurves ? 3 : (reihen == 1 ? 1 : 2);
    {
        // The blocker stops the range change from running VGSetLeftRighArrows on the old data;
        // DBEdit1Change below does it after loading.
        const QSignalBlocker block(VGSeriesForAnalysis);
        VGSeriesForAnalysis->setRange(1, curves);
    }
    m_series[Return]->setVisible(curves > 1);
    m_series[ThirdCurve]->setVisible(threeCurves);
    m_series[SwitchBars]->setVisible(m_options.checked(O::Schaltkontakt));
    QWidget::showEvent(event);
    // -1 differs from the 0 that currentLnr gives for a closed or empty table, so if DBEdit1Change
    // returns early the next row change or setAutoRefresh(true) still reloads.
    m_loadedLnr = -1;
    DBEdit1Change();
}

void TFormDataView::closeEvent(QCloseEvent *event)
{
    // Written figures are stored before anything else can happen to them.
    postOrTell(*m_dm.TStatMat);
    // The save callback is optional and runs only when one was given.
    if (m_saveDatabase)
        m_saveDatabase();
    // The outer frame, not the client area, is stored, together with the maximised state.
    const QRect frame = frameGeometry();
    userforms::writeGeometry(userforms::Window::DV,
                             {.height = frame.height(), .top = frame.top(), .width = frame.width(), .left = frame.left()},
                             isMaximized());
    QWidget::closeEvent(event);
}

void TFormDataView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TFormDataView::eventFilter(QObject *watched, QEvent *event)
{
    // Only the figure labels are handled; the event is passed on afterwards, so it is never
    // swallowed here.
    auto *figure = qobject_cast<QLabel *>(watched);
    if (figure && std::ranges::find(m_figures, figure) != m_figures.end()) {
        if (event->type() == QEvent::MouseButtonPress) {
            pickFigure(figure);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            pickFigure(figure);
            // A double click picks the figure and writes it into the first evaluation point that
            // is still empty.
            writeToFirstEmpty();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Following the measurement ---------------------------------------------------------------

qint64 TFormDataView::currentLnr() const
{
    // 0 stands for no measurement: the table is closed or has no rows.
    const Table &m = *m_dm.TStatMat;
    return m.isOpen() && !m.isEmpty() ? m.value(QStringLiteral("Lnr")).toLongLong() : 0;
}

void TFormDataView::setAutoRefresh(bool on)
{
    // Turning refresh back on reloads only when the current measurement differs from the loaded
    // one.
    m_autoRefresh = on;
    if (on && currentLnr() != m_loadedLnr)
        DBEdit1Change();
}

void TFormDataView::DBEdit1Change()
{
    // While hidden or with auto refresh off nothing changes, and m_loadedLnr keeps naming the
    // measurement last drawn.
    if (!isVisible() || !m_autoRefresh)
        return;
    // The main graph is updated before copyGraphFrames reads its frame content below.
    m_graph.update();
    m_list.update();
    m_loadedLnr = currentLnr();
    samplePlanShown(m_dm, m_options);
    DBText1->setText(m_dm.TStatMat->asText(QStringLiteral("MessungNr")));
    const QString yUnit = InBrackets(m_dm.TabMessArt->asText(QStringLiteral("LookYScale")));
    const QString xUnit = InBrackets(m_dm.TabMessArt->asText(QStringLiteral("LookXScale")));
    for (std::size_t r = 0; r < UnitLabels.size(); ++r)
        m_unitLabels[r]->setText(UnitLabels[r].second ? xUnit : yUnit);
    // The curves must be loaded before VGSetLeftRighArrows copies the analysed one, and m_options
    // must be current before SetPopMenueCAP reads it.
    loadCurves();
    loadToleranceCurve();
    VGSetLeftRighArrows();
    SetPopMenueCAP();
    copyGraphFrames();
    // Only visible series count for the axis ranges, so hidden tolerance curves and frames do not
    // widen them.
    DBChart1->rescaleAxes(true);
    DBChart1->replot();
}

void TFormDataView::loadCurves()
{
    // Every fixed series is emptied first, so with no measurement (Lnr 0) the chart shows nothing
    // of the previous one.
    for (int i = 0; i < FirstCopiedSeries; ++i)
        setCurveData(m_series[i], {}, {});
    if (m_loadedLnr == 0)
        return;
    const double mainId = m_dm.TStatMat->asDouble(QStringLiteral("MainID"));
    // On three-curve devices the return curve uses Tiefe for X, otherwise Tiefe2.
    const Column returnX = DeviceFacts::of(DeviceSetup::deviceCodeA(*m_dm.TabSetUp)).threeCurves ? Column::Tiefe : Column::Tiefe2;
    // pairs[i] feeds AnalysedCurves[i]: forward is Haerte over Tiefe, return Haerte2 over returnX,
    // third Tiefe2 over Tiefe.
    const std::array<storedcurves::Pair, 3> pairs{{{Column::Tiefe, Column::Haerte},
                                                   {returnX, Column::Haerte2},
                                                   {Column::Tiefe, Column::Tiefe2}}};
    const std::vector<storedcurves::Points> curves = storedcurves::read(m_dm.a5, mainId, m_loadedLnr, pairs);
    for (std::size_t i = 0; i < AnalysedCurves.size(); ++i)
        qobject_cast<QCPCurve *>(m_series[AnalysedCurves[i]])->data()->set(curves[i], true);

    QList<double> x, y;
    // Bar points come in the order of their Nummer column.
    const QueryResult bars = m_dm.a5.query(
        QStringLiteral(R"(SELECT "Tiefe", "Haerte" FROM "werte2" WHERE "MainID" = ? AND "LnrStatMat" = ? ORDER BY "Nummer")"),
        {mainId, m_loadedLnr});
    for (const QVariantList &row : bars.rows) {
        x.append(row[0].toDouble());
        y.append(row[1].toDouble());
    }
    setCurveData(m_series[SwitchBars], x, y);
}

void TFormDataView::loadToleranceCurve()
{
    const QVariant code = m_dm.TabMessArt->value(QStringLiteral("KurveCode"));
    // Without a tolerance curve code the tolerance series stay as loadCurves left them: empty.
    if (code.isNull() || code.toInt() == 0)
        return;
    const QueryResult points = m_dm.a5.query(
        QStringLiteral(R"(SELECT "ObenX", "ObenY", "UntenX", "UntenY" FROM "TolWerte" WHERE "TolCode" = ? ORDER BY rowid)"),
        {code});
    QList<double> ox, oy, ux, uy;
    for (const QVariantList &row : points.rows) {
        // Each side takes only rows whose X and Y are both set, so the upper and lower lists can
        // differ in length.
        if (!row[0].isNull() && !row[1].isNull()) {
            ox.append(row[0].toDouble());
            oy.append(row[1].toDouble());
        }
        if (!row[2].isNull() && !row[3].isNull()) {
            ux.append(row[2].toDouble());
            uy.append(row[3].toDouble());
        }
    }
    setCurveData(m_series[UpperTolerance], ox, oy);
    setCurveData(m_series[LowerTolerance], ux, uy);
}

void TFormDataView::copyGraphFrames()
{
    // Copy i mirrors the graph's content FirstFrameEdge + i, and its visibility follows the
    // graph's active flag, undoing any toggleFrames since the last reload.
    for (int i = 0; i < int(m_copies.size()); ++i) {
        const graphseries::Content source = m_graph.content(graphseries::FirstFrameEdge + i);
        CopiedSeries &copy = *m_copies[std::size_t(i)];
        copy.copyFrom(source);
        copy.setActive(source.active);
    }
}

// --- Cursors and figures ----------------------------------------------------------------------

void TFormDataView::VGSetLeftRighArrows()
{
    // The spinner value is held to 1..3 and mapped to a chart index, so 3 selects ThirdCurve (10).
    const int selected = std::clamp(VGSeriesForAnalysis->value(), 1, int(AnalysedCurves.size()));
    m_analysisSeries = AnalysedCurves[std::size_t(selected - 1)];
    // A selected return curve with no points falls back to the forward curve; the blocker keeps
    // the spinner reset from calling this method again.
    if (m_analysisSeries == Return && pointCount(m_series[Return]) == 0) {
        m_analysisSeries = Forward;
        const QSignalBlocker block(VGSeriesForAnalysis);
        VGSeriesForAnalysis->setValue(1);
    }
    m_analysisY.clear();
    m_analysisX.clear();
    if (const auto *curve = qobject_cast<const QCPCurve *>(m_series[m_analysisSeries])) {
        for (const QCPCurveData &point : *curve->data()) {
            m_analysisX.append(point.key);
            m_analysisY.append(point.value);
        }
    }
    // The selector takes the analysed curve's colour; its number stays readable on it.
    const QColor colour = m_series[m_analysisSeries]->pen().color();
    paint(VGSeriesForAnalysis, QPalette::Base, colour);
    // The spinner text is white on dark curve colours (lightness below 0.5) and black on light
    // ones.
    paint(VGSeriesForAnalysis, QPalette::Text, colour.lightnessF() < 0.5 ? QColor(Qt::white) : QColor(Qt::black));
    clearFigures();
    // With no points last is -1, which curvesegments::atEnds and clamp receive as they are.
    const int last = int(m_analysisY.size()) - 1;
    // No side moved, so only the spinners are set; the lines and figures stay cleared until a
    // cursor is moved.
    setCursors(curvesegments::atEnds(last), std::nullopt);
}

void TFormDataView::setCursors(curvesegments::Cursors cursors, std::optional<Side> moved)
{
    const int last = int(m_analysisY.size()) - 1;
    // The wanted positions are clamped against the last point index.
    m_cursors = curvesegments::clamp(cursors, last);
    {
        const QSignalBlocker left(VGLeftMove);
        const QSignalBlocker right(VGRightMove);
        // Each spinner's range ends at the other cursor, so the left cursor can never pass the
        // right one; max(last, 0) keeps the range valid for an empty curve.
        VGLeftMove->setRange(0, m_cursors.right);
        VGRightMove->setRange(m_cursors.left, std::max(last, 0));
        VGLeftMove->setValue(m_cursors.left);
        VGRightMove->setValue(m_cursors.right);
    }
    if (!moved)
        return;
    drawCursorLine(*moved);
    VGGetStat();
    DBChart1->replot();
}

void TFormDataView::drawCursorLine(Side side)
{
    if (m_analysisX.isEmpty())
        return;
    const int index = side == Side::Left ? m_cursors.left : m_cursors.right;
    const double x = m_analysisX[index];
    // The line spans the Y range the axis shows at the moment of the move.
    const QCPRange y = DBChart1->yAxis->range();
    auto *line = qobject_cast<QCPCurve *>(m_series[side == Side::Left ? LeftCursorLine : RightCursorLine]);
    line->setData(QList<double>{x, x}, QList<double>{y.lower, y.upper});
}

void TFormDataView::VGGetStat()
{
    // The three segments follow from the cursor positions on the analysed points; a segment may be
    // absent.
    const curvesegments::Segments s = curvesegments::split(m_analysisY, m_analysisX, m_cursors);
    showSegment(0, s.left);
    showSegment(1, s.middle);
    showSegment(2, s.right);
}

void TFormDataView::showSegment(int column, const std::optional<curvesegments::Figures> &figures)
{
    // An absent segment leaves all five of its figures empty.
    std::array<QString, FigureRows> texts;
    if (figures)
        texts = {curvesegments::figureText(figures->maxY), curvesegments::figureText(figures->maxX),
                 curvesegments::figureText(figures->minY), curvesegments::figureText(figures->minX),
                 curvesegments::figureText(figures->meanY)};
    for (int r = 0; r < FigureRows; ++r)
        m_figures[std::size_t(column * FigureRows + r)]->setText(texts[std::size_t(r)]);
}

void TFormDataView::clearFigures()
{
    for (QLabel *figure : m_figures)
        figure->clear();
    // The cursor lines go with the figures, as both belong to the previous cursor positions.
    for (int line : {RightCursorLine, LeftCursorLine})
        setCurveData(m_series[line], {}, {});
}

// --- Picking and writing ----------------------------------------------------------------------

void TFormDataView::SetPopMenueCAP()
{
    // Each item is captioned with the table's label of its field, shown only when its plan option
    // is checked, and unchecked on every reload.
    const Table &m = *m_dm.TStatMat;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        QAction *item = m_items[i];
        item->setText(m.label(evaluationpoints::fieldName(AllEvaluationPoints[i])));
        item->setVisible(m_options.checked(Items[i].option));
        item->setChecked(false);
    }
}

void TFormDataView::pickFigure(QLabel *figure)
{
    // Only the text is kept; it is written later by a double click or a menu item.
    m_pickedValue = figure->text();
}

void TFormDataView::writeToFirstEmpty()
{
    Table &m = *m_dm.TStatMat;
    const std::optional<EvaluationPoint> target = evaluationpoints::firstEmpty(m);
    // No empty evaluation point, or a failed write, leaves everything as it was.
    if (!target || !evaluationpoints::write(m, *target, m_pickedValue))
        return;
    itemFor(*target)->setChecked(true);
    judge();
}

void TFormDataView::writeInto(EvaluationPoint point)
{
    Table &m = *m_dm.TStatMat;
    // Nothing is written without a measurement or with a blank picked figure.
    if (m.isEmpty() || m_pickedValue.trimmed().isEmpty())
        return;
    // A filled point is overwritten only after the user agrees.
    if (evaluationpoints::isFilled(m, point) && !askYesNo(evaluationpoints::overwriteQuestion(m, point)))
        return;
    if (evaluationpoints::write(m, point, m_pickedValue))
        judge();
}

void TFormDataView::judge()
{
    // The verdict reads the plan table's current row: the sample's plan.
    samplePlanShown(m_dm, m_options);
    // The verdict uses a snapshot of the plan table; the list is then recoloured and redrawn to
    // show it.
    judgeCurrentMeasurement(m_dm, planSnapshotOf(*m_dm.TabMessArt));
    m_list.ColorMAx();
    m_list.update();
}

QAction *TFormDataView::itemFor(EvaluationPoint point) const
{
    return m_items[itemIndex(point)];
}

// --- Tool buttons -------------------------------------------------------------------------------

void TFormDataView::toggleFrames()
{
    // Each copy flips on its own; the next reload sets them back to the graph's state through
    // copyGraphFrames.
    for (const auto &copy : m_copies)
        copy->setActive(!copy->isActive());
    DBChart1->replot();
}

void TFormDataView::toggleToleranceCurve()
{
    const QVariant code = m_dm.TabMessArt->value(QStringLiteral("KurveCode"));
    // Without a tolerance curve code the button does nothing.
    if (code.isNull() || code.toInt() == 0)
        return;
    for (int i = UpperTolerance; i <= LowerTolerance; ++i)
        m_series[i]->setVisible(!m_series[i]->visible());
    DBChart1->replot();
}
