// Turns the texts of one instrument reply into the main and second value of a device
// row: cut, trim, strip zeros, convert with the locale's decimal separator, scale. Pure:
// no I/O and no state, so every device code can be checked from a table.
#pragma once

#include "readingrows.h"

#include <QString>
#include <optional>

struct DecodedReply {
    std::optional<double> main;    // set when the row's main value converted
    std::optional<double> second;  // set when the row's second value converted
    bool converted = true;         // every field of the row converted
    QString failedText;            // the cleaned text that did not convert
};

namespace replydecoder {

// Converts the fields of `fields` in order; the first one that does not convert stops,
// leaving the values converted before it set.
DecodedReply decode(const std::vector<FieldRule> &fields, const ReplyTexts &reply);

// The cleaned text of one field, before conversion.
QString fieldText(const FieldRule &field, const ReplyTexts &reply);

// No instrument of a bench reports a value of ten integer digits or more; a number beyond
// this is a garbled reply, not a reading.
inline constexpr double MaxReadingMagnitude = 1e9;

// Text to number with the decimal separator of the default locale; surrounding blanks are
// accepted, group separators, non-finite values and magnitudes beyond MaxReadingMagnitude
// are not.
std::optional<double> convert(const QString &text);

} // namespace replydecoder
