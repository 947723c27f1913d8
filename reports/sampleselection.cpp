/*
 * Walks Edits and `texts` side by side. Each non-blank text becomes an atLeast or atMost term on
 * its edit's field, holding the typed text or, for date edits, the parsed date.
 */
#include "sampleselection.h"

#include "shortdate.h"

namespace sampleselection {

const std::array<RangeEdit, EditCount> Edits{{
    {"Edit1", "Datum", Predicate::Op::AtLeast, true},
    {"Edit2", "Datum", Predicate::Op::AtMost, true},
    {"Edit3", "SkalaID", Predicate::Op::AtLeast, false},
    {"Edit4", "SkalaID", Predicate::Op::AtMost, false},
    {"Edit5", "ChargenNr", Predicate::Op::AtLeast, false},
    {"Edit6", "ChargenNr", Predicate::Op::AtMost, false},
}};

Result build(const Texts &texts, const QLocale &locale)
{
    Result result;
    for (int i = 0; i < EditCount; ++i) {
        const RangeEdit &edit = Edits[std::size_t(i)];
        const QString &text = texts[std::size_t(i)];
        if (text.trimmed().isEmpty())
            continue;
        QVariant value = text;
        if (edit.date) {
            const std::optional<QDate> date = shortdate::parse(text, locale);
            // The first text that is no date ends the build: terms added before it are dropped and
            // its index is returned, so a bad date in Edit2 gives badDate 1.
            if (!date)
                return {.filter = {}, .badDate = i};
            value = *date;
        }
        const QString field = QString::fromLatin1(edit.field);
        if (edit.op == Predicate::Op::AtLeast)
            result.filter.atLeast(field, value);
        else
            result.filter.atMost(field, value);
    }
    return result;
}

} // namespace sampleselection
