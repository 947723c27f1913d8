// The visibility rules of the editor's edit buttons.
#include "editorbuttons.h"

#include "reserveoptions.h"
#include "table.h"
#include "tdm.h"

namespace {
// Option string position of KorrekturYN in the settings record.
constexpr int KorrekturYNPosition = 12;
}

bool EditorButtons::correctionOffered(bool korrekturYN, int x1KanalCode)
{
    // Both conditions are needed: KorrekturYN on with code 7 offers the correction, while code 3
    // does not.
    return korrekturYN && (x1KanalCode == 2 || x1KanalCode == 7);
}

bool EditorButtons::correctionOffered(const TDM &dm)
{
    // A non-zero digit at the option's place in the set-up's Reserve text means the option is on.
    const bool korrekturYN =
        ReserveOptions::digitAt(dm.TabSetUp->asText(QStringLiteral("Reserve")), KorrekturYNPosition) != 0;
    return correctionOffered(korrekturYN, dm.TabMessArt->asInt(QStringLiteral("X1kanalCode")));
}

EditorButtons EditorButtons::of(const MeasuredValuesEditor::State &state, bool correctionOffered)
{
    // Each edit and its undo are opposites: a horizontal of 0 offers zeroY, any other value offers
    // undoZeroY. When the correction is not offered, both correction buttons are off.
    return {.zeroY = state.horizontal == 0.0,
            .undoZeroY = state.horizontal != 0.0,
            .zeroX = state.vertikal == 0.0,
            .undoZeroX = state.vertikal != 0.0,
            .correct = correctionOffered && state.reserve == 0.0,
            .undoCorrect = correctionOffered && state.reserve != 0.0};
}
