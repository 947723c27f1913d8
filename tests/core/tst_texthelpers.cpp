// The pure text helpers as case tables: file names, zero stripping, hexadecimal
// conversion, byte split, brackets and padding.
#include "texthelpers.h"

#include <QTest>

// Each helper is checked against a table of inputs and expected results.
class TestTextHelpers : public QObject
{
    Q_OBJECT
private slots:
    void makeValidFileName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("slash blank full stop") << "A/B 1.5" << "A_B_1_5";
        // Eleven characters each become one underscore: slash, backslash, percent, full stop,
        // asterisk, question mark, quote, colon, hash, exclamation mark and blank.
        QTest::newRow("every unsafe character") << "/\\%.*?\":#! " << "___________";
        // Letters outside ASCII and the dash pass through unchanged.
        QTest::newRow("umlauts and dash kept") << "Prüfung-Ä1" << "Prüfung-Ä1";
        QTest::newRow("empty") << "" << "";
    }
    void makeValidFileName()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(MakeValidFileName(text), expected);
    }

    void stripZerosAfterSign_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Positions in the row names count from 1. The first character is minus or zero and the
        // second is zero. The result is the first character followed by up to 12 characters from
        // the first non-zero digit on. Example: "-001234567890123456" has its digit at 4, giving
        // "-" plus "123456789012".
        QTest::newRow("minus, digit at 5") << "-00045.5" << "-45.5";
        QTest::newRow("zero, digit at 4") << "0004567" << "04567";
        QTest::newRow("digit at 3") << "-0100000" << "-100000";
        QTest::newRow("digit at 6") << "-00007.1" << "-7.1";
        // The digit at 7 is past position 6, so the text stays unchanged.
        QTest::newRow("zeros at 3 to 6 unchanged") << "-000007" << "-000007";
        // This text stays unchanged although its digit is at 4, so a text of 5 characters is left
        // alone.
        QTest::newRow("5 characters unchanged") << "-0045" << "-0045";
        QTest::newRow("plus sign unchanged") << "+00045.5" << "+00045.5";
        QTest::newRow("second not zero unchanged") << "-10045.5" << "-10045.5";
        QTest::newRow("tail cut to 12") << "-001234567890123456" << "-123456789012";
        QTest::newRow("empty") << "" << "";
    }
    void stripZerosAfterSign()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        StripZerosAfterSign(text);
        QCOMPARE(text, expected);
    }

    void stripLeadingZeros_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two zeros") << "007.25" << "7.25";
        QTest::newRow("only zeros") << "00" << "";
        QTest::newRow("three zeros") << "000" << "";
        QTest::newRow("one zero") << "07" << "7";
        // Only the zero goes, and the point stays first.
        QTest::newRow("zero before point") << "0.5" << ".5";
        QTest::newRow("at most five zeros go") << "0000000123" << "0123";
        // A lone "0" stays, while "00" and "000" above become empty text.
        QTest::newRow("single character unchanged") << "0" << "0";
        QTest::newRow("no leading zero unchanged") << "7.00" << "7.00";
        // One zero goes, then only the first 12 characters remain.
        QTest::newRow("tail cut to 12") << "01234567890123456" << "123456789012";
        QTest::newRow("empty") << "" << "";
    }
    void stripLeadingZeros()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        StripLeadingZeros(text);
        QCOMPARE(text, expected);
    }

    void hexToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint32>("expected");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("upper case") << "FF" << 255;
        // Only 0-9 and A-F count. Any other character, lower-case letters included, is a zero
        // digit that keeps its place, so "ff" is 0, "1G" is 0x10 and " A" is 0x0A.
        QTest::newRow("lower case counts as 0") << "ff" << 0;
        QTest::newRow("mixed digits") << "1A2" << 0x1A2;
        QTest::newRow("other character counts as 0") << "1G" << 0x10;
        QTest::newRow("blank counts as 0") << " A" << 0x0A;
        QTest::newRow("eight digits") << "7FFFFFFF" << 0x7FFFFFFF;
        // The value is a 32-bit integer, so all bits set reads as -1.
        QTest::newRow("top bit set is negative") << "FFFFFFFF" << -1;
        // With nine characters the leading 1 drops out and only the last eight count.
        QTest::newRow("longer than 8 keeps the last 8") << "123456789" << 0x23456789;
    }
    void hexToInt()
    {
        QFETCH(QString, text);
        QFETCH(qint32, expected);
        QCOMPARE(HexToInt(text), expected);
    }

    void wordToBytes_data()
    {
        QTest::addColumn<quint16>("value");
        QTest::addColumn<quint8>("low");
        QTest::addColumn<quint8>("high");
        QTest::newRow("zero") << quint16(0) << quint8(0) << quint8(0);
        // 0x1234 splits into low byte 0x34 and high byte 0x12.
        QTest::newRow("both bytes") << quint16(0x1234) << quint8(0x34) << quint8(0x12);
        QTest::newRow("hex letters") << quint16(0xABCD) << quint8(0xCD) << quint8(0xAB);
        QTest::newRow("low only") << quint16(0x00FE) << quint8(0xFE) << quint8(0);
        QTest::newRow("all ones") << quint16(0xFFFF) << quint8(0xFF) << quint8(0xFF);
    }
    void wordToBytes()
    {
        QFETCH(quint16, value);
        QFETCH(quint8, low);
        QFETCH(quint8, high);
        const WordBytes bytes = WordToBytes(value);
        QCOMPARE(bytes.low, low);
        QCOMPARE(bytes.high, high);
    }

    void inBrackets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unit") << "mm" << "[mm]";
        QTest::newRow("empty") << "" << "[]";
    }
    void inBrackets()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(InBrackets(text), expected);
    }

    void padLeft_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        // Blanks are added on the left only when the text is one to three characters short. Four
        // short ("12" at width 6) stays unchanged, as does text at or past the width.
        QTest::newRow("1 short") << "12" << 3 << " 12";
        QTest::newRow("2 short") << "12" << 4 << "  12";
        QTest::newRow("3 short") << "12" << 5 << "   12";
        QTest::newRow("4 short unchanged") << "12" << 6 << "12";
        QTest::newRow("exact width unchanged") << "12" << 2 << "12";
        QTest::newRow("longer than width unchanged") << "12" << 1 << "12";
        QTest::newRow("empty 3 short") << "" << 3 << "   ";
    }
    void padLeft()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(PadLeft(text, width), expected);
    }

    void blanksTrimmed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // first is the index of the first non-blank character and last is one past the last
        // non-blank. In "  12 3 " the 1 is at index 2 and the final 3 at index 5, giving 2 and 6.
        QTest::newRow("blanks both sides") << "  12 3 " << 2 << 6;
        QTest::newRow("no blanks") << "12" << 0 << 2;
        // All-blank text gives first = last = its length, here 3.
        QTest::newRow("all blank") << "   " << 3 << 3;
        QTest::newRow("empty") << "" << 0 << 0;
        // Only the space counts as blank. The tab and the control byte are kept, so the bounds are
        // 0 and 3.
        QTest::newRow("tab and control byte stay") << "\t1\x02 " << 0 << 3;
    }
    void blanksTrimmed()
    {
        QFETCH(QString, text);
        QFETCH(int, first);
        QFETCH(int, last);
        const BlankBounds bounds = BlanksTrimmed(text);
        QCOMPARE(bounds.first, first);
        QCOMPARE(bounds.last, last);
    }
};

QTEST_GUILESS_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
