// Qt's own texts - the buttons of message boxes, the file dialogs - in the program's
// language, from the translations Debian ships with Qt (qt6-translations-l10n).
#pragma once

#include <QtGlobal>

namespace qttranslations {

// Makes Qt speak language `langNo` (1 German, any other value English) from now on: the
// German translation is installed, or the one installed before is removed for English.
// False when German is asked and its file is missing; Qt then stays English and the
// program runs on.
bool apply(qint32 langNo);

} // namespace qttranslations
