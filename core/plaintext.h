// Database texts (UI texts, field labels, names) shown in menus and hints exactly as
// written: never taken as rich text or as a shortcut marker.
#pragma once

#include <QString>

namespace plaintext {

// A menu or button caption: "&" stays visible.
QString caption(const QString &text);
// A hint (tool tip): shown literally, line breaks kept; empty stays empty (no hint).
QString hint(const QString &text);

} // namespace plaintext
