// The dictionary object: fills the UI text table DictText from table `dictionary` in the
// current language and copies the language column into the shown column of the lookup
// lists that carry one column per language. Its editing surface is never shown.
#pragma once

#include "programwide.h"

#include <QObject>
#include <QString>

class Database;

class TFDict : public QObject
{
    Q_OBJECT
public:
    explicit TFDict(QObject *parent = nullptr);

    // The working database the texts come from (not owned; nullptr while none is open).
    void setDatabase(Database *db) { m_db = db; }
    Database *database() const { return m_db; }

    // Loads DictText in the language of `letter` ("d" German, "e" English): every slot a
    // blank, then slot r-1 from the r-th record by `code` when its D and E are both set.
    // Writes Language and LastLanguage, makes Qt's own dialogs speak the language, then
    // runs ChangeTablesLanguage.
    void ReadText(const QString &letter);
    enum class Language { German, English };
    // LangLetter := "d" / "e", then ReadText with it (the settings menu's language items).
    void chooseLanguage(Language language);
    // Copies the column LangLetter into the shown column of KanalX, Ablauf, KanalY, TypeX,
    // TypeY (only non-empty values) and ScaleX, and gives the delivered verdict, device and
    // motor names of UrteilTxt, GERLIST and MOTLIST the current language (texts the user
    // changed stay), in one transaction; emits tablesLanguageChanged on success. False
    // (nothing changed) without a database or on error.
    bool ChangeTablesLanguage();

signals:
    // The lookup lists hold the new language: their tables and MessArt must be re-read.
    void tablesLanguageChanged();

private:
    Database *m_db = nullptr;
};

inline ProgramWide<TFDict> FDict;
