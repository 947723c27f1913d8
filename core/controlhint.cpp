// Hint and accessible name set together, so neither is forgotten on a language switch.
#include "controlhint.h"

#include "plaintext.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QWidget>

namespace {

// A caption that names the control by itself: it holds a word, not only symbols ("|<", "?").
bool isWord(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("\\p{L}{2}"));
    return word.match(text).hasMatch();
}

QString firstLine(const QString &text)
{
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts))
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    return {};
}

} // namespace

void setHintAndName(QWidget *control, const QString &hint, const QString &name)
{
    control->setToolTip(plaintext::hint(hint));
    control->setAccessibleDescription(hint.trimmed());
    QString accessible = name.trimmed();
    if (accessible.isEmpty()) {
        const auto *button = qobject_cast<const QAbstractButton *>(control);
        const QString caption = button ? button->text().remove(QLatin1Char('&')).trimmed() : QString();
        accessible = isWord(caption) ? caption : firstLine(hint);
    }
    control->setAccessibleName(accessible);
}
