// The overload test shared by the device set-up window's value loop and the run.
#include "overloadcheck.h"

#include "globals.h"
#include "textslots.h"
#include "userdialogs.h"

#include <cmath>

bool OverloadCheck::TestOverLoad(double value)
{
    if (reached(value))
        showMessage(uiText(TextSlot::OverloadMessage));
    return m_hit;
}

bool OverloadCheck::reached(double value)
{
    m_hit = std::abs(value) >= m_limit;
    if (m_hit)
        m_limit *= RaiseFactor;
    return m_hit;
}
