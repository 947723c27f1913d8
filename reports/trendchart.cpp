/*
 * Builds and drives a chart of per-measurement result values on a QCustomPlot. A fixed spec table
 * fixes each series' number, the StatMat field it shows, its colour and its marker. The
 * constructor creates graphs in the order of that table's numbers. load() fills the value series
 * and paint() replays the whole Look. The tolerance lines are drawn into otherwise unused series.
 * Every setter first writes the shared Look and then changes the plot, so a second chart built on
 * the same Look paints the same way.
 */
#include "trendchart.h"

#include "axisformat.h"
#include "globals.h"
#include "plotting.h"
#include "shortdate.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <array>

namespace {

// With points spanning 1..21, the margin is 20 × 0.05 = 1, so the axis shows 0..22.
constexpr double DataMarginShare = 0.05;  // of the data span, around the drawn points
// Used when all points share one value, because a zero-width range cannot be widened by a share.
// For example, a single key 5 is shown as 4..6.
constexpr double SinglePointMargin = 1.0;
constexpr int MarkerSize = 7;

// One row of the series table, which drives graph creation, marker style, mark colour and the
// field list that load() reads.
struct SeriesSpec {
    int number;
    const char *field;  // the value of StatMat it shows; nullptr: a tolerance line or unused
    QColor colour;
    QCPScatterStyle::ScatterShape shape;
    QColor fill;        // the marker's inside; invalid: the line colour
};

// Entries with a field are read by load() in table order: Min, Mittelwert, Max, Ein, Aus, Range.
// This order must match loadFields().
const std::array<SeriesSpec, 13> &specs()
{
    static const std::array<SeriesSpec, 13> table{{
        {TrendChart::MinSeries, "Min", Qt::red, QCPScatterStyle::ssSquare, {}},
        {TrendChart::MeanSeries, "Mittelwert", Qt::green, QCPScatterStyle::ssCircle, {}},
        {TrendChart::MaxSeries, "Max", globals::colorFromBgr(4194368), QCPScatterStyle::ssTriangle, {}},
        {4, nullptr, Qt::gray, QCPScatterStyle::ssNone, {}},
        {5, nullptr, Qt::gray, QCPScatterStyle::ssNone, {}},
        {TrendChart::Nominal, nullptr, Qt::green, QCPScatterStyle::ssNone, {}},
        {TrendChart::MaxLowerLine, nullptr, Qt::yellow, QCPScatterStyle::ssNone, {}},
        {TrendChart::MaxUpperLine, nullptr, Qt::yellow, QCPScatterStyle::ssNone, {}},
        {TrendChart::LowerBLine, nullptr, Qt::red, QCPScatterStyle::ssNone, {}},
        {TrendChart::UpperBLine, nullptr, Qt::red, QCPScatterStyle::ssNone, {}},
        {TrendChart::EinYSeries, "Ein", globals::colorFromBgr(4227327), QCPScatterStyle::ssNone, {}},
        {TrendChart::AusYSeries, "Aus", Qt::cyan, QCPScatterStyle::ssNone, {}},
        {TrendChart::RangeSeries, "Range", Qt::darkGreen, QCPScatterStyle::ssCircle, Qt::white},
    }};
    return table;
}

constexpr std::array<int, 13> Order{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 17};
// The series whose points can carry value marks and markers.
constexpr std::array<int, 3> ResultSeries{TrendChart::MinSeries, TrendChart::MeanSeries, TrendChart::MaxSeries};

// A hidden marker and a series without a shape both yield ssNone. An unset fill falls back to the
// line colour, giving a solid marker.
QCPScatterStyle markerOf(const SeriesSpec &spec, bool shown)
{
    if (!shown || spec.shape == QCPScatterStyle::ssNone)
        return QCPScatterStyle(QCPScatterStyle::ssNone);
    return QCPScatterStyle(spec.shape, spec.colour, spec.fill.isValid() ? spec.fill : spec.colour, MarkerSize);
}

// A number not in the table falls back to the first entry, the Min series.
const SeriesSpec &specOf(int number)
{
    for (const SeriesSpec &spec : specs())
        if (spec.number == number)
            return spec;
    return specs()[0];
}

} // namespace

TrendChart::TrendChart(QCustomPlot &plot, Look &look, int seriesCount)
    : m_plot(plot)
    , m_look(look)
{
    // The count is clamped to 0..13. For example, 5 creates series 1..5, 20 creates all 13, and -1
    // creates none.
    for (int number : order().first(std::size_t(std::clamp(seriesCount, 0, int(Order.size()))))) {
        const SeriesSpec &spec = specOf(number);
        auto *graph = m_plot.addGraph();
        graph->setObjectName(QStringLiteral("Series%1").arg(number));
        graph->setName(graph->objectName());
        graph->setPen(QPen(spec.colour, 1.5));
        graph->setScatterStyle(markerOf(spec, m_look.pointMarkers));
        m_series.insert(number, graph);
        // This hides the graph, or removes its legend entry, unless the Look already lists the
        // number as active.
        setActive(number, m_look.active.contains(number));
    }
    m_plot.legend->setVisible(m_look.legend);
}

std::span<const int> TrendChart::order()
{
    return Order;
}

QCPGraph *TrendChart::series(int number) const
{
    return m_series.value(number);
}

bool TrendChart::isActive(int number) const
{
    return m_look.active.contains(number);
}

void TrendChart::setActive(int number, bool active)
{
    // The Look is updated even for a number that has no graph, so the state survives for a chart
    // with more series.
    if (active)
        m_look.active.insert(number);
    else
        m_look.active.remove(number);
    QCPGraph *graph = series(number);
    if (!graph)
        return;
    graph->setVisible(active);
    if (active)
        graph->addToLegend();
    else
        graph->removeFromLegend();
    // Marks follow their series' visibility, and this covers value marks and tolerance labels
    // alike.
    for (QCPItemText *mark : m_marks.value(number))
        mark->setVisible(active);
}

// Columns 0 and 1 are read by load() as number and date. The field columns follow from 2 in
// spec-table order.
QStringList TrendChart::loadFields()
{
    QStringList fields{QStringLiteral("MessungNr"), QStringLiteral("Datum")};
    for (const SeriesSpec &spec : specs())
        if (spec.field)
            fields.append(QString::fromLatin1(spec.field));
    return fields;
}

void TrendChart::load(const QueryResult &rows)
{
    m_numbers.clear();
    m_dates.clear();
    for (const QVariantList &row : rows.rows) {
        // A missing or non-numeric cell reads as 0.
        m_numbers.append(row.value(0).toDouble());
        m_dates.append(shortdate::text(row.value(1).toDate()));
    }
    int column = 2;
    for (const SeriesSpec &spec : specs()) {
        if (!spec.field)
            continue;
        QList<double> values;
        for (const QVariantList &row : rows.rows)
            values.append(row.value(column).toDouble());
        // A series beyond the constructor's count has no graph, but the column still advances so
        // later fields stay aligned. For example, column 7 always feeds series 17.
        if (QCPGraph *graph = series(spec.number))
            graph->setData(m_numbers, values);
        ++column;
    }
    // The value marks are rebuilt from the new points and the date ticks from the new rows.
    rebuildValueMarks();
    applyLabels();
}

void TrendChart::clear()
{
    // The graphs themselves stay, with their style, legend state and active flag.
    for (QCPGraph *graph : std::as_const(m_series))
        graph->data()->clear();
    for (const QList<QCPItemText *> &marks : std::as_const(m_marks))
        for (QCPItemText *mark : marks)
            m_plot.removeItem(mark);
    m_marks.clear();
}

void TrendChart::undoZoom()
{
    bool any = false;
    QCPRange keys;
    QCPRange values;
    for (QCPGraph *graph : std::as_const(m_series)) {
        bool hasKeys = false;
        bool hasValues = false;
        const QCPRange k = graph->getKeyRange(hasKeys);
        const QCPRange v = graph->getValueRange(hasValues);
        // An invalid range is taken before the visibility check, but it is dropped here together
        // with the hidden graphs.
        if (!graph->visible() || !hasKeys || !hasValues)
            continue;
        // The first usable graph takes its range as is, and later graphs only extend it.
        keys = any ? QCPRange(std::min(keys.lower, k.lower), std::max(keys.upper, k.upper)) : k;
        values = any ? QCPRange(std::min(values.lower, v.lower), std::max(values.upper, v.upper)) : v;
        any = true;
    }
    // With nothing visible or no data, the axes keep their current ranges.
    if (!any)
        return;
    const auto widen = [](const QCPRange &range) {
        const double margin = range.size() > 0.0 ? range.size() * DataMarginShare : SinglePointMargin;
        return QCPRange(range.lower - margin, range.upper + margin);
    };
    m_plot.xAxis->setRange(widen(keys));
    m_plot.yAxis->setRange(widen(values));
}

void TrendChart::drawTolerances(const Tolerances &t)
{
    // Stored so that paint() redraws the lines after refitting.
    m_look.tolerances = t;
    if (t.sollwert != 0.0)
        drawLine(Nominal, t.sollwert, t.sollwertLabel);
    // Equal limits mean the pair is not set, so neither line of the pair is drawn.
    if (t.maxLower.value != t.maxUpper.value) {
        drawLine(MaxLowerLine, t.maxLower.value, t.maxLower.label);
        drawLine(MaxUpperLine, t.maxUpper.value, t.maxUpper.label);
    }
    if (t.lowerB.value != t.upperB.value) {
        drawLine(LowerBLine, t.lowerB.value, t.lowerB.label);
        drawLine(UpperBLine, t.upperB.value, t.upperB.label);
    }
}

void TrendChart::paint(const QueryResult &rows)
{
    // This reapplies every number of the order, including those without a graph, so the legend and
    // marks match the Look.
    for (int number : Order)
        setActive(number, m_look.active.contains(number));
    setPointMarkers(m_look.pointMarkers);
    setValueFormat(m_look.valueFormat);
    setGrid(m_look.grid);
    setLegend(m_look.legend);
    setTexts(m_look.texts);
    // Loading comes before fitting, and the lines come after fitting because they span the fitted
    // bottom axis. The kept ranges come last and override the fit.
    load(rows);
    undoZoom();
    if (m_look.tolerances)
        drawTolerances(*m_look.tolerances);
    if (m_look.ranges) {
        m_plot.xAxis->setRange(m_look.ranges->first);
        m_plot.yAxis->setRange(m_look.ranges->second);
    }
}

// The line runs across the current bottom range only, and its label sits at the left end. The
// series must exist.
void TrendChart::drawLine(int number, double y, const QString &label)
{
    const QCPRange x = m_plot.xAxis->range();
    series(number)->setData({x.lower, x.upper}, {y, y});
    addMark(number, x.lower, y, label, Qt::AlignLeft);
}

// Marks carry the series' object name and a darker shade of its colour, and are visible only while
// the series is active.
void TrendChart::addMark(int number, double x, double y, const QString &text, Qt::Alignment side)
{
    auto *mark = new QCPItemText(&m_plot);
    mark->setObjectName(series(number)->objectName());
    mark->position->setAxes(m_plot.xAxis, m_plot.yAxis);
    mark->position->setCoords(x, y);
    mark->setText(text);
    mark->setColor(specOf(number).colour.darker(150));
    mark->setPositionAlignment(Qt::AlignBottom | side);
    mark->setVisible(isActive(number));
    m_marks[number].append(mark);
}

void TrendChart::rebuildValueMarks()
{
    // Only the marks of series 1..3 are removed, so the tolerance-line labels stay.
    for (int number : ResultSeries)
        for (QCPItemText *mark : m_marks.take(number))
            m_plot.removeItem(mark);
    if (!m_look.valueMarks)
        return;
    const QLocale locale;
    for (int number : ResultSeries) {
        for (auto it = series(number)->data()->constBegin(); it != series(number)->data()->constEnd(); ++it) {
            // Format 0 gives two fixed decimals in the default locale, for example 3.14159 as
            // "3.14" in an English locale.
            const QString text = m_look.valueFormat == axisformat::Unchanged
                                     ? locale.toString(it->value, 'f', 2)
                                     : axisformat::format(it->value, m_look.valueFormat);
            addMark(number, it->key, it->value, text, Qt::AlignHCenter);
        }
    }
}

void TrendChart::setLabels(Labels labels)
{
    m_look.labels = labels;
    applyLabels();
}

void TrendChart::applyLabels()
{
    // The mark at the point's centre sits above the point, because of the bottom alignment set in
    // addMark().
    if (m_look.labels == Labels::MessungNr) {
        // Measurement numbers are whole: ticks at whole numbers only, further apart when
        // there are many.
        auto numbers = QSharedPointer<QCPAxisTickerFixed>::create();
        numbers->setTickStep(1.0);
        numbers->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
        m_plot.xAxis->setTicker(numbers);
        m_plot.xAxis->setTickLabelRotation(0);
        return;
    }
    // One text tick per loaded measurement, at its MessungNr and labelled with its date, rotated
    // upright to fit.
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    for (int i = 0; i < m_numbers.size(); ++i)
        ticker->addTick(m_numbers[i], m_dates.value(i));
    m_plot.xAxis->setTicker(ticker);
    m_plot.xAxis->setTickLabelRotation(90);
}

void TrendChart::setValueMarks(bool on)
{
    m_look.valueMarks = on;
    rebuildValueMarks();
}

void TrendChart::setPointMarkers(bool on)
{
    m_look.pointMarkers = on;
    // Only series 1..3 get markers, because the other series' specs have no shape.
    for (int number : ResultSeries)
        series(number)->setScatterStyle(markerOf(specOf(number), on));
}

void TrendChart::setValueFormat(int index)
{
    m_look.valueFormat = index;
    // Index 0 does not replace the axis ticker, but the value marks still switch to two decimals.
    axisformat::apply(*m_plot.yAxis, index);
    rebuildValueMarks();
}

void TrendChart::setGrid(bool on)
{
    m_look.grid = on;
    m_plot.xAxis->grid()->setVisible(on);
    m_plot.yAxis->grid()->setVisible(on);
}

void TrendChart::setLegend(bool on)
{
    m_look.legend = on;
    m_plot.legend->setVisible(on);
}

void TrendChart::setTexts(const Texts &texts)
{
    m_look.texts = texts;
    // Names for numbers without a graph are ignored. The title is only kept in the Look.
    for (auto it = texts.names.cbegin(); it != texts.names.cend(); ++it)
        if (QCPGraph *graph = series(it.key()))
            graph->setName(it.value());
    m_plot.xAxis->setLabel(texts.keyAxis);
    m_plot.yAxis->setLabel(texts.valueAxis);
}

void TrendChart::keepRanges()
{
    // Kept so that the next paint() shows the zoom instead of the fitted ranges.
    m_look.ranges = std::pair(m_plot.xAxis->range(), m_plot.yAxis->range());
}
