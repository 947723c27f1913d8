// Dictionary and lookup-list language: reads through the working database's bound queries.
#include "fdict.h"

#include "database.h"
#include "globals.h"
#include "messages.h"
#include "qttranslations.h"
#include "schema.h"
#include "transaction.h"
#include "userformssettings.h"

#include <vector>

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

// Delivered list rows whose text is one of the program's own names (verdicts, devices, motor
// controllers). A row that still holds one of them, in either language, gets it in the
// current language; a text the user has typed stays as it is.
struct NamedList {
    const char *table;
    const char *textColumn;
    std::vector<Msg> names;  // "%1" in a name stands for the row's Code
};

const std::vector<NamedList> NamedLists = {
    {.table = "UrteilTxt", .textColumn = "Text", .names = {Msg::VerdictPassed, Msg::VerdictFailed}},
    {.table = "GERLIST",
     .textColumn = "Geraettext",
     .names = {Msg::NoDeviceName, Msg::LineDeviceName, Msg::InstrumentName, Msg::TwoValueInstrumentName,
               Msg::RotaryDriveName, Msg::AmplifierName, Msg::IbriTwoChannelsName, Msg::AfgTwoValuesName,
               Msg::MavTwoValuesName, Msg::MicrotestTwoValuesName, Msg::HeidenhainChannelBName}},
    {.table = "MOTLIST",
     .textColumn = "Geraettext",
     .names = {Msg::NoMotorName, Msg::AsciiControllerName, Msg::InputsControllerName, Msg::BinaryControllerName,
               Msg::BergerLahrControllerName, Msg::FmControllerName, Msg::HashControllerName,
               Msg::FastControllerName, Msg::PlainControllerName}},
};

// `name` in language `langNo` for the row with `code`.
QString nameFor(Msg name, qint32 langNo, qint64 code)
{
    const QString text = msgText(name, langNo);
    return text.contains(QLatin1String("%1")) ? text.arg(code) : text;
}

// The row's text in the current language when it is one of `list`'s names; else empty.
QString renamed(const NamedList &list, qint64 code, const QString &stored)
{
    for (Msg name : list.names) {
        if (stored == nameFor(name, globals::LangGerman, code) || stored == nameFor(name, globals::LangEnglish, code))
            return nameFor(name, globals::LangNo, code);
    }
    return {};
}

// Renames the rows of `list` that hold one of its names; false on a database error.
bool renameDeliveredRows(Database &db, const NamedList &list)
{
    const QString table = schema::quoted(QLatin1String(list.table));
    const QString text = schema::quoted(QLatin1String(list.textColumn));
    const QueryResult rows = db.query(QStringLiteral("SELECT \"Code\", %1 FROM %2").arg(text, table));
    if (!rows.ok)
        return false;
    for (const QVariantList &row : rows.rows) {
        const qint64 code = row.value(0).toLongLong();
        const QString stored = row.value(1).toString();
        const QString name = renamed(list, code, stored);
        if (!name.isEmpty() && name != stored
            && !db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE \"Code\" = ?").arg(table, text), {name, code}))
            return false;
    }
    return true;
}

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
    globals::uiTexts.write().DictText.fill(QStringLiteral(" "));

    if (m_db && m_db->isOpen()) {
        const QueryResult rows = m_db->query(
            QStringLiteral("SELECT \"D\", \"E\" FROM \"dictionary\" ORDER BY \"code\" LIMIT ?"),
            {globals::DictTextSlots});
        const bool german = languageColumn(letter) == QLatin1String("d");
        for (std::size_t r = 0; r < rows.rows.size(); ++r) {
            const QString de = rows.rows[r].value(0).toString();
            const QString en = rows.rows[r].value(1).toString();
            if (!de.isEmpty() && !en.isEmpty())
                globals::uiTexts.write().DictText[r] = german ? de : en;
        }
    }

    userforms::writeLanguage();
    qttranslations::apply(globals::LangNo);
    ChangeTablesLanguage();
}

void TFDict::chooseLanguage(Language language)
{
    globals::LangLetter = language == Language::German ? QStringLiteral("d") : QStringLiteral("e");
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
    for (const NamedList &list : NamedLists)
        if (!renameDeliveredRows(*m_db, list))
            return false;
    if (!transaction.commit())
        return false;
    emit tablesLanguageChanged();
    return true;
}
