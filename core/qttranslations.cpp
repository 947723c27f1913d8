// One translator for Qt's own texts, loaded again on each language switch.
#include "qttranslations.h"

#include "globals.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qttranslations {

bool apply(qint32 langNo)
{
    // This holds the translator installed by the previous call; it is removed and deleted first,
    // so repeated switches never stack translators.
    static QTranslator *installed = nullptr;
    // Without an application object nothing can be installed, and the earlier translator stays.
    if (!QCoreApplication::instance())
        return false;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    if (!globals::isGerman(langNo))
        return true;
    auto *translator = new QTranslator;
    // When loading fails, the old translator is already gone, so Qt falls back to English.
    if (!translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace qttranslations
