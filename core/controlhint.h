// Hints and accessible names of controls in the current language. A screen reader, and the
// black-box tests, tell icon-only controls apart by their accessible names, so every tool
// button and icon-only control gets both, and gets them anew after a language switch.
#pragma once

#include <QString>

class QWidget;

// `control`'s hint := `hint` (shown literally, line breaks kept; empty = no hint); its
// accessible name := `name`, or the hint's first line when `name` is empty.
void setHintAndName(QWidget *control, const QString &hint, const QString &name = {});
