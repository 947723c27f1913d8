// Hints and accessible names of controls in the current language. A screen reader, and the
// black-box tests, tell icon-only controls apart by their accessible names, so every tool
// button and icon-only control gets both, and gets them anew after a language switch.
#pragma once

#include <QString>

class QWidget;

// `control`'s hint and accessible description := `hint` (shown literally, line breaks kept;
// empty = none); its accessible name := `name`, else the caption of a button whose caption
// is a word, else the hint's first line (for icons and symbols such as "|<"). Set the
// caption before calling.
void setHintAndName(QWidget *control, const QString &hint, const QString &name = {});
