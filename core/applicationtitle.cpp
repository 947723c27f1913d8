// The application title, one value for the whole program (GUI thread only).
#include "applicationtitle.h"

namespace {
QString &title()
{
    static QString value = QStringLiteral("VandorGraphM");
    return value;
}
} // namespace

namespace applicationtitle {

QString get()
{
    return title();
}

void set(const QString &value)
{
    title() = value;
}

} // namespace applicationtitle
