// The application title, one value for the whole program (GUI thread only).
#include "applicationtitle.h"

#include "globals.h"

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

QString protocolFooter()
{
    return globals::CompanyText + QStringLiteral(" * ") + get();
}

} // namespace applicationtitle
