// The application title (the program's name in task lists and the caption of its
// dialogs). Kept apart from Qt's display name, which Qt would append to every caption.
#pragma once

#include <QString>

namespace applicationtitle {

// The current title; "VandorGraphM" until the main window rebuilds it.
QString get();
void set(const QString &title);

} // namespace applicationtitle
