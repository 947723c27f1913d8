// Hint and accessible name set together, so neither is forgotten on a language switch.
#include "controlhint.h"

#include "plaintext.h"

#include <QRegularExpression>
#include <QWidget>

void setHintAndName(QWidget *control, const QString &hint, const QString &name)
{
    control->setToolTip(plaintext::hint(hint));
    if (!name.trimmed().isEmpty()) {
        control->setAccessibleName(name.trimmed());
        return;
    }
    const QStringList lines = hint.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts);
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty()) {
            control->setAccessibleName(line.trimmed());
            return;
        }
    control->setAccessibleName({});
}
