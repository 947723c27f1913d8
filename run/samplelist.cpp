/*
 * Builds SQL pieces for searching the sample table: an escaped LIKE prefix and an ORDER BY that
 * follows the table's active index. It also maps column titles to sort index names. findPrefix
 * runs one query on the global data module's database and returns the first matching MainID in
 * that order.
 */
#include "samplelist.h"

#include "database.h"
#include "schema.h"
#include "table.h"
#include "tdm.h"

#include <QStringList>

#include <array>

namespace samplelist {

namespace {

constexpr QChar Escape = u'\\';

// `text` for LIKE: its own wildcards and the escape character taken literally.
QString likeLiteral(const QString &text)
{
    QString escaped;
    for (QChar c : text) {
        // Each wildcard and each backslash gets a backslash in front of it, so "a_b%" becomes
        // "a\_b\%".
        if (c == u'%' || c == u'_' || c == Escape)
            escaped.append(Escape);
        escaped.append(c);
    }
    return escaped;
}

// ORDER BY of the table's active index (identifiers from the schema only).
QString orderBy(const Table &samples)
{
    QStringList parts;
    for (const IndexDef &index : samples.definition().indexes) {
        if (index.name != samples.order())
            continue;
        for (const QString &f : index.fields)
            parts.append(schema::quoted(f) + (index.descending ? QStringLiteral(" DESC") : QString()));
    }
    // rowid ends the order, so ties in the index fields, or an active index that is not found,
    // still give one fixed first row.
    parts.append(QStringLiteral("rowid"));
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString sortIndexFor(const QString &field)
{
    static const std::array<std::pair<const char *, const char *>, 3> indexes{
        {{"Datum", "Datup"}, {"LookupPruefer", "IPruefer"}, {"ChargenNr", "IChargen"}}};
    for (const auto &[name, index] : indexes) {
        if (field == QLatin1String(name))
            return QString::fromLatin1(index);
    }
    return QStringLiteral("ISkalaID");
}

std::optional<qint64> findPrefix(const Table &samples, const QString &prefix)
{
    // The single backslash in the raw string is the escape character declared to LIKE, the same
    // one that likeLiteral inserts.
    const QString sql = QStringLiteral(R"(SELECT "MainID" FROM "skalen" WHERE "SkalaID" LIKE ? ESCAPE '\' )"
                                       R"(ORDER BY %1 LIMIT 1)")
                            .arg(orderBy(samples));
    // The prefix is bound as a parameter, and the appended % is the only wildcard. A null value,
    // meaning no row, gives nullopt.
    const QVariant key = DM->a5.queryValue(sql, {likeLiteral(prefix) + u'%'});
    if (key.isNull())
        return std::nullopt;
    return key.toLongLong();
}

} // namespace samplelist
