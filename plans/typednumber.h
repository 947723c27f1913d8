// Numbers typed into the editors' plain edits (offsets, range bounds, step counts and
// widths), read the way typed values of number fields are read: the locale's decimal
// separator or a point. A text that is no number is told to the user before anything
// changes.
#pragma once

#include <QString>

#include <optional>

// The number in `text`; nothing when it is empty or no finite number.
std::optional<double> typedNumber(const QString &text);
// The whole number in `text` within `minimum`..`maximum`; nothing otherwise.
std::optional<int> typedWholeNumber(const QString &text, int minimum, int maximum);
// typedNumber, or the message that `text` is no number (nothing then).
std::optional<double> typedNumberOrTell(const QString &text);
// typedWholeNumber, or the message that `text` is no whole number in the range.
std::optional<int> typedWholeNumberOrTell(const QString &text, int minimum, int maximum);
