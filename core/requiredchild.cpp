// Text of a failed control lookup.
#include "requiredchild.h"

#include <stdexcept>

// The message is passed as a std::string, converted from the QString, so a catcher reads it
// through what().
void requiredchild::missing(const QObject &parent, const QString &name, const char *typeName)
{
    throw std::logic_error(QStringLiteral("%1 (%2) has no %3 named \"%4\"")
                               .arg(parent.objectName(), QLatin1String(parent.metaObject()->className()),
                                    QLatin1String(typeName), name)
                               .toStdString());
}
