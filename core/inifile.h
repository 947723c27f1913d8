// Our own INI codec for userforms.ini and Motor.ini. It keeps section and key names
// exactly as written (keys may hold '/', blanks and umlauts), keeps sections, keys and
// comments it does not know, writes flags as "1"/"0" and never turns values into lists.
// Names are matched without regard to case, the spelling in the file is kept. A file is
// UTF-8 unless its bytes are not valid UTF-8: then it is an 8-bit file of the Windows
// program (cp1252) and is written back in cp1252, with its line ends (LF or CR LF).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class IniFile
{
public:
    // How floating-point values are written and read.
    enum class Decimals {
        Point,   // written and read with "." (C locale)
        Locale,  // written with the locale's separator, read with either "." or ","
    };

    explicit IniFile(Decimals decimals = Decimals::Point);

    // Reads the file at `path`; a missing file gives an empty INI and true. False (and an
    // empty INI) only when an existing file cannot be read.
    bool load(const QString &path);
    // Writes the whole INI to `path`, creating the file and its folder, in the encoding and
    // with the line ends it was read with. False on failure, with the old file unchanged
    // and the user text of the failure in `failureMessage` (when given), and in `diskFull`
    // whether it failed because the disk is full.
    bool save(const QString &path, QString *failureMessage = nullptr, bool *diskFull = nullptr) const;
    // Reads the bytes of a file: UTF-8 (optional byte order mark) or, when they are not
    // valid UTF-8, cp1252; remembers the encoding and line ends for toBytes().
    void parseBytes(const QByteArray &bytes);
    // The INI as the bytes of its file.
    QByteArray toBytes() const;
    // Parses INI text (lines separated by LF or CR LF, optional UTF-8 byte order mark).
    void parse(const QString &text);
    // The INI as text, one "key=value" line per entry, LF line ends.
    QString toText() const;

    bool hasKey(const QString &section, const QString &key) const;

    // Readers: the default when the key is missing, or when the value is not a (finite) number.
    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    int readInt(const QString &section, const QString &key, int def) const;
    double readFloat(const QString &section, const QString &key, double def) const;
    // Any integer other than 0 reads true; a value that is not an integer gives `def`.
    bool readBool(const QString &section, const QString &key, bool def) const;

    // Writers: replace the key's value in place, or append the key (and the section).
    // Line breaks in a value become blanks; blanks around a value are not kept.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInt(const QString &section, const QString &key, int value);
    void writeFloat(const QString &section, const QString &key, double value);
    // Writes "1" or "0".
    void writeBool(const QString &section, const QString &key, bool value);

private:
    struct Line {
        QString key;    // empty for comments and blank lines
        QString value;
        QString raw;    // the line as read, kept for comments and blank lines
    };
    struct Section {
        QString name;   // empty for the lines before the first section header
        std::vector<Line> lines;
    };

    const Section *findSection(const QString &name) const;
    const Line *findLine(const QString &section, const QString &key) const;
    Line &lineForWrite(const QString &section, const QString &key);

    Decimals m_decimals;
    bool m_cp1252 = false;      // read from an 8-bit file
    bool m_byteOrderMark = false;
    bool m_crlf = false;        // lines end with CR LF
    std::vector<Section> m_sections;
};
