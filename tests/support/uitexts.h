// Test helpers for the UI text table: a test gives a named slot a text of its own, or fills
// every slot with "text <n>" so that a message can be traced back to its slot.
#pragma once

#include "globals.h"
#include "settableglobals.h"
#include "textslots.h"

#include <QString>

// Puts `text` into the UI text table at `slot`.
inline void setUiText(TextSlot slot, const QString &text)
{
    settable::DictText[slotIndex(slot)] = text;
}

// The text a slot holds after fillNumberedUiTexts().
inline QString numberedUiText(TextSlot slot)
{
    return QStringLiteral("text %1").arg(int(slot));
}

// Every slot n := "text n".
inline void fillNumberedUiTexts()
{
    for (int slot = 0; slot < globals::DictTextSlots; ++slot)
        settable::DictText[std::size_t(slot)] = QStringLiteral("text %1").arg(slot);
}
