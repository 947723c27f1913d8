// Hints are wrapped as escaped rich text, since Qt guesses the format of a plain tool tip.
#include "plaintext.h"

namespace plaintext {

QString caption(const QString &text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString hint(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}

} // namespace plaintext
