// Marks a driver busy for the lifetime of one of its operations. Operations nested in one
// another count once: the driver turns busy when the first begins and idle when the last
// ends, and is told so each time.
#pragma once

#include <functional>

class BusyScope
{
public:
    // `depth` is the driver's count of running operations; `changed` is called with
    // true / false when it leaves / returns to 0.
    BusyScope(int &depth, std::function<void(bool)> changed)
        : m_depth(depth)
        , m_changed(std::move(changed))
    {
        if (m_depth++ == 0)
            m_changed(true);
    }
    ~BusyScope()
    {
        if (--m_depth == 0)
            m_changed(false);
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    int &m_depth;
    std::function<void(bool)> m_changed;
};
