// Numbers the user types, read one way in every editor of the program: with the locale's
// decimal separator or a point, and only when the number fits what it is typed into, so that
// it is stored as typed. A text that is no such number is refused with a message that names
// the field and what it takes, and nothing changes.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What a typed number may be: any number a double holds as typed (0, or a magnitude from the
// smallest normal double to the largest), or a whole number within lowest..highest.
struct NumberRange {
    bool whole = false;
    qint64 lowest = 0;
    qint64 highest = 0;

    static NumberRange anyNumber() { return {}; }
    static NumberRange wholeNumbers(qint64 lowest, qint64 highest) { return {true, lowest, highest}; }
};

// The number in `text` within `range`; nothing when it is empty or no such number.
std::optional<double> typedNumber(const QString &text, const NumberRange &range = NumberRange::anyNumber());
// The message for `text` refused in the field the user knows as `field`: what the field takes.
QString refusedNumberText(const QString &field, const QString &text, const NumberRange &range);
// Tells the user `message`, the refusal of a typed value; not while the program closes, when
// the edits lose the keyboard as their windows go and nothing typed is stored anyway.
void tellRefusal(const QString &message);
// typedNumber, or that message told to the user (nothing then).
std::optional<double> typedNumberOrTell(const QString &field, const QString &text,
                                        const NumberRange &range = NumberRange::anyNumber());
// The whole number in `text` within `lowest`..`highest`, or that message told.
std::optional<int> typedWholeNumberOrTell(const QString &field, const QString &text, int lowest, int highest);
