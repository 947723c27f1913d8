// The letters a character filter drops between the characters it keeps. A filter that keeps
// number characters must not glue the parts around a letter together ("1e308" is no 1308,
// "12a5" no 125): a dropped letter is held and goes back into the text when a kept character
// follows, so the text no longer converts unless it is a number (1.5E3) after all. Letters
// before the first and after the last kept character stay dropped: units, prefixes, marks.
#pragma once

#include <QString>

#include <utility>

class InnerLetters
{
public:
    // The filter dropped `c`; `textBegun`: the text already holds a kept character.
    void dropped(char c, bool textBegun)
    {
        if (textBegun && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            m_held.append(QLatin1Char(c));
    }
    // A character is about to be kept: the letters that go in before it.
    QString beforeKept() { return std::exchange(m_held, QString()); }
    void clear() { m_held.clear(); }

private:
    QString m_held;
};
