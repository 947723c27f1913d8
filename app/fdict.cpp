// Dictionary and lookup-list language: reads through the working database's bound queries.
#include "fdict.h"

#include "database.h"
#include "globals.h"
#include "schema.h"
#include "transaction.h"
#include "userformssettings.h"

namespace {

// A lookup list with one column per language and the column it shows.
struct LanguageList {
    const char *table;
    const char *shownColumn;
    bool onlyNonEmpty;
};

constexpr LanguageList LanguageLists[] = {
    {.table = "KanalX", .shownColumn = "Kanal", .onlyNonEmpty = false},
    {.table = "Ablauf", .shownColumn = "Ablaufmodus", .onlyNonEmpty = false},
    {.table = "KanalY", .shownColumn = "Kanal", .onlyNonEmpty = false},
    {.table = "TypeX", .shownColumn = "TypeXTxt", .onlyNonEmpty = false},
    {.table = "TypeY", .shownColumn = "TypeYTxt", .onlyNonEmpty = true},
    {.table = "ScaleX", .shownColumn = "ScaleXTxt", .onlyNonEmpty = false},
};

// The language column for a letter; column names match without regard to case.
QString languageColumn(const QString &letter)
{
    return letter == QLatin1String("d") ? QStringLiteral("d") : QStringLiteral("e");
}

} // namespace

TFDict::TFDict(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("FDict"));
}

void TFDict::ReadText(const QString &letter)
{
    if (letter == QLatin1String("d"))
        globals::LangNo = globals::LangGerman;
    else if (letter == QLatin1String("e"))
        globals::LangNo = globals::LangEnglish;
    globals::DictText.fill(QStringLiteral(" "));

    if (m_db && m_db->isOpen()) {
        const QueryResult rows = m_db->query(
            QStringLiteral("SELECT \"D\", \"E\" FROM \"dictionary\" ORDER BY \"code\" LIMIT ?"),
            {globals::DictTextSlots});
        const bool german = languageColumn(letter) == QLatin1String("d");
        for (std::size_t r = 0; r < rows.rows.size(); ++r) {
            const QString de = rows.rows[r].value(0).toString();
            const QString en = rows.rows[r].value(1).toString();
            if (!de.isEmpty() && !en.isEmpty())
                globals::DictText[r] = german ? de : en;
        }
    }

    userforms::writeLanguage();
    ChangeTablesLanguage();
}

void TFDict::Deutsch1Click()
{
    globals::LangLetter = QStringLiteral("d");
    ReadText(globals::LangLetter);
}

void TFDict::English1Click()
{
    globals::LangLetter = QStringLiteral("e");
    ReadText(globals::LangLetter);
}

bool TFDict::ChangeTablesLanguage()
{
    if (!m_db || !m_db->isOpen())
        return false;
    const QString column = schema::quoted(languageColumn(globals::LangLetter));
    Transaction transaction = m_db->transaction();
    if (!transaction.isActive())
        return false;
    for (const LanguageList &list : LanguageLists) {
        QString sql = QStringLiteral("UPDATE %1 SET %2 = %3")
                          .arg(schema::quoted(QLatin1String(list.table)), schema::quoted(QLatin1String(list.shownColumn)), column);
        if (list.onlyNonEmpty)
            sql += QStringLiteral(" WHERE %1 IS NOT NULL AND %1 <> ''").arg(column);
        if (!m_db->execute(sql))
            return false;
    }
    if (!transaction.commit())
        return false;
    emit tablesLanguageChanged();
    return true;
}
