// The application title (the program's name in task lists and the caption of its
// dialogs). Kept apart from Qt's display name, which Qt would append to every caption.
#pragma once

#include <QString>

namespace applicationtitle {

// The current title; "VandorGraphM" until the main window rebuilds it.
QString get();
void set(const QString &title);
// The footer every printed protocol and the plan card carry: the company text, " * " and
// the title.
QString protocolFooter();

} // namespace applicationtitle
