// The visibility rules of the editor's edit buttons.
#include "editorbuttons.h"

bool EditorButtons::correctionOffered(bool korrekturYN, int x1KanalCode)
{
    return korrekturYN && (x1KanalCode == 2 || x1KanalCode == 7);
}

EditorButtons EditorButtons::of(const MeasuredValuesEditor::State &state, bool correctionOffered)
{
    return {.zeroY = state.horizontal == 0.0,
            .undoZeroY = state.horizontal != 0.0,
            .zeroX = state.vertikal == 0.0,
            .undoZeroX = state.vertikal != 0.0,
            .correct = correctionOffered && state.reserve == 0.0,
            .undoCorrect = correctionOffered && state.reserve != 0.0};
}
