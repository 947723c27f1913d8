// The overload limit a value loop and a run stop at: armed at its default before each
// connection test or run; the first reading at or beyond it is reported once and raises
// the limit far enough that the same run does not report it again.
#pragma once

class OverloadCheck
{
public:
    static constexpr double DefaultLimit = 99999.0;
    // Factor the limit grows by after a reported overload.
    static constexpr double RaiseFactor = 2000.0;

    // GetKraftMAx: the limit goes back to its default.
    void GetKraftMAx() { m_limit = DefaultLimit; }
    // TestOverLoad: true when |value| reaches the limit; then shows the UI text OverloadMessage through the
    // message seam and raises the limit. hit() tells whether the last test was an overload.
    bool TestOverLoad(double value);
    // The same test with the message left to the caller (the run shows it in its panel).
    bool reached(double value);

    double limit() const { return m_limit; }
    bool hit() const { return m_hit; }

private:
    double m_limit = DefaultLimit;
    bool m_hit = false;
};
