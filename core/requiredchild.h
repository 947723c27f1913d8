// The controls a window looks up by name, once, where it is built. A control that is not
// there (renamed, dropped, or of another type) is a programming error: the lookup fails at
// once with a std::logic_error naming the window and the control, so the program's start
// (and every test that builds the window) stops there instead of at a null pointer later.
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <cstddef>

namespace requiredchild {
// Throws std::logic_error: "<window objectName> (<window class>) has no <type> named <name>".
[[noreturn]] void missing(const QObject &parent, const QString &name, const char *typeName);
} // namespace requiredchild

// The descendant of `parent` named `name` of type T; throws as above when there is none.
template <typename T>
T &requiredChild(const QObject &parent, const QString &name)
{
    if (auto *child = parent.findChild<T *>(name))
        return *child;
    requiredchild::missing(parent, name, T::staticMetaObject.className());
}

// The descendants of `parent` named `names`, in that order; throws as above at the first missing.
template <typename T, std::size_t N>
std::array<T *, N> requiredChildren(const QObject &parent, const char *const (&names)[N])
{
    std::array<T *, N> found{};
    for (std::size_t i = 0; i < N; ++i)
        found[i] = &requiredChild<T>(parent, QLatin1String(names[i]));
    return found;
}
