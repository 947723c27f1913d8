// The INI codec: exact names, defaults and number parsing, "1"/"0" flags, decimal
// separators, what survives a write (unknown sections, keys, comments) and file round trips.
#include "filesizelimit.h"
#include "globals.h"
#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Tests IniFile, the INI reader and writer. It checks case-insensitive lookup of names that
// contain slashes, spaces and umlauts, the defaults returned for missing or unparsable values,
// flags written as 1/0, and the two decimal modes. It also checks that writes leave unknown
// sections, comments and blank lines in place, and that a failed save keeps the old file. Encoding
// checks cover UTF-8 and cp1252 files, whose bytes and line ends survive a load-and-save. The file
// helpers read and write raw bytes so that a comparison sees the exact encoding on disk.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, so "missing" and "empty" look the same to
    // a caller.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Decodes as UTF-8, so it suits only files that IniFile wrote as UTF-8.
    return QString::fromUtf8(file.readAll());
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // If the open fails, QVERIFY records the failure and returns only from this helper; the
    // calling test keeps running.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    // writeFloat switches the default locale to German, so it is set back to C after every test to
    // keep later parsing independent of order.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void oddNamesReadExactly()
    {
        IniFile ini;
        ini.parse(QStringLiteral("[Motor/Achse 1]\nWeg/mm=12\nGröße Ä=drei\n[Ma]\nHeight=5\n"));
        // toText gives the parsed text back unchanged.
        QCOMPARE(ini.toText(), QStringLiteral("[Motor/Achse 1]\nWeg/mm=12\nGröße Ä=drei\n[Ma]\nHeight=5\n"));
        QCOMPARE(ini.readInt("Motor/Achse 1", "Weg/mm", 0), 12);
        QCOMPARE(ini.readString("Motor/Achse 1", "Größe Ä"), QStringLiteral("drei"));
        // Lookup ignores case in both the section and the key: "ma" finds [Ma] and "HEIGHT" finds
        // Height.
        QCOMPARE(ini.readInt("ma", "HEIGHT", 0), 5);
    }

    void readInt_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("number") << "42" << 42;
        QTest::newRow("negative") << "-3" << -3;
        // Blanks around the number are trimmed, but anything that is not a whole number inside int
        // range gives the default, e.g. 99999999999 is larger than int can hold.
        QTest::newRow("blanks around") << " 42 " << 42;
        QTest::newRow("empty is default") << "" << 99;
        QTest::newRow("text is default") << "abc" << 99;
        QTest::newRow("trailing junk is default") << "12abc" << 99;
        QTest::newRow("decimal is default") << "1.5" << 99;
        QTest::newRow("too large is default") << "99999999999" << 99;
    }
    void readInt()
    {
        QFETCH(QString, value);
        QFETCH(int, expected);
        IniFile ini;
        ini.parse("[S]\nK=" + value + "\n");
        QCOMPARE(ini.readInt("S", "K", 99), expected);
    }

    void readBool_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("def");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("0") << "0" << true << false;
        // Any nonzero integer reads as true, as with globals::isSet; the word "true" is not a
        // number, so the default is returned.
        QTest::newRow("-1 is true") << "-1" << false << true;
        QTest::newRow("2 is true") << "2" << false << true;
        QTest::newRow("word true is default") << "true" << false << false;
        QTest::newRow("empty is default") << "" << true << true;
    }
    void readBool()
    {
        QFETCH(QString, value);
        QFETCH(bool, def);
        QFETCH(bool, expected);
        IniFile ini;
        ini.parse("[S]\nK=" + value + "\n");
        QCOMPARE(ini.readBool("S", "K", def), expected);
    }

    void missingGivesDefaults()
    {
        IniFile ini;
        ini.parse(QStringLiteral("[S]\nK=1\n"));
        QCOMPARE(ini.readString("S", "Other", "d"), QStringLiteral("d"));
        QCOMPARE(ini.readInt("Other", "K", 7), 7);
        QCOMPARE(ini.readFloat("S", "Other", 2.5), 2.5);
        QCOMPARE(ini.readBool("Other", "K", true), true);
    }

    void flagsWrittenAsOneAndZero()
    {
        IniFile ini;
        ini.writeBool("Settings", "LogFile", true);
        ini.writeBool("Settings", "Korr", false);
        // The first write creates the section, and keys follow in the order they were written.
        QCOMPARE(ini.toText(), QStringLiteral("[Settings]\nLogFile=1\nKorr=0\n"));
    }

    void readFloat_data()
    {
        QTest::addColumn<bool>("localeDecimals");
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("point, point") << false << "1.5" << 1.5;
        // Point mode accepts only '.', so "1,5" fails and gives the default -1.
        QTest::newRow("point, comma is default") << false << "1,5" << -1.0;
        QTest::newRow("locale, point") << true << "1.5" << 1.5;
        QTest::newRow("locale, comma") << true << "-0,25" << -0.25;
        QTest::newRow("locale, integer") << true << "3" << 3.0;
        // Locale mode accepts '.' or ',' but not both in one value, so "1.234,5" is not read as a
        // number with a thousands separator.
        QTest::newRow("locale, two separators is default") << true << "1.234,5" << -1.0;
        QTest::newRow("locale, text is default") << true << "abc" << -1.0;
    }
    void readFloat()
    {
        QFETCH(bool, localeDecimals);
        QFETCH(QString, value);
        QFETCH(double, expected);
        IniFile ini(localeDecimals ? IniFile::Decimals::Locale : IniFile::Decimals::Point);
        ini.parse("[S]\nK=" + value + "\n");
        QCOMPARE(ini.readFloat("S", "K", -1.0), expected);
    }

    void writeFloat_data()
    {
        QTest::addColumn<bool>("localeDecimals");
        QTest::addColumn<QString>("written");
        QTest::newRow("point under German locale") << false << "1234.5";
        QTest::newRow("locale under German locale") << true << "1234,5";
    }
    void writeFloat()
    {
        QFETCH(bool, localeDecimals);
        QFETCH(QString, written);
        // German uses ',' as its decimal separator. Point mode still writes "1234.5", while Locale
        // mode writes "1234,5" with no grouping; both read back as 1234.5.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        IniFile ini(localeDecimals ? IniFile::Decimals::Locale : IniFile::Decimals::Point);
        ini.writeFloat("Motor", "Speed", 1234.5);
        QCOMPARE(ini.readString("Motor", "Speed"), written);
        QCOMPARE(ini.readFloat("Motor", "Speed", 0.0), 1234.5);
    }

    void writeKeepsEverythingElse()
    {
        IniFile ini;
        ini.parse(QStringLiteral("; station notes\n[Foreign]\nWho=else\n\n[Ma]\nHeight=1\n; keep me\nTop=2\n\n[LastDir]\nDir1=/x\n"));
        // Writing to an existing key replaces its value in place and keeps the stored spelling
        // "Height". A new key goes after the section's last entry (Top=2) but before its trailing
        // blank line, and a new section goes at the end of the text.
        ini.writeInt("ma", "height", 300);
        ini.writeInt("Ma", "Width", 640);
        ini.writeString("New/Section", "Näme", "v");
        QCOMPARE(ini.toText(),
                 QStringLiteral("; station notes\n[Foreign]\nWho=else\n\n[Ma]\nHeight=300\n; keep me\nTop=2\nWidth=640\n\n"
                                "[LastDir]\nDir1=/x\n[New/Section]\nNäme=v\n"));
    }

    void crlfAndByteOrderMark()
    {
        IniFile ini;
        // The byte order mark and CR are dropped while reading; the backslash in the value stays
        // literal.
        ini.parse(QStringLiteral("\uFEFF[LastDir]\r\nLanguage=2\r\nDir1=C:\\Daten\r\n"));
        QCOMPARE(ini.readInt("LastDir", "Language", 1), 2);
        QCOMPARE(ini.readString("LastDir", "Dir1"), QStringLiteral("C:\\Daten"));
    }

    void lineBreakInValueStaysOneEntry()
    {
        IniFile ini;
        // On write, line breaks in a value become spaces, giving "a [Evil] X=1", so a value can
        // never start a new section or key.
        ini.writeString("LastDir", "Dir1", "a\n[Evil]\nX=1");
        ini.writeInt("LastDir", "Language", 2);
        IniFile reread;
        reread.parse(ini.toText());
        QVERIFY(!reread.toText().contains(QStringLiteral("\n[Evil]")));
        QCOMPARE(reread.readString("LastDir", "Dir1"), QStringLiteral("a [Evil] X=1"));
        QCOMPARE(reread.readInt("LastDir", "Language", 1), 2);
    }

    void valueWithEqualsSign()
    {
        IniFile ini;
        ini.parse(QStringLiteral("[S]\nK=a=b\n"));
        // Only the first '=' separates the key from the value.
        QCOMPARE(ini.readString("S", "K"), QStringLiteral("a=b"));
    }

    void fileRoundTripWithCommaAndBlankPath()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sub dir/userforms.ini");
        const QString dataPath = QStringLiteral("/home/prüf lab/Daten, alt/standard.abs");
        IniFile ini;
        // Loading a file that does not exist, in a folder that does not exist, succeeds and gives
        // empty content; save then creates "sub dir".
        QVERIFY(ini.load(path));
        QVERIFY(ini.toText().isEmpty());
        ini.writeString("LastDir", "DataDir", dataPath);
        ini.writeBool("Settings", "Korr", true);
        QVERIFY(ini.save(path));

        IniFile reread;
        QVERIFY(reread.load(path));
        QCOMPARE(reread.readString("LastDir", "DataDir"), dataPath);
        QCOMPARE(reread.readBool("Settings", "Korr", false), true);
        // Commas and blanks in the value are written unquoted, and a new section follows the
        // previous one with no blank line between them.
        QCOMPARE(readAll(path), QStringLiteral("[LastDir]\nDataDir=") + dataPath + "\n[Settings]\nKorr=1\n");
    }

    void loadAndSaveKeepsAFileByteForByte()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Motor.ini");
        const QByteArray original = "[Motor]\nTyp=3\n; Kommentar\nSpeed=1,5\n\n[Other]\nA b/c=Ü\n";
        writeAll(path, original);
        IniFile ini(IniFile::Decimals::Locale);
        // A load and save with no writes in between must give back every byte, including the
        // comment and the blank line.
        QVERIFY(ini.load(path));
        QVERIFY(ini.save(path));
        QCOMPARE(readAll(path).toUtf8(), original);
    }

    void saveFailsWhereNoFileCanBe()
    {
        QTemporaryDir dir;
        // A plain file sits where the folder must be, so no file can be created at that path and
        // save returns false.
        writeAll(dir.filePath("blocker"), "x");
        IniFile ini;
        ini.writeInt("S", "K", 1);
        QVERIFY(!ini.save(dir.filePath("blocker/userforms.ini")));
    }

    // A full disk: the write (or the flush of the last buffered bytes) fails part way.
    void failedWriteKeepsOldFile_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("valueLength");
        // Limits are in bytes: 0 stops the very first byte, 40 lets only part of the roughly
        // 120-byte output through, and 5000 cuts off a 100000-character value part way.
        QTest::newRow("nothing fits") << 0 << 100;
        QTest::newRow("part of a buffered write") << 40 << 100;
        QTest::newRow("part of a large write") << 5000 << 100000;
    }
    void failedWriteKeepsOldFile()
    {
        QFETCH(int, limit);
        QFETCH(int, valueLength);
        QTemporaryDir dir;
        const QString path = dir.filePath("userforms.ini");
        const QByteArray original = "[Ma]\nHeight=312\n";
        writeAll(path, original);
        IniFile ini;
        QVERIFY(ini.load(path));
        ini.writeString("Ma", "Long", QString(valueLength, u'x'));
        QString failure;
        {
            // The limit holds only for the scope of the save, so reading the file and listing the
            // folder afterwards are not affected.
            FileSizeLimit full(static_cast<rlim_t>(limit));
            QVERIFY(!ini.save(path, &failure));
        }
        QCOMPARE(readBytes(path), original);
        // No temporary or leftover file may remain, hidden ones included; only the old file stays.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"userforms.ini"});
        QVERIFY2(failure.contains(path), qPrintable(failure));
    }

    void failureMessageInTheProgramsLanguage_data()
    {
        QTest::addColumn<int>("langNo");
        QTest::addColumn<QString>("advice");
        QTest::newRow("German") << int(globals::LangGerman) << "Speicherplatz freigeben";
        QTest::newRow("English") << int(globals::LangEnglish) << "free disk space";
    }
    void failureMessageInTheProgramsLanguage()
    {
        QFETCH(int, langNo);
        QFETCH(QString, advice);
        // The failure message takes its language from globals::LangNo at the time of the save.
        globals::LangNo = langNo;
        QTemporaryDir dir;
        writeAll(dir.filePath("blocker"), "x");
        IniFile ini;
        ini.writeInt("S", "K", 1);
        QString failure;
        QVERIFY(!ini.save(dir.filePath("blocker/Motor.ini"), &failure));
        globals::LangNo = 0;
        QVERIFY2(failure.contains(dir.filePath("blocker/Motor.ini")) && failure.contains(advice), qPrintable(failure));
    }

    // Files of the Windows program: 8-bit cp1252 with CR LF line ends.
    void cp1252FileRoundTripsByteForByte()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Motor.ini");
        // The file uses cp1252 bytes with CR LF line ends. Per the check below, 0x80 reads as the
        // euro sign, while 0x81 and 0x9D become U+0081 and U+009D, so they are written back as the
        // same bytes.
        const QByteArray original = "[Setup]\r\nMicrostepaufl\xF6sung / Systemgeschwindigkeit=D 5\r\n"
                                    "Pr\xFC" "fer=M\xFCller \x80 \x81\x9D\r\n; \xE4\xF6\xFC\xDF\r\n";
        writeAll(path, original);
        IniFile ini;
        QVERIFY(ini.load(path));
        QCOMPARE(ini.readString("Setup", QStringLiteral("Microstepauflösung / Systemgeschwindigkeit")),
                 QStringLiteral("D 5"));
        QCOMPARE(ini.readString("Setup", QStringLiteral("Prüfer")), QStringLiteral("Müller € \u0081\u009D"));
        QVERIFY(ini.save(path));
        QCOMPARE(readBytes(path), original);

        ini.writeString("Setup", QStringLiteral("Microstepauflösung / Systemgeschwindigkeit"), QStringLiteral("D 4"));
        ini.writeString("Setup", QStringLiteral("Größe"), QStringLiteral("Ä€Ω"));
        QVERIFY(ini.save(path));
        // Ω has no cp1252 byte and is written as '?'. The file stays cp1252, and the new line gets
        // the CR LF ending that the file already uses.
        QCOMPARE(readBytes(path), QByteArray("[Setup]\r\nMicrostepaufl\xF6sung / Systemgeschwindigkeit=D 4\r\n"
                                             "Pr\xFC" "fer=M\xFCller \x80 \x81\x9D\r\n; \xE4\xF6\xFC\xDF\r\n"
                                             "Gr\xF6\xDF" "e=\xC4\x80?\r\n"));
    }

    void utf8FileStaysUtf8()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("userforms.ini");
        // The UTF-8 byte order mark marks the file as UTF-8, and save keeps both the mark and the
        // encoding, writing ö as C3 B6.
        writeAll(path, "\xEF\xBB\xBF[LastDir]\nDir1=/home/j\xC3\xBCrgen\n");
        IniFile ini;
        QVERIFY(ini.load(path));
        QCOMPARE(ini.readString("LastDir", "Dir1"), QStringLiteral("/home/jürgen"));
        ini.writeString("LastDir", "Dir1", QStringLiteral("/home/jörg"));
        QVERIFY(ini.save(path));
        QCOMPARE(readBytes(path), QByteArray("\xEF\xBB\xBF[LastDir]\nDir1=/home/j\xC3\xB6rg\n"));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
