// Decoding of instrument replies for every device code of both channels: which
// characters become the main and the second value, what does not convert, and what a
// reading with that reply leaves (values and status, by the code's error policy); the
// number conversion and the wrap correction of the counter instruments. Every reply case
// runs under the C and a German locale.
#include "fakereadingchannel.h"
#include "formtaster5.h"
#include "instrumentreading.h"
#include "readingrows.h"
#include "replydecoder.h"
#include "scripteddialogs.h"
#include "wrapcorrection.h"

#include <QLocale>
#include <QSet>
#include <QTest>
#include <cmath>
#include <functional>

namespace {

// One reply case of the decode table. decode_data turns each case into two data rows, one per
// locale. decode checks both the decoder's converted flag and what a full reading leaves behind.
struct Case {
    const char *name;
    // Either 1 or 2. It selects the row table passed to readingrows::find, and whether the reading
    // runs TT1GetVal on the first fake channel or TT2GetVal on the second.
    int channel;
    // Device code looked up in the channel's row table; everyCodeHasACase requires every
    // non-amplifier code of each channel to appear here at least once.
    int code;
    const char *text;       // the reader's or the assembled line's text, '.' as separator
    const char *second;     // the reader's second text
    QVariant main;          // after the reading; invalid = the caller's value kept
    // Same rule as main: an invalid variant means the second value the caller passed in must come
    // back unchanged.
    QVariant secondValue;
    bool converted;         // every field of the row converted
    ReadStatus status;      // how the reading ended; a retry meets a Stop click
};

// Replies as the readers hand them on a C locale; the test maps '.' to the locale's
// separator as the readers do. A reading gets the reply once; a second read finds the
// channel cancelled, so "retry" ends Cancelled with what the failed attempt wrote.
const Case cases[] = {
    // channel 1
    {"1 AT180", 1, 1, "12.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"20 AT180 not converting", 1, 20, "", "", Kept, Kept, false, ReadStatus::Cancelled},
    {"33 AT200", 1, 33, "123.4", "", 123.4, Kept, true, ReadStatus::Ok},
    {"34 AT200 not converting", 1, 34, "HV", "", Kept, Kept, false, ReadStatus::Cancelled},
    {"3 Computest leading blank", 1, 3, " 58.2    ", "", 58.2, Kept, true, ReadStatus::Ok},
    {"4 Computest", 1, 4, "60", "", 60.0, Kept, true, ReadStatus::Ok},
    {"7 AT130", 1, 7, "0.75", "", 0.75, Kept, true, ReadStatus::Ok},
    {"5000 AT130", 1, 5000, "1.5", "", 1.5, Kept, true, ReadStatus::Ok},
    {"35 IBRi two values", 1, 35, "-00045.5", "0012.34", -45.5, 12.34, true, ReadStatus::Ok},
    {"35 IBRi not converting", 1, 35, "K1x", "1.0", Kept, Kept, false, ReadStatus::Cancelled},
    {"6 TWIN stores nothing", 1, 6, "12.5", "", Kept, Kept, true, ReadStatus::NoValue},
    {"8 Heidenhain SZ", 1, 8, "-00012.345", "", -12.345, Kept, true, ReadStatus::Ok},
    {"8 Heidenhain not converting", 1, 8, "abc", "", Kept, Kept, false, ReadStatus::Cancelled},
    {"9 Heidenhain SZ", 1, 9, "0000123.5", "", 123.5, Kept, true, ReadStatus::Ok},
    {"800 Heidenhain", 1, 800, "-12.5", "", -12.5, Kept, true, ReadStatus::Ok},
    {"900 not converting", 1, 900, "x", "", Kept, Kept, false, ReadStatus::NotConverted},
    {"11 IBRi chars 3-14", 1, 11, "01+012.345678", "", 12.345678, Kept, true, ReadStatus::Ok},
    {"13 IBRi", 1, 13, "01-1.5", "", -1.5, Kept, true, ReadStatus::Ok},
    {"16 IBRi", 1, 16, "0112.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"17 IBRi", 1, 17, "012.25", "", 2.25, Kept, true, ReadStatus::Ok},
    {"27 IBRi", 1, 27, "01 3.5", "", 3.5, Kept, true, ReadStatus::Ok},
    {"1100 IBRi", 1, 1100, "12.345678", "", 12.345678, Kept, true, ReadStatus::Ok},
    {"1100 IBRi 999", 1, 1100, "999", "", 999.0, Kept, true, ReadStatus::Ok},
    {"1600 IBRi", 1, 1600, "1.5", "", 1.5, Kept, true, ReadStatus::Ok},
    {"1700 IBRi", 1, 1700, "2.5", "", 2.5, Kept, true, ReadStatus::Ok},
    {"2700 IBRi not converting", 1, 2700, "K-", "", Kept, Kept, false, ReadStatus::Failed},
    {"1300 IBRi 2005", 1, 1300, "4.75", "", 4.75, Kept, true, ReadStatus::Ok},
    {"18 MUX chars 4-15", 1, 18, "A01-00012.345", "", -12.345, Kept, true, ReadStatus::Ok},
    {"18 MUX not converting", 1, 18, "A01xyz", "", Kept, Kept, false, ReadStatus::Failed},
    {"19 Helios", 1, 19, "12.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"1900 Helios SZ", 1, 1900, "-0001.5", "", -1.5, Kept, true, ReadStatus::Ok},
    {"5 line", 1, 5, "3.25", "", 3.25, Kept, true, ReadStatus::Ok},
    {"24 line", 1, 24, "-3.25", "", -3.25, Kept, true, ReadStatus::Ok},
    {"32 line", 1, 32, "100", "", 100.0, Kept, true, ReadStatus::Ok},
    {"51 line", 1, 51, "0.5", "", 0.5, Kept, true, ReadStatus::Ok},
    {"56 line", 1, 56, "1", "", 1.0, Kept, true, ReadStatus::Ok},
    {"65 line", 1, 65, "2", "", 2.0, Kept, true, ReadStatus::Ok},
    {"67 line", 1, 67, "3", "", 3.0, Kept, true, ReadStatus::Ok},
    {"68 line", 1, 68, "4", "", 4.0, Kept, true, ReadStatus::Ok},
    {"76 line", 1, 76, "5", "", 5.0, Kept, true, ReadStatus::Ok},
    {"78 line", 1, 78, "6", "", 6.0, Kept, true, ReadStatus::Ok},
    {"85 line", 1, 85, "5678", "", 5678.0, Kept, true, ReadStatus::Ok},
    {"85 empty line", 1, 85, "", "", Kept, Kept, false, ReadStatus::Cancelled},
    {"22 AFG", 1, 22, "12.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"57 chars 3-11", 1, 57, "ST+012.3456", "", 12.3456, Kept, true, ReadStatus::Ok},
    {"75 line", 1, 75, "7.5", "", 7.5, Kept, true, ReadStatus::Ok},
    {"79 SL", 1, 79, "0012.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"83 two values", 1, 83, "00012.5000000123", "", 12.5, 123.0, true, ReadStatus::Ok},
    {"83 second not converting", 1, 83, "00012.50abc", "", 12.5, Kept, false, ReadStatus::Cancelled},
    {"21 MotorCap", 1, 21, "0012.5#0045.25", "", 12.5, 45.25, true, ReadStatus::Ok},
    {"21 MotorCap without hash", 1, 21, "0012.50045.25", "", Kept, Kept, false, ReadStatus::Cancelled},
    {"2100 MotorCap SZ", 1, 2100, "-012.5#0012.3", "", -12.5, 12.3, true, ReadStatus::Ok},
    {"36 AFG", 1, 36, "12.5#-0003.25", "", 12.5, -3.25, true, ReadStatus::Ok},
    {"38 AFG", 1, 38, " 1.5#2", "", 1.5, 2.0, true, ReadStatus::Ok},
    {"55 short", 1, 55, "12#5", "", 5.0, 12.0, true, ReadStatus::Ok},
    {"55 first 8 after hash", 1, 55, "0001.5#123.4567890", "", 123.4567, 1.5, true, ReadStatus::Ok},
    {"69", 1, 69, "0012.5#007.25", "", 12.5, 7.25, true, ReadStatus::Ok},
    {"74 raw", 1, 74, "47#88", "", 47.0, 88.0, true, ReadStatus::Ok},
    {"84 fourteen digits", 1, 84, "00001230000456", "", 123.0, 456.0, true, ReadStatus::Ok},
    {"84 short", 1, 84, "12", "", Kept, Kept, false, ReadStatus::Cancelled},
    {"3800 Digicon", 1, 3800, "  12.5#-0012.5", "", 12.5, -12.5, true, ReadStatus::Ok},
    {"6900 Digicon", 1, 6900, "0000001#0000002", "", 1.0, 2.0, true, ReadStatus::Ok},
    {"23", 1, 23, "1.5", "", 1.5, Kept, true, ReadStatus::Ok},
    {"25", 1, 25, "2.5", "", 2.5, Kept, true, ReadStatus::Ok},
    {"44", 1, 44, "-0.5", "", -0.5, Kept, true, ReadStatus::Ok},
    {"53", 1, 53, "0.25", "", 0.25, Kept, true, ReadStatus::Ok},
    {"28 times 1", 1, 28, "1.2", "", 1.2, Kept, true, ReadStatus::Ok},
    {"29 times 2.5", 1, 29, "1.2", "", 3.0, Kept, true, ReadStatus::Ok},
    {"30 times 10", 1, 30, "1.2", "", 12.0, Kept, true, ReadStatus::Ok},
    {"30 not converting", 1, 30, "E", "", Kept, Kept, false, ReadStatus::Failed},
    {"31 DMX", 1, 31, "ABC-0012.345", "", -12.345, Kept, true, ReadStatus::Ok},
    {"58 DMX", 1, 58, "XYZ0012.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"39 Microtest", 1, 39, "123.45a", "", 123.45, Kept, true, ReadStatus::Ok},
    {"40 Microtest", 1, 40, "0012.3 04000.0d", "", 12.3, 4000.0, true, ReadStatus::Ok},
    {"40 Microtest not converting", 1, 40, "abcdef 04000.0d", "", Kept, Kept, false, ReadStatus::NotConverted},
    {"41", 1, 41, "  -0012.5", "", -12.5, Kept, true, ReadStatus::Ok},
    {"54", 1, 54, "0012.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"42 MAV", 1, 42, "ABCDEFGHI  12.50XXXXX-0003.25", "", -3.25, 12.5, true, ReadStatus::Ok},
    {"42 MAV second not converting", 1, 42, "ABCDEFGHI  ab.cdXXXXX-0003.25", "", Kept, Kept, false, ReadStatus::Cancelled},
    {"43 MAV", 1, 43, "ABCDEFG  45.60XY", "", 45.6, Kept, true, ReadStatus::Ok},
    {"45 MAV", 1, 45, "ABCDEFGHIJ -12.50XY", "", -12.5, Kept, true, ReadStatus::Ok},
    {"48 MAV negative", 1, 48, "ABCDEFGHIJ>012.50XYZW", "", -12.5, Kept, true, ReadStatus::Ok},
    {"48 MAV positive", 1, 48, "ABCDEFGHIJ<012.50XYZW", "", 12.5, Kept, true, ReadStatus::Ok},
    {"59 MAV", 1, 59, " -0012.5", "", -12.5, Kept, true, ReadStatus::Ok},
    {"50 ComputestSC", 1, 50, "12.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"81 ComputestSC", 1, 81, "300", "", 300.0, Kept, true, ReadStatus::Ok},
    {"82 ComputestSC", 1, 82, "0.5", "", 0.5, Kept, true, ReadStatus::Ok},
    {"52 A9000", 1, 52, "  12.50;0034.56;0001.23E", "", 12.5, 34.56, true, ReadStatus::Ok},
    {"52 A9000 third not converting", 1, 52, "  12.50;0034.56;xxxxxxxE", "", 12.5, 34.56, false, ReadStatus::Cancelled},
    {"60", 1, 60, "0012.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"61 BMS", 1, 61, "-0001.25", "", -1.25, Kept, true, ReadStatus::Ok},
    {"62", 1, 62, "0007.5", "", 7.5, Kept, true, ReadStatus::Ok},
    {"63", 1, 63, "8", "", 8.0, Kept, true, ReadStatus::Ok},
    {"66", 1, 66, "0012.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"66 not converting", 1, 66, "x", "", 0.0, Kept, false, ReadStatus::NotConverted},
    {"2200", 1, 2200, "12.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"3200", 1, 3200, "-0002.5", "", -2.5, Kept, true, ReadStatus::Ok},
    {"71 DigiRock", 1, 71, "XXXXXXXXXX 45.5 HRC", "", 45.5, Kept, true, ReadStatus::Ok},
    {"72", 1, 72, "  0012.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"73 Mark10", 1, 73, "12.55", "", 12.55, Kept, true, ReadStatus::Ok},
    {"5100 Mark10", 1, 5100, "-0012.5", "", -12.5, Kept, true, ReadStatus::Ok},
    {"5600 DMC", 1, 5600, " 12.5 ", "", 12.5, Kept, true, ReadStatus::Ok},
    {"5700 Mahr", 1, 5700, "M+12345", "", 1.2345, Kept, true, ReadStatus::Ok},
    // channel 2
    {"ch2 5 line", 2, 5, "3.25", "", 3.25, Kept, true, ReadStatus::Ok},
    {"ch2 24 line", 2, 24, "1", "", 1.0, Kept, true, ReadStatus::Ok},
    {"ch2 32 line", 2, 32, "2", "", 2.0, Kept, true, ReadStatus::Ok},
    {"ch2 51 line", 2, 51, "3", "", 3.0, Kept, true, ReadStatus::Ok},
    {"ch2 56 line", 2, 56, "4", "", 4.0, Kept, true, ReadStatus::Ok},
    {"ch2 65 line", 2, 65, "5", "", 5.0, Kept, true, ReadStatus::Ok},
    {"ch2 67 line", 2, 67, "6", "", 6.0, Kept, true, ReadStatus::Ok},
    {"ch2 68 line", 2, 68, "7", "", 7.0, Kept, true, ReadStatus::Ok},
    {"ch2 76 line", 2, 76, "8", "", 8.0, Kept, true, ReadStatus::Ok},
    {"ch2 78 line", 2, 78, "9", "", 9.0, Kept, true, ReadStatus::Ok},
    {"ch2 10", 2, 10, "12.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"ch2 22", 2, 22, "-12.5", "", -12.5, Kept, true, ReadStatus::Ok},
    {"ch2 19 Helios", 2, 19, "12.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"ch2 57", 2, 57, "ST+012.3456", "", 12.3456, Kept, true, ReadStatus::Ok},
    {"ch2 75", 2, 75, "7.5", "", 7.5, Kept, true, ReadStatus::Ok},
    {"ch2 79", 2, 79, "0012.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"ch2 8", 2, 8, "-00012.345", "", -12.345, Kept, true, ReadStatus::Ok},
    {"ch2 9", 2, 9, "0000123.5", "", 123.5, Kept, true, ReadStatus::Ok},
    {"ch2 8000", 2, 8000, "12.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"ch2 8000 not converting", 2, 8000, "x", "", Kept, Kept, false, ReadStatus::Cancelled},
    {"ch2 11 IBRi SZ", 2, 11, "01-00012.3456", "", -12.3456, Kept, true, ReadStatus::Ok},
    {"ch2 13 IBRi", 2, 13, "01+1.5000", "", 1.5, Kept, true, ReadStatus::Ok},
    {"ch2 16 IBRi", 2, 16, "012.5000", "", 2.5, Kept, true, ReadStatus::Ok},
    {"ch2 17 IBRi", 2, 17, "013.5000", "", 3.5, Kept, true, ReadStatus::Ok},
    {"ch2 27 IBRi", 2, 27, "014.5000", "", 4.5, Kept, true, ReadStatus::Ok},
    {"ch2 80 IBRi", 2, 80, "015.5000", "", 5.5, Kept, true, ReadStatus::Ok},
    {"ch2 2700 IBRi", 2, 2700, "12.345678", "", 12.345678, Kept, true, ReadStatus::Ok},
    {"ch2 18 MUX", 2, 18, "A01-00012.345", "", -12.345, Kept, true, ReadStatus::Ok},
    {"ch2 1900 Helios", 2, 1900, "-00001.5", "", -1.5, Kept, true, ReadStatus::Ok},
    {"ch2 21 Digicon", 2, 21, "  12.5#-0012.5", "", 12.5, -12.5, true, ReadStatus::Ok},
    {"ch2 23 SZ", 2, 23, "0007.5", "", 7.5, Kept, true, ReadStatus::Ok},
    {"ch2 25", 2, 25, "1", "", 1.0, Kept, true, ReadStatus::Ok},
    {"ch2 44 not converting", 2, 44, "x", "", Kept, Kept, false, ReadStatus::NotConverted},
    {"ch2 28", 2, 28, "1.2", "", 1.2, Kept, true, ReadStatus::Ok},
    {"ch2 29", 2, 29, "1.2", "", 3.0, Kept, true, ReadStatus::Ok},
    {"ch2 30", 2, 30, "1.2", "", 12.0, Kept, true, ReadStatus::Ok},
    {"ch2 31 DMX", 2, 31, "ABC-0012.345", "", -12.345, Kept, true, ReadStatus::Ok},
    {"ch2 58 DMX", 2, 58, "XYZ0012.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"ch2 40 Microtest", 2, 40, "0012.3 04000.0d", "", 12.3, 4000.0, true, ReadStatus::Ok},
    {"ch2 41", 2, 41, "  -0012.5", "", -12.5, Kept, true, ReadStatus::Ok},
    {"ch2 42 MAV chars 21-27", 2, 42, "AAAAAAA 12.500XXXXXX-0003.2", "", -3.2, Kept, true, ReadStatus::Ok},
    {"ch2 42 MAV check not converting", 2, 42, "AAAAAAA ab.cdeXXXXXX-0003.2", "", -3.2, Kept, false, ReadStatus::Cancelled},
    {"ch2 43 MAV", 2, 43, "ABCDEFG  45.60XY", "", 45.6, Kept, true, ReadStatus::Ok},
    {"ch2 45 MAV", 2, 45, "ABCDEFGHIJ -12.50XY", "", -12.5, Kept, true, ReadStatus::Ok},
    {"ch2 48 MAV negative", 2, 48, "ABCDEFGHIJ>012.50XYZW", "", -12.5, Kept, true, ReadStatus::Ok},
    {"ch2 59 MAV", 2, 59, " -0012.5", "", -12.5, Kept, true, ReadStatus::Ok},
    {"ch2 60", 2, 60, "0012.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"ch2 61 BMS", 2, 61, "-0001.25", "", -1.25, Kept, true, ReadStatus::Ok},
    {"ch2 62", 2, 62, "0007.5", "", 7.5, Kept, true, ReadStatus::Ok},
    {"ch2 63", 2, 63, "8", "", 8.0, Kept, true, ReadStatus::Ok},
    {"ch2 66 not converting", 2, 66, "?", "", 0.0, Kept, false, ReadStatus::NotConverted},
    {"ch2 6911 before hash", 2, 6911, "12#5", "", 12.0, Kept, true, ReadStatus::Ok},
    {"ch2 6911 without hash", 2, 6911, "0012.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"ch2 69", 2, 69, "0012.5#007.25", "", 12.5, 7.25, true, ReadStatus::Ok},
    {"ch2 2200", 2, 2200, "12.5", "", 12.5, Kept, true, ReadStatus::Ok},
    {"ch2 3200", 2, 3200, "-0002.5", "", -2.5, Kept, true, ReadStatus::Ok},
    {"ch2 5700 Mahr", 2, 5700, "M+12345", "", 1.2345, Kept, true, ReadStatus::Ok},
};

// Builds the reply text as a reader would hand it under the current default locale.
QString withLocaleSeparator(const char *text)
{
    // Every '.' is replaced, not only one inside a number, so under de_DE "12.5" becomes "12,5"
    // and "ABC-0012.345" becomes "ABC-0012,345". The C locale leaves the text as written.
    return QString::fromLatin1(text).replace(u'.', QLocale().decimalPoint());
}

// Checks a decoder result that may be missing. An invalid expected variant demands no value at
// all; a valid one demands a value within 1e-9 of it.
void compareValue(const std::optional<double> &actual, const QVariant &expected, const char *what)
{
    if (!expected.isValid()) {
        QVERIFY2(!actual, what);
        return;
    }
    QVERIFY2(actual.has_value(), what);
    // The failure message prints both numbers with 17 significant digits, so a difference below
    // the default print precision still shows.
    QVERIFY2(std::abs(*actual - expected.toDouble()) < 1e-9, qPrintable(QStringLiteral("%1: %2 != %3")
        .arg(QLatin1String(what)).arg(*actual, 0, 'g', 17).arg(expected.toDouble(), 0, 'g', 17)));
}

// Checks an out-parameter after a reading; it always holds some number, so an invalid expectation
// is replaced by the value it held before, and "kept" means unchanged.
void compareValue(double actual, const QVariant &expected, double before, const char *what)
{
    // For example, main set to Kept with MainBefore passed as before compares the result against
    // MainBefore itself.
    compareValue(std::optional<double>(actual), expected.isValid() ? expected : QVariant(before), what);
}

// Adds one data row per locale, named "<name> C" and "<name> de_DE". The locale string goes in the
// first column, and fill appends the rest in the order the columns were declared.
void addLocaleRows(const char *name, const std::function<void(QTestData &)> &fill)
{
    // "C" and "de_DE" use different decimal separators, so each reply is decoded once with a point
    // and once with a comma.
    for (const char *locale : {"C", "de_DE"}) {
        QTestData &row = QTest::addRow("%s %s", name, locale);
        row << QString::fromLatin1(locale);
        fill(row);
    }
}

} // namespace

// Each data-driven slot runs once per row; the locale a row sets is undone in cleanup.
class TestReplyDecoder : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every row of every test function. Without it a de_DE row would leave its locale
    // as the default and change how the next row or function parses numbers.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void decode_data();
    void decode();
    void everyCodeHasACase();
    void convert_data();
    void convert();
    void wrapSequences_data();
    void wrapSequences();
};

// Declares the columns in the order that addLocaleRows and its fill lambda stream the values; a
// mismatch in order or type breaks the QFETCH calls in decode.
void TestReplyDecoder::decode_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QVariant>("main");
    QTest::addColumn<QVariant>("secondValue");
    QTest::addColumn<bool>("converted");
    QTest::addColumn<ReadStatus>("status");
    for (const Case &c : cases) {
        addLocaleRows(c.name, [&c](QTestData &row) {
            row << c.channel << c.code << QByteArray(c.text) << QByteArray(c.second) << c.main
                << c.secondValue << c.converted << c.status;
        });
    }
}

// Checks each case twice. First it decodes the row's fields alone, then it runs a complete reading
// over fake channels that must end with the expected status and leave the expected values.
void TestReplyDecoder::decode()
{
    QFETCH(QString, locale);
    QFETCH(int, channel);
    QFETCH(int, code);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, second);
    QFETCH(QVariant, main);
    QFETCH(QVariant, secondValue);
    QFETCH(bool, converted);
    QFETCH(ReadStatus, status);
    // Set before the reply is built, because withLocaleSeparator reads the default locale to pick
    // the separator.
    QLocale::setDefault(QLocale(locale));
    const ReplyTexts reply{withLocaleSeparator(text.constData()), withLocaleSeparator(second.constData())};

    // A null row means the case names a code the channel does not have; QVERIFY stops the row here
    // instead of dereferencing it.
    const ReadingRow *row = readingrows::find(channel, code);
    QVERIFY(row != nullptr);
    // Decoding alone does not give the status. For example, "52 A9000 third not converting"
    // reports false here, while the reading still writes 12.5 and 34.56.
    QCOMPARE(replydecoder::decode(row->fields, reply).converted, converted);

    // Catches any dialog the reading opens, so a failing case does not wait on a real message box.
    ScriptedDialogs dialogs;
    FakeReadingChannel one;
    FakeReadingChannel two;
    FakeAmplifierChannel amplifier;
    CounterWrap wrap;
    quint16 overloadCount = 0;
    // The reading takes both channels, the amplifier, the wrap state and the overload counter;
    // only channelUsed gets queued input, and the other channel stays empty.
    InstrumentReading reading(one, two, amplifier, wrap, overloadCount);
    FakeReadingChannel &channelUsed = channel == 2 ? two : one;
    // Some rows read and discard a reply or a line before or after the one that carries the value.
    // This queues a "dropped" entry for each such step, so the real reply lands on the read that
    // decodes it.
    const auto answerDroppedReads = [&channelUsed](const std::vector<ReadingStep> &steps) {
        for (const ReadingStep &step : steps) {
            // Line steps and read steps draw from separate queues, lines and replies, so each kind
            // of dropped step feeds its own queue.
            if (step.kind == ReadingStep::Kind::LineDropped)
                channelUsed.lines.enqueue(QStringLiteral("dropped"));
            else if (step.kind == ReadingStep::Kind::ReadDropped)
                channelUsed.replies.enqueue({QStringLiteral("dropped"), {}});
        }
    };
    // Order matters: the queues are first in, first out, so entries for the steps before the
    // decoded read must be queued ahead of the reply.
    answerDroppedReads(row->before);
    // The same reply is queued both as a reply pair and as a line, because a row may take its
    // value from either kind of read.
    channelUsed.replies.enqueue(reply);
    channelUsed.lines.enqueue(reply.text);
    answerDroppedReads(row->after);
    // Start values that the readings are not expected to produce make it visible whether the
    // reading wrote an out-parameter; a case expecting Kept checks that they survive.
    double mainValue = MainBefore;
    double secondRead = SecondBefore;
    // The arguments 3 and 0 are the same for every case, so only the code and the queued reply
    // vary between rows.
    const ReadResult result = channel == 2 ? reading.TT2GetVal(code, 3, mainValue, secondRead, 0)
                                           : reading.TT1GetVal(code, 3, mainValue, secondRead, 0);
    // A second read finds the channel cancelled, so a failing code ends Cancelled, Failed or
    // NotConverted according to that code's error policy.
    QCOMPARE(result.status, status);
    // For example, "66 not converting" expects 0.0 here: the reading writes zero instead of
    // keeping MainBefore.
    compareValue(mainValue, main, MainBefore, "main");
    compareValue(secondRead, secondValue, SecondBefore, "second");
}

// The decode table above covers every code that has a row, so a row added without a case
// fails here.
void TestReplyDecoder::everyCodeHasACase()
{
    // Coverage is counted per channel, because a code may have a row on one channel and not on the
    // other.
    for (int channel : {1, 2}) {
        QSet<int> covered;
        for (const Case &c : cases) {
            if (c.channel == channel)
                covered.insert(c.code);
        }
        for (const ReadingRow &row : readingrows::rows(channel)) {
            // Amplifier rows are read through the amplifier channel, not through a reply, so they
            // need no case in the table.
            if (row.read == ReadKind::Amplifier)
                continue;
            // A row can serve several codes, and each of them needs its own case.
            for (int code : row.codes)
                QVERIFY2(covered.contains(code), qPrintable(QStringLiteral("channel %1 code %2").arg(channel).arg(code)));
        }
    }
    // Codes without a row must give null. 80 has a case only on channel 2 and 6900 only on channel
    // 1, so these lookups also show that the two tables are kept apart.
    QCOMPARE(readingrows::find(1, 0), nullptr);
    QCOMPARE(readingrows::find(1, 80), nullptr);
    QCOMPARE(readingrows::find(2, 1), nullptr);
    QCOMPARE(readingrows::find(2, 6900), nullptr);
}

// Each row gives the locale to parse under, the text and the expected number; Kept means convert
// must return no value.
void TestReplyDecoder::convert_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("C point") << "C" << "12.5" << QVariant(12.5);
    QTest::newRow("C blanks around") << "C" << "  -3.25 " << QVariant(-3.25);
    QTest::newRow("C plus sign") << "C" << "+7" << QVariant(7.0);
    QTest::newRow("C exponent") << "C" << "1.5E2" << QVariant(150.0);
    // Under C the comma is neither a decimal separator nor a group separator, so the whole text
    // fails.
    QTest::newRow("C comma is no separator") << "C" << "12,5" << Kept;
    QTest::newRow("C empty") << "C" << "" << Kept;
    QTest::newRow("C blanks only") << "C" << "   " << Kept;
    QTest::newRow("C letters") << "C" << "12.5N" << Kept;
    // Text that a number parser could read as infinity or NaN must still come back as no value.
    QTest::newRow("C infinity") << "C" << "inf" << Kept;
    QTest::newRow("C not a number") << "C" << "nan" << Kept;
    // Magnitude 1e9 itself is accepted and 1.000001e9 is not, so the reading bound is inclusive.
    QTest::newRow("C at the largest reading") << "C" << "-1e9" << QVariant(-1e9);
    QTest::newRow("C beyond any reading") << "C" << "1.000001e9" << Kept;
    // 1e308 is a finite double yet lies outside the reading range, so the range check decides
    // here, not parse success.
    QTest::newRow("C finite garbage 1e308") << "C" << "1e308" << Kept;
    // Overflow beyond the range of a double must also end as no value rather than as infinity.
    QTest::newRow("C beyond double") << "C" << "-1e3080" << Kept;
    QTest::newRow("de comma") << "de_DE" << "12,5" << QVariant(12.5);
    // Under de_DE the '.' is not accepted as a group separator: "1.234" does not become 1234, and
    // "12.5" fails as well.
    QTest::newRow("de point is no group separator") << "de_DE" << "1.234" << Kept;
    QTest::newRow("de point") << "de_DE" << "12.5" << Kept;
}

// Converts the text under the row's locale; the optional overload of compareValue treats Kept as
// "no value expected".
void TestReplyDecoder::convert()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    QLocale::setDefault(QLocale(locale));
    compareValue(replydecoder::convert(text), value, "value");
}

// Each row feeds a sequence of raw counter readings to one fresh wrap state and lists the value
// expected after each reading.
void TestReplyDecoder::wrapSequences_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<double>>("raw");
    QTest::addColumn<QList<double>>("corrected");
    const int w3000 = int(WrapKind::W3000);
    const int w6000 = int(WrapKind::W6000);
    // Worked example: 2000, 4000 and 6000 pass unchanged. The raw 3 after 6000 comes back as 3 +
    // 6553.6 = 6556.6, and the next raw 10 keeps that offset, giving 10 + 6553.6 = 6563.6.
    QTest::newRow("40 upward wrap") << w3000 << QList<double>{2000.0, 4000.0, 6000.0, 3.0, 10.0}
                                    << QList<double>{2000.0, 4000.0, 6000.0, 6556.6, 6563.6};
    // A first reading above 3000 is taken as the starting point, so no offset is added to 5000 or
    // to 5100.
    QTest::newRow("40 first value above 3000 is the baseline")
        << w3000 << QList<double>{5000.0, 5100.0} << QList<double>{5000.0, 5100.0};
    // A raw -2000 after 2000 is shifted down: -2000 - 6553.6 = -8553.6.
    QTest::newRow("40 negative raw value") << w3000 << QList<double>{2000.0, -2000.0}
                                           << QList<double>{2000.0, -8553.6};
    // With W6000 a drop from 6500 to 100 is corrected upward: 100 + 6553.6 = 6653.6.
    QTest::newRow("74 downward step wraps up") << w6000 << QList<double>{3000.0, 6500.0, 100.0}
                                               << QList<double>{3000.0, 6500.0, 6653.6};
    // A rise from 100 to 6500 is corrected downward: 6500 - 6553.6 = -53.6.
    QTest::newRow("74 upward step wraps down") << w6000 << QList<double>{100.0, 6500.0}
                                               << QList<double>{100.0, -53.6};
    // As with W3000, a first value above the kind's threshold is used as is, and a small step down
    // from it is not treated as a wrap.
    QTest::newRow("74 first value above 6000 is the baseline")
        << w6000 << QList<double>{6500.0, 6400.0} << QList<double>{6500.0, 6400.0};
}

// The state is carried from one reading to the next, so each expected value depends on every raw
// value before it in the row.
void TestReplyDecoder::wrapSequences()
{
    QFETCH(int, kind);
    QFETCH(QList<double>, raw);
    QFETCH(QList<double>, corrected);
    CounterWrap state;  // as the start command leaves it
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // apply returns the corrected value and updates state, which the next iteration reuses.
        const double value = wrapcorrection::apply(state, WrapKind(kind), raw[i]);
        QVERIFY2(std::abs(value - corrected[i]) < 1e-9,
                 qPrintable(QStringLiteral("reading %1: %2 != %3").arg(i).arg(value).arg(corrected[i])));
    }
}

// Creates a QCoreApplication, with no GUI, to run the test object.
QTEST_GUILESS_MAIN(TestReplyDecoder)
#include "tst_replydecoder.moc"
