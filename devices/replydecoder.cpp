// Field extraction and number conversion of instrument replies.
#include "replydecoder.h"

#include "texthelpers.h"

#include <QLocale>
#include <cmath>

namespace {

// Characters `from`..`to` (1-based, negative counted from the end, clamped to the text).
QString slice(const QString &text, int from, int to)
{
    // A `from` of 0 returns the whole text whatever `to` is.
    if (from == 0)
        return text;
    const qsizetype length = text.size();
    // A negative index counts back from the end: on "12345", from 2 and to -2 give first 2 and
    // last 5 + 1 - 2 = 4, so "234".
    qsizetype first = from > 0 ? from : length + 1 + from;
    const qsizetype last = to > 0 ? std::min<qsizetype>(to, length) : length + 1 + to;
    // A start before the text, such as from -8 on a 5-character text (giving -2), is moved to 1; a
    // start past the text makes last < first below.
    first = std::max<qsizetype>(first, 1);
    if (last < first)
        return {};
    return text.mid(first - 1, last - first + 1);
}

// Splits at the first '#'; without one the whole text is the part before it.
QString hashPart(const QString &text, FieldRule::Part part)
{
    const qsizetype hash = text.indexOf(u'#');
    switch (part) {
    case FieldRule::Part::Whole:
        return text;
    case FieldRule::Part::BeforeHash:
        return hash < 0 ? text : text.left(hash);
    case FieldRule::Part::AfterHash:
        // Without a '#' the part after it is empty, so its conversion fails.
        return hash < 0 ? QString() : text.mid(hash + 1);
    }
    return text;
}

QString trimBlanks(const QString &text)
{
    const BlankBounds bounds = BlanksTrimmed(text);
    return text.mid(bounds.first, bounds.last - bounds.first);
}

} // namespace

namespace replydecoder {

QString fieldText(const FieldRule &field, const ReplyTexts &reply)
{
    const QString &source = field.source == FieldRule::Source::Text ? reply.text : reply.second;
    // The '#' split comes first, so from and to count inside the chosen part; blanks are trimmed
    // before zeros are stripped, so a leading blank cannot hide them.
    QString text = slice(hashPart(source, field.part), field.from, field.to);
    if (field.trim)
        text = trimBlanks(text);
    if (field.strip == FieldRule::Strip::SZ)
        StripZerosAfterSign(text);
    else if (field.strip == FieldRule::Strip::SL)
        StripLeadingZeros(text);
    return text;
}

std::optional<double> convert(const QString &text)
{
    // The default locale decides the decimal separator: "1,5" converts under a locale with a
    // decimal comma, while "1.234,5" there is rejected because of its group separator.
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    // The negated comparison also rejects NaN and infinity; 2e9 fails the bound as well.
    if (!ok || !(std::fabs(value) <= MaxReadingMagnitude))
        return std::nullopt;
    return value;
}

DecodedReply decode(const std::vector<FieldRule> &fields, const ReplyTexts &reply)
{
    DecodedReply decoded;
    for (const FieldRule &field : fields) {
        const QString text = fieldText(field, reply);
        const std::optional<double> number = convert(text);
        if (!number) {
            // Values set by earlier fields stay in `decoded`; later fields are not looked at.
            decoded.converted = false;
            decoded.failedText = text;
            return decoded;
        }
        // Scaling runs factor first, then divisor: "1234" with divisor 1000 gives 1.234.
        double value = *number * field.factor / field.divisor;
        // negateAt counts in the whole source text, before the '#' split, slicing and stripping,
        // so it can test a sign that the cleaned text no longer holds.
        const QString &raw = field.source == FieldRule::Source::Text ? reply.text : reply.second;
        if (field.negateAt > 0 && raw.size() >= field.negateAt
            && raw.at(field.negateAt - 1) == QLatin1Char(field.negateChar))
            value = -value;
        // A Check field is converted and scaled but stored nowhere.
        if (field.target == FieldRule::Target::Main)
            decoded.main = value;
        else if (field.target == FieldRule::Target::Second)
            decoded.second = value;
    }
    return decoded;
}

} // namespace replydecoder
