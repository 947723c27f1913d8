// The names the plan editor's value edits go by, in the current language: the field a refused
// value is told for, and the edits' accessible names (for screen readers and the black-box
// tests, which find controls by role and name).
#pragma once

#include <QString>

class QWidget;

namespace planfieldcaptions {

// The caption of the value edit named `edit` ("EditMaxU": "Max oben"); empty for other names.
QString of(const QString &edit);
// Gives every value edit of `editor` its caption as its accessible name.
void nameEdits(QWidget &editor);

} // namespace planfieldcaptions
