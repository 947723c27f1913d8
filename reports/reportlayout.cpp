#include "reportlayout.h"

#include <optional>

namespace {

// A band together with the child bands that follow it; only enabled bands count.
struct BandGroup {
    std::vector<const Band *> bands;

    double heightMm() const
    {
        double sum = 0.0;
        for (const Band *band : bands)
            sum += band->heightMm;
        return sum;
    }
};

// The first group of `kind`: that band and the Child bands right after it.
std::optional<BandGroup> groupOf(const Report &report, BandKind kind)
{
    for (std::size_t i = 0; i < report.bands.size(); ++i) {
        if (report.bands[i].kind != kind)
            continue;
        BandGroup group;
        for (std::size_t j = i; j < report.bands.size(); ++j) {
            const Band &band = report.bands[j];
            if (j > i && band.kind != BandKind::Child)
                break;
            if (band.enabled)
                group.bands.push_back(&band);
        }
        if (group.bands.empty() || group.bands.front() != &report.bands[i])
            return std::nullopt;
        return group;
    }
    return std::nullopt;
}

class Paginator
{
public:
    explicit Paginator(const Report &report)
        : m_report(report)
        , m_pageHeader(groupOf(report, BandKind::PageHeader))
        , m_columnHeader(groupOf(report, BandKind::ColumnHeader))
        , m_footer(groupOf(report, BandKind::PageFooter))
    {
        m_footerTop = PageHeightMm - report.marginsMm.bottom() - (m_footer ? m_footer->heightMm() : 0.0);
    }

    std::vector<ReportPage> run()
    {
        startPage();
        place(groupOf(m_report, BandKind::Title));
        place(m_columnHeader);
        if (const std::optional<BandGroup> detail = groupOf(m_report, BandKind::Detail)) {
            for (int row = 0; row < int(m_report.rows.size()); ++row) {
                makeRoomFor(detail->heightMm());
                place(detail, row);
            }
        }
        if (const std::optional<BandGroup> summary = groupOf(m_report, BandKind::Summary)) {
            makeRoomFor(summary->heightMm());
            place(summary);
        }
        finishPage();
        return std::move(m_pages);
    }

private:
    void startPage()
    {
        m_pages.push_back(ReportPage{int(m_pages.size()) + 1, {}});
        m_y = m_report.marginsMm.top();
        m_bodyStart = m_y;
        place(m_pageHeader);
        m_bodyStart = m_y;
    }

    void finishPage()
    {
        if (!m_footer)
            return;
        double y = m_footerTop;
        for (const Band *band : m_footer->bands) {
            m_pages.back().bands.push_back({band, y, -1});
            y += band->heightMm;
        }
    }

    // Starts a new page when `heightMm` no longer fits above the footer; a band taller than
    // an empty page prints where the page begins rather than pushing pages forever.
    void makeRoomFor(double heightMm)
    {
        const bool pageHasBody = m_y > m_bodyStart + (m_columnHeader ? m_columnHeader->heightMm() : 0.0);
        if (m_y + heightMm <= m_footerTop || !pageHasBody)
            return;
        finishPage();
        startPage();
        place(m_columnHeader);
    }

    // Places the group's bands one below the other; a detail group prints row `row`.
    void place(const std::optional<BandGroup> &group, int row = -1)
    {
        if (!group)
            return;
        for (const Band *band : group->bands) {
            m_pages.back().bands.push_back({band, m_y, row});
            m_y += band->heightMm;
        }
    }

    const Report &m_report;
    std::optional<BandGroup> m_pageHeader;
    std::optional<BandGroup> m_columnHeader;
    std::optional<BandGroup> m_footer;
    double m_footerTop = 0.0;
    double m_y = 0.0;
    double m_bodyStart = 0.0;  // below the page header
    std::vector<ReportPage> m_pages;
};

} // namespace

namespace reportlayout {

std::vector<ReportPage> pages(const Report &report)
{
    if (report.dataSetEmpty() && !report.printWhenEmpty)
        return {};
    return Paginator(report).run();
}

} // namespace reportlayout
