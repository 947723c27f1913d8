// The named slots read from the UI text table.
#include "textslots.h"

#include "globals.h"

QString uiText(TextSlot slot)
{
    static_assert(globals::DictTextSlots == 1000);
    const std::size_t index = slotIndex(slot);
    Q_ASSERT(index < globals::DictText.size());
    return globals::DictText[index];
}
