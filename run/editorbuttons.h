// Which of the editor's edit buttons are offered: each edit and its undo exclude each
// other, judged from the measurement record, so the undo is offered also after the window
// was closed or another measurement visited.
#pragma once

#include "measuredvalueseditor.h"

class TDM;

struct EditorButtons {
    bool zeroY = false;          // ToolButton1
    bool undoZeroY = false;      // ToolButton2
    bool zeroX = false;          // ToolButton4
    bool undoZeroX = false;      // ToolButton3
    bool correct = false;        // ToolButton7
    bool undoCorrect = false;    // ToolButton5

    // The correction is offered when the option KorrekturYN is on and X comes from
    // source 2 or 7 (travel measured by the instrument or read from the motor).
    static bool correctionOffered(bool korrekturYN, int x1KanalCode);
    // The same from the settings record and the current plan of `dm`.
    static bool correctionOffered(const TDM &dm);
    static EditorButtons of(const MeasuredValuesEditor::State &state, bool correctionOffered);

    friend bool operator==(const EditorButtons &, const EditorButtons &) = default;
};
