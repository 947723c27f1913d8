/*
 * Builds the batch statistics dialog: a trend chart with two tool bars above a histogram panel
 * with its own tool bar and twelve StatAll figures. FormShow() reads the plan options from the
 * KurveNach text to choose the shown series, the main result and whether the histogram panel
 * shows, then applies colours, texts and data. Each tool button is a ToolRow whose command runs on
 * click and whose optional checked() gives its toggle state; syncToggles() copies those states
 * onto the buttons after each change. NextHistClick() draws the histogram for the current
 * statistic number and then advances it, so each click steps on.
 */
#include "fchargen.h"

#include "axisformat.h"
#include "chartbitmapexport.h"
#include "controlhint.h"
#include "fieldbinding.h"
#include "formmain.h"
#include "globals.h"
#include "histogramchart.h"
#include "messages.h"
#include "planoptions.h"
#include "plotting.h"
#include "qrhistogram.h"
#include "qrlistform.h"
#include "table.h"
#include "tdm.h"
#include "texthelpers.h"
#include "userdialogs.h"
#include "windowplacement.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <functional>

// A button of one of the window's tool bars.
struct TFChargen::ToolRow {
    // Becomes the button's object name, read as Latin-1.
    const char *name;
    // Resolved again in every applyTexts() call, so the caption follows the current language
    // texts.
    TextRef caption;
    TextRef hint;
    // Empty leaves the button disabled with no click connection.
    std::function<void()> command;
    std::function<bool()> checked;  // a toggle: its state; empty: a plain button
    // Set by addTools() when the button is created; null before.
    QToolButton *button = nullptr;
};

namespace {

using O = PlanOptions::Option;

// Below this the tool bars and figures no longer fit; the stored geometry may be smaller.
constexpr QSize MinSize(720, 740);
// Handed to placeWindow() with the stored window slot.
constexpr QSize MaxSize(1600, 1200);
// Stretch factors of the trend chart and the histogram panel: spare height splits 3 to 2, so 500
// px extra gives the chart 300 and the panel 200.
constexpr int TrendStretch = 3;
constexpr int HistogramStretch = 2;
// The figures' fields show this many digits without scrolling.
constexpr int FigureDigits = 16;

// The value series and the plan option that switches each on at show.
struct ResultSeriesOption {
    // A series number of TrendChart.
    int number;
    O option;
};
// Only these five series follow plan options; FormShow() switches every series off first, so the
// others, range among them, start hidden.
constexpr std::array<ResultSeriesOption, 5> ResultSeriesOptions{{{TrendChart::MinSeries, O::CheckMin},
                                                           {TrendChart::MeanSeries, O::CheckMid},
                                                           {TrendChart::MaxSeries, O::CheckMAX},
                                                           {TrendChart::EinYSeries, O::CheckEinY},
                                                           {TrendChart::AusYSeries, O::CheckAusY}}};

// The histogram panel's figures: StatAll field and caption.
struct Figure {
    const char *field;
    TextSlot caption;
};
constexpr std::array<Figure, 12> Figures{{
    {"Anzahl", TextSlot::PointCountCaption},
    {"Min", TextSlot::MinCaption},
    {"Max", TextSlot::StatisticsMaxCaption},
    {"Range", TextSlot::RangeCaption},
    {"Mittelwert", TextSlot::MeanCaption},
    {"StAbweichung", TextSlot::DeviationCaption},
    {"Varianz", TextSlot::VarianceCaption},
    {"VarKoef", TextSlot::VariationCoefficientCaption},
    {"CPK", TextSlot::CpkCaption},
    {"CM", TextSlot::CmCaption},
    {"Gut", TextSlot::GoodShareCaption},
    {"Schlecht", TextSlot::BadShareCaption},
}};
// Twelve figures in three columns make four rows.
constexpr int FigureColumns = 3;

// An invalid colour leaves the widget's own palette, so an unset colour setting changes nothing.
void paintWindow(QWidget &widget, const QColor &colour)
{
    if (!colour.isValid())
        return;
    widget.setAutoFillBackground(true);
    QPalette pal = widget.palette();
    pal.setColor(QPalette::Window, colour);
    widget.setPalette(pal);
}

// The format index of the graph window's left axis (0 while it keeps its own).
int graphValueFormat(const TFormMain &graph)
{
    // The pattern of the graph window's vertical axis is compared with each numbered format from 1
    // upwards, and the first equal one wins.
    const QString pattern = graph.axisPattern(Qt::Vertical);
    for (int index = 1; index <= axisformat::Count; ++index)
        if (axisformat::pattern(index) == pattern)
            return index;
    return axisformat::Unchanged;
}

} // namespace

// buildTrend() creates the trend tool bars, so it must run before they are added to the layout;
// the close button is made last, and FormShow() shows it only while the histogram panel is hidden.
TFChargen::TFChargen(TDM &dm, TFormMain &graph, BatchCharts &charts, QWidget *parent)
    : QDialog(parent),
      m_dm(dm),
      m_graph(graph),
      m_charts(charts),
      m_plan(dm),
      m_statistics(dm)
{
    setObjectName(QStringLiteral("FChargen"));
    setWindowTitle(QStringLiteral("Weibull-Diagramm"));
    auto *layout = new QVBoxLayout(this);
    buildTrend();
    for (QToolBar *bar : m_trendTools)
        layout->addWidget(bar);
    layout->addWidget(DBChart1, TrendStretch);
    buildHistogram();
    layout->addWidget(Panel3, HistogramStretch);
    schliessen = new QPushButton(this);
    schliessen->setObjectName(QStringLiteral("schliessen"));
    connect(schliessen, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(schliessen, 0, Qt::AlignRight);
    setMinimumSize(MinSize);
    placeWindow(*this, userforms::Window::CH, MaxSize);
}

TFChargen::~TFChargen() = default;

// Each row is moved into m_tools after its button is made, so applyTexts() and syncToggles() later
// reach the buttons of all bars. A row without checked() gives a plain button, one without command
// a disabled one.
QToolBar *TFChargen::addTools(std::vector<ToolRow> rows)
{
    auto *bar = new QToolBar(this);
    for (ToolRow &row : rows) {
        row.button = new QToolButton(bar);
        row.button->setObjectName(QString::fromLatin1(row.name));
        row.button->setCheckable(bool(row.checked));
        row.button->setEnabled(bool(row.command));
        if (row.command)
            connect(row.button, &QToolButton::clicked, this, [command = row.command] { command(); });
        bar->addWidget(row.button);
        m_tools.push_back(std::move(row));
    }
    return bar;
}

void TFChargen::buildTrend()
{
    DBChart1 = new QCustomPlot(this);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    // The sample's number above the chart, the legend inside it, in its upper right corner.
    QCPLayoutGrid *grid = DBChart1->plotLayout();
    // A new first row in the plot layout holds the title element; applyTexts() finds it again at
    // element(0, 0).
    grid->insertRow(0);
    grid->addElement(0, 0, new QCPTextElement(DBChart1, QString(), QFont(font().family(), 11, QFont::Bold)));
    DBChart1->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    DBChart1->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // The trend chart draws into DBChart1 with the state kept in the shared BatchCharts.
    m_trend = std::make_unique<TrendChart>(*DBChart1, m_charts.trend);
    // The ranges on show, zoomed or fitted, are the ones the batch list prints.
    for (QCPAxis *axis : {DBChart1->xAxis, DBChart1->yAxis})
        connect(axis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this, [this] { m_trend->keepRanges(); });
    // A double click undoes the zoom.
    connect(DBChart1, &QCustomPlot::mouseDoubleClick, this, [this] {
        m_trend->undoZoom();
        DBChart1->replot();
    });
    // series() and active() build the command and state pair for a series number; active()
    // captures the TrendChart by reference.
    TrendChart &t = *m_trend;
    const auto series = [this](int number) {
        return std::function<void()>([this, number] { toggleSeries(number); });
    };
    const auto active = [&t](int number) { return std::function<bool()>([&t, number] { return t.isActive(number); }); };
    // The first bar: four series toggles, then four display toggles, each of which replots at
    // once.
    m_trendTools[0] = addTools({
        {"ShowMAX", TextSlot::MaxCaption, TextSlot::MaxSeriesHint, series(TrendChart::MaxSeries), active(TrendChart::MaxSeries)},
        {"ShowMittel", TextSlot::MeanCaption, TextSlot::MeanSeriesHint, series(TrendChart::MeanSeries), active(TrendChart::MeanSeries)},
        {"ShowMIN", TextSlot::MinCaption, TextSlot::MinSeriesHint, series(TrendChart::MinSeries), active(TrendChart::MinSeries)},
        {"ToolButton4", TextSlot::RangeCaption, TextSlot::RangeSeriesHint, series(TrendChart::RangeSeries), active(TrendChart::RangeSeries)},
        {"ButtonWerteEA", Msg::ValueMarksCaption, TextSlot::ValueMarksHint,
         [this, &t] { t.setValueMarks(!t.valueMarks()); DBChart1->replot(); }, [&t] { return t.valueMarks(); }},
        {"ShowLegend", TextSlot::LegendCaption, TextSlot::LegendHint,
         [this, &t] { t.setLegend(!t.legend()); DBChart1->replot(); }, [&t] { return t.legend(); }},
        {"ToolButton3", Msg::GridCaption, TextSlot::GridLinesHint,
         [this, &t] { t.setGrid(!t.grid()); DBChart1->replot(); }, [&t] { return t.grid(); }},
        {"ToolButton5", Msg::PointMarkersCaption, TextSlot::PointMarkersHint,
         [this, &t] { t.setPointMarkers(!t.pointMarkers()); DBChart1->replot(); }, [&t] { return t.pointMarkers(); }},
    });
    m_trendTools[0]->setObjectName(QStringLiteral("ToolBar1"));
    // The tolerance button shows as checked while the Nominal series is active; the date button
    // while labels are Datum.
    m_trendTools[1] = addTools({
        {"TolLinien", Msg::ToleranceCaption, TextSlot::TolerancesHint, [this] { TolLinienClick(); },
         [&t] { return t.isActive(TrendChart::Nominal); }},
        {"xBeschrift", TextSlot::DateLabelsCaption, TextSlot::DateLabelsHint, [this] { xBeschriftClick(); },
         [&t] { return t.labels() == TrendChart::Labels::Datum; }},
        {"ButtonSaveBMP", TextSlot::SaveBitmapCaption, TextSlot::SaveBitmapHint, [this] { ButtonSaveBMPClick(); }, {}},
        {"ChargePrint", TextSlot::PrintHint, TextSlot::BatchPrintHint, [this] { ChargePrintClick(); }, {}},
    });
    m_trendTools[1]->setObjectName(QStringLiteral("ToolBar3"));
}

void TFChargen::buildHistogram()
{
    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(Panel3);
    auto *head = new QHBoxLayout;
    StaticText1 = new QLabel(Panel3);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setCursor(Qt::PointingHandCursor);
    StaticText1->installEventFilter(this);
    QFont captionFont = StaticText1->font();
    captionFont.setBold(true);
    StaticText1->setFont(captionFont);
    head->addWidget(StaticText1, 1);
    // The histogram bar's grid toggle and its close button act on this dialog; the others compute,
    // save or print.
    m_histogramTools = addTools({
        {"ToolButton1", Msg::NextHistogramCaption, TextSlot::NextHistogramHint, [this] { NextHistClick(); }, {}},
        {"ToolButton11", Msg::GridCaption, TextSlot::TicksHint,
         [this] {
             // The grid state lives in the shared BatchCharts, and applyTexts() applies it again
             // to the frame.
             m_charts.histogramGrid = !m_charts.histogramGrid;
             HistogramChart::setFrame(*DBChart2, m_charts.histogramGrid);
             DBChart2->replot();
         },
         [this] { return m_charts.histogramGrid; }},
        {"ToolButton12", TextSlot::SaveBitmapCaption, TextSlot::SaveBitmapHint, [this] { ToolButton12Click(); }, {}},
        {"ToolButton14", TextSlot::PrintHint, TextSlot::HistogramPrintHint, [this] { ToolButton14Click(); }, {}},
        {"ToolButton24", TextSlot::CloseButton, TextSlot::CloseButton, [this] { close(); }, {}},
    });
    m_histogramTools->setObjectName(QStringLiteral("ToolBar2"));
    head->addWidget(m_histogramTools);
    layout->addLayout(head);

    DBChart2 = new QCustomPlot(Panel3);
    DBChart2->setObjectName(QStringLiteral("DBChart2"));
    // Keeps the histogram readable when the window is at its smallest.
    DBChart2->setMinimumHeight(160);
    layout->addWidget(DBChart2, 1);

    auto *figures = new QGridLayout;
    for (int i = 0; i < int(Figures.size()); ++i) {
        const Figure &f = Figures[std::size_t(i)];
        const QString field = QString::fromLatin1(f.field);
        auto *caption = new QLabel(Panel3);
        caption->setObjectName(QStringLiteral("Label") + field);
        m_figureCaptions.push_back(caption);
        auto *value = new QLineEdit(Panel3);
        value->setObjectName(QStringLiteral("DBEdit") + field);
        value->setReadOnly(true);
        // Wide enough for sixteen eights in the field's own font.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QString(FigureDigits, u'8')));
        // A long number shows its leading digits.
        connect(value, &QLineEdit::textChanged, value, [value] { value->setCursorPosition(0); });
        // Binds the read-only field to the StatAll column of the same name.
        new FieldBinding(*m_dm.TStatAll, field, value);
        caption->setBuddy(value);
        // Each figure takes a caption and a value column: index 7 (VarKoef) lands in row 2,
        // columns 2 and 3.
        const int row = i / FigureColumns;
        const int column = 2 * (i % FigureColumns);
        figures->addWidget(caption, row, column);
        figures->addWidget(value, row, column + 1);
    }
    layout->addLayout(figures);
}

bool TFChargen::eventFilter(QObject *watched, QEvent *event)
{
    // Releasing the mouse on the histogram caption acts like the next-histogram button; the event
    // still goes on to the dialog.
    if (watched == StaticText1 && event->type() == QEvent::MouseButtonRelease)
        NextHistClick();
    return QDialog::eventFilter(watched, event);
}

void TFChargen::showModal()
{
    FormShow();
    // FormShow() runs before exec(), so the window opens with its data already loaded.
    exec();
}

bool TFChargen::locatePlan()
{
    // False when Table1 is closed or no plan is found for its MessArtCode; callers then keep
    // default PlanOptions.
    return m_dm.Table1->isOpen() && m_plan.show(m_dm.Table1->value(QStringLiteral("MessArtCode")));
}

int TFChargen::mainResultNumber()
{
    PlanOptions options;
    if (locatePlan())
        options.load(m_plan.row().asText(QStringLiteral("KurveNach")));
    // The main result is derived from the ActiveField option, or from the defaults when no plan
    // was found.
    return StatisticField::forMainResult(options.value(O::ActiveField));
}

void TFChargen::FormShow()
{
    PlanOptions options;
    if (locatePlan())
        options.load(m_plan.row().asText(QStringLiteral("KurveNach")));
    // Set before NextHistClick() so the first histogram shown is the main result's.
    m_statVar = StatisticField::forMainResult(options.value(O::ActiveField));
    const bool histogram = options.checked(O::Showhistogram);
    Panel3->setVisible(histogram);
    // The histogram bar has its own close button, so the bottom one shows only while the panel is
    // hidden.
    schliessen->setVisible(!histogram);
    if (histogram)
        NextHistClick();

    TrendChart &t = *m_trend;
    // Everything is switched off first, so series left on from an earlier showing do not stay on.
    for (int number : TrendChart::order())
        t.setActive(number, false);
    for (const ResultSeriesOption &r : ResultSeriesOptions)
        t.setActive(r.number, options.checked(r.option));
    t.setValueFormat(graphValueFormat(m_graph));
    applyColours();
    applyTexts();
    // The legend is switched on at each showing, whatever it was before.
    t.setLegend(true);
    // Data load before syncToggles(), which then shows the states the chart ended with.
    reloadTrend();
    syncToggles();
}

void TFChargen::applyColours()
{
    paintWindow(*this, globals::FormColor);
    // Charts fall back to white when no field colour is set.
    const QColor field = globals::FieldColor.isValid() ? globals::FieldColor : QColor(Qt::white);
    for (QCustomPlot *chart : {DBChart1, DBChart2})
        chart->setBackground(field);
    // The legend keeps its own brush when no form colour is set.
    if (globals::FormColor.isValid())
        DBChart1->legend->setBrush(globals::FormColor);
}

void TFChargen::applyTexts()
{
    setWindowTitle(uiText(TextSlot::StatisticsCaption));
    for (const ToolRow &tool : m_tools) {
        tool.button->setText(tool.caption.text());
        setHintAndName(tool.button, tool.hint.text());
    }
    setHintAndName(StaticText1, uiText(TextSlot::NextHistogramHint));
    schliessen->setText(uiText(TextSlot::CloseButton));
    schliessen->setToolTip(uiText(TextSlot::CloseButton));
    for (std::size_t i = 0; i < Figures.size(); ++i)
        m_figureCaptions[i]->setText(uiText(Figures[i].caption));

    const Table &plan = m_plan.row();
    const Table &measurements = *m_dm.TStatMat;
    // A blank and the plan's Y scale in brackets, appended to the mean and max names.
    const QString yUnit = QLatin1Char(' ') + InBrackets(plan.asText(QStringLiteral("LookYScale")));
    TrendChart::Texts texts{.names = {
                                {TrendChart::MinSeries, uiText(TextSlot::MinCaption)},
                                {TrendChart::MeanSeries, uiText(TextSlot::MeanCaption) + yUnit},
                                {TrendChart::MaxSeries, uiText(TextSlot::MaxCaption) + yUnit},
                                {TrendChart::EinYSeries, plan.asText(QStringLiteral("LabEinY"))},
                                {TrendChart::AusYSeries, measurements.label(QStringLiteral("Aus"))},
                                {TrendChart::RangeSeries, uiText(TextSlot::RangeCaption)},
                            },
                            .keyAxis = measurements.label(QStringLiteral("MessungNr")),
                            .valueAxis = m_graph.DBChart1->yAxis->label(),
                            .title = m_dm.Table1->asText(QStringLiteral("SkalaID"))};
    // The five tolerance lines are named after the labels of their plan fields.
    const std::array<std::pair<int, const char *>, 5> lines{{{TrendChart::Nominal, "Sollwert"},
                                                             {TrendChart::MaxLowerLine, "MaxL"},
                                                             {TrendChart::MaxUpperLine, "MaxU"},
                                                             {TrendChart::LowerBLine, "UTolB"},
                                                             {TrendChart::UpperBLine, "OTolB"}}};
    for (const auto &[number, field] : lines)
        texts.names.insert(number, plan.label(QString::fromLatin1(field)));
    m_trend->setTexts(texts);
    // The title element was inserted in buildTrend(); a different element there is left alone.
    if (auto *title = qobject_cast<QCPTextElement *>(DBChart1->plotLayout()->element(0, 0)))
        title->setText(texts.title);
    HistogramChart::setFrame(*DBChart2, m_charts.histogramGrid);
}

void TFChargen::syncToggles()
{
    // Plain buttons have no checked() and keep their state.
    for (const ToolRow &tool : m_tools)
        if (tool.checked)
            tool.button->setChecked(tool.checked());
}

void TFChargen::reloadTrend()
{
    // Loading new data and undoing the zoom fits the axes to that data before the replot.
    m_trend->load(m_dm.TStatMat->columns(TrendChart::loadFields()));
    m_trend->undoZoom();
    DBChart1->replot();
}

void TFChargen::toggleSeries(int number)
{
    // Flips one series, then brings the buttons and the chart in line with it.
    m_trend->setActive(number, !m_trend->isActive(number));
    syncToggles();
    DBChart1->replot();
}

void TFChargen::GetStat(int number)
{
    // The pass is kept in the shared BatchCharts, not only drawn here.
    StatisticsPass &pass = m_charts.pass;
    pass = m_statistics.GetStat(number);
    // The number the pass actually used replaces the requested one.
    m_statVar = pass.number;
    // A pass that did not run leaves caption and histogram unchanged.
    if (!pass.ran)
        return;
    // An error is shown, yet the histogram is still drawn from the pass.
    if (!pass.error.isEmpty())
        showError(pass.error);
    // An empty label keeps the previous caption.
    if (!pass.valueLabel.isEmpty()) {
        m_charts.histogramCaption = pass.valueLabel;
        StaticText1->setText(pass.valueLabel);
    }
    HistogramChart::MakeGrafMem(*DBChart2, pass);
}

void TFChargen::NextHistClick()
{
    // With fewer than two measurements no histogram is made and the statistic number does not
    // advance.
    if (m_dm.TStatMat->rowCount() < 2)
        return;
    // The graph window's auto-refresh is paused during the computation and restored to the state
    // it had before.
    const bool refreshing = m_graph.autoRefresh();
    m_graph.setAutoRefresh(false);
    GetStat(m_statVar);
    // Advancing after the computation makes the next click show the following statistic.
    m_statVar = StatisticField::next(m_statVar);
    m_graph.setAutoRefresh(refreshing);
}

TrendChart::Tolerances TFChargen::planTolerances() const
{
    // Reads the plan's current row; TolLinienClick() positions it with locatePlan() first.
    const Table &plan = m_plan.row();
    const auto line = [&plan](const char *field) {
        const QString name = QString::fromLatin1(field);
        return TrendChart::Line{.value = plan.asDouble(name), .label = plan.label(name)};
    };
    return {.sollwert = plan.asDouble(QStringLiteral("Sollwert")),
            .sollwertLabel = plan.label(QStringLiteral("Sollwert")),
            .maxLower = line("MaxL"),
            .maxUpper = line("MaxU"),
            .lowerB = line("UTolB"),
            .upperB = line("OTolB")};
}

void TFChargen::TolLinienClick()
{
    TrendChart &t = *m_trend;
    // The chart is cleared before the series are flipped and reloaded.
    t.clear();
    const std::span<const int> order = TrendChart::order();
    // Flips each series from position Nominal - 1 of order() to its end, so one click switches
    // them all the other way.
    for (std::size_t i = std::size_t(TrendChart::Nominal - 1); i < order.size(); ++i)
        t.setActive(order[i], !t.isActive(order[i]));
    t.load(m_dm.TStatMat->columns(TrendChart::loadFields()));
    t.undoZoom();
    // Its result is ignored; it only positions the plan row before the tolerances are read.
    locatePlan();
    t.drawTolerances(planTolerances());
    syncToggles();
    DBChart1->replot();
}

void TFChargen::xBeschriftClick()
{
    // Labels flip between MessungNr and Datum, and the reload redraws the key axis with the new
    // labels.
    m_trend->setLabels(m_trend->labels() == TrendChart::Labels::MessungNr ? TrendChart::Labels::Datum
                                                                          : TrendChart::Labels::MessungNr);
    reloadTrend();
    syncToggles();
}

void TFChargen::ButtonSaveBMPClick()
{
    // The sample's SkalaID is proposed as the file name.
    ChartBitmapExport::save(*DBChart1, m_dm.Table1->asText(QStringLiteral("SkalaID")));
}

void TFChargen::ToolButton12Click()
{
    // The histogram chart is saved the same way, with the same proposed name.
    ChartBitmapExport::save(*DBChart2, m_dm.Table1->asText(QStringLiteral("SkalaID")));
}

void TFChargen::ChargePrintClick()
{
    // Without a list report only the steps below run.
    if (QRListForm)
        QRListForm->run(ReportRun::Preview, this);
    // After the preview the histogram is computed again from the main result, with the number then
    // advanced as usual.
    m_statVar = mainResultNumber();
    NextHistClick();
}

void TFChargen::ToolButton14Click()
{
    // Without a histogram report the click does nothing.
    if (QRHistogram)
        QRHistogram->run(ReportRun::Preview, this);
}

void TFChargen::done(int result)
{
    // Closing lifts any filter on the measurement table, so the lists show the whole sample.
    m_dm.TStatMat->clearFilter();
    // The filter is lifted before the base class closes the dialog with the result.
    QDialog::done(result);
}
