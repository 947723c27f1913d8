// The letters and control bytes a character filter drops between the characters it keeps.
// A filter that keeps number characters must not glue the parts around them together
// ("1e308" is no 1308, "12a5" no 125, "4<NUL>99.99" no 499.99): a dropped letter or control
// byte is held and goes back into the text when a kept character follows, so the text no
// longer converts unless it is a number (1.5E3) after all. What stands before the first and
// after the last kept character stays dropped: units, prefixes, marks, framing and line ends.
#pragma once

#include <QString>

#include <utility>

class InnerLetters
{
public:
    // The filter dropped `c`; `textBegun`: the text already holds a kept character.
    void dropped(char c, bool textBegun)
    {
        if (textBegun && (isLetter(c) || isControl(c)))
            m_held.append(QLatin1Char(c));
    }
    // A character is about to be kept: the letters that go in before it.
    QString beforeKept() { return std::exchange(m_held, QString()); }
    void clear() { m_held.clear(); }

private:
    static bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    static bool isControl(char c)
    {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    }

    QString m_held;
};
