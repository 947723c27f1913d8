/*
 * Formats numbers in one of four fixed-decimal patterns, always with group separators. The same
 * formatting feeds both the value marks and a custom axis ticker, so tick labels and marks agree.
 * It also toggles both axis grids.
 */
#include "axisformat.h"

#include "plotting.h"

#include <array>

namespace {

struct Format {
    const char *pattern;
    int decimals;
    bool trimZeros;
};

constexpr std::array<Format, axisformat::Count> Formats{{
    {"#,##0.0", 1, false},
    {"#,##0.00", 2, false},
    {"#,##0.000", 3, false},
    {"#,##0.###", 3, true},
}};

const Format *formatAt(int index)
{
    // Indexes 1..4 map to entries 0..3. Any other index, such as 0 or 5, gives nullptr.
    return index >= 1 && index <= axisformat::Count ? &Formats[std::size_t(index - 1)] : nullptr;
}

// Tick labels in one of the formats; the ticks themselves stay QCustomPlot's.
class PatternTicker : public QCPAxisTicker
{
public:
    explicit PatternTicker(int index) : m_index(index) {}

protected:
    QString getTickLabel(double tick, const QLocale &locale, QChar, int) override
    {
        return axisformat::format(tick, m_index, locale);
    }

private:
    int m_index;
};

} // namespace

namespace axisformat {

QString pattern(int index)
{
    const Format *f = formatAt(index);
    return f ? QString::fromLatin1(f->pattern) : QString();
}

QString format(double value, int index, const QLocale &locale)
{
    QLocale grouped = locale;
    // Group separators are forced on even when the given locale omits them.
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const Format *f = formatAt(index);
    if (!f)
        return grouped.toString(value);
    QString text = grouped.toString(value, 'f', f->decimals);
    // With format 4, 2.5 becomes "2.500" and is trimmed to "2.5", while 3 becomes "3.000", then
    // "3.", then "3".
    if (f->trimZeros) {
        const QString point = grouped.decimalPoint();
        if (text.contains(point)) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(point))
                text.chop(point.size());
        }
    }
    return text;
}

void apply(QCPAxis &axis, int index)
{
    // An out-of-range index leaves the axis's current ticker in place.
    if (formatAt(index))
        axis.setTicker(QSharedPointer<QCPAxisTicker>(new PatternTicker(index)));
}

void toggleGrid(QCustomPlot &chart)
{
    // Both grids follow the bottom axis's state, so mixed states become aligned.
    const bool on = !chart.xAxis->grid()->visible();
    chart.xAxis->grid()->setVisible(on);
    chart.yAxis->grid()->setVisible(on);
    chart.replot();
}

} // namespace axisformat
