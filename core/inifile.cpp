// The INI is kept as its sections with their lines in file order, so that writing it back
// changes only the values that were written and keeps everything else as it was.
#include "inifile.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include "cp1252.h"
#include "safefilewriter.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// "LastDir" and "lastdir" find the same entry; the spelling stored in the file is what gets
// written back.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Base 10 after trimming: " 12 " gives 12, while "12.5", "0x10" or an empty value give nullopt,
// and the callers then return their default.
std::optional<int> toInt(const QString &value)
{
    bool ok = false;
    const int number = value.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

} // namespace

IniFile::IniFile(Decimals decimals)
    : m_decimals(decimals)
{
}

bool IniFile::load(const QString &path)
{
    // Cleared first, so a missing or unreadable file leaves an empty INI.
    m_sections.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    parseBytes(file.readAll());
    return true;
}

bool IniFile::save(const QString &path, QString *failureMessage, bool *diskFull) const
{
    SafeFileWriter writer(path);
    if (SafeFileWriter::writeFile(writer, toBytes()))
        return true;
    // The failure details are copied out only to the pointers the caller gave.
    if (failureMessage)
        *failureMessage = writer.failureMessage();
    if (diskFull)
        *diskFull = writer.diskFull();
    return false;
}

void IniFile::parseBytes(const QByteArray &bytes)
{
    // Stateless decoding of the whole buffer: one invalid UTF-8 sequence anywhere sets hasError,
    // and the whole file is decoded again as cp1252, in which every byte is valid.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    m_cp1252 = utf8.hasError();
    if (m_cp1252)
        text = cp1252::decode(bytes);
    m_byteOrderMark = !m_cp1252 && bytes.startsWith("\xEF\xBB\xBF");
    const qsizetype firstEnd = text.indexOf(u'\n');
    // The first line alone decides the line ends: "a=1\r\nb=2\n" counts as CR LF, so every line is
    // written with CR LF. The check firstEnd > 0 avoids reading before index 0 when the text
    // starts with '\n'.
    m_crlf = firstEnd > 0 && text.at(firstEnd - 1) == u'\r';
    parse(text);
}

QByteArray IniFile::toBytes() const
{
    QString text = toText();
    // toText ends every line with LF only, so this replacement never doubles a CR.
    if (m_crlf)
        text.replace(u'\n', QStringLiteral("\r\n"));
    if (m_cp1252)
        return cp1252::encode(text);
    return (m_byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
}

void IniFile::parse(const QString &text)
{
    m_sections.clear();
    // The unnamed section collects the lines before the first header; it is erased at the end when
    // it stays empty, so toText writes no stray "[]".
    m_sections.push_back(Section{});
    QString content = text;
    // UTF-8 decoding keeps the byte order mark as U+FEFF; it is dropped here and added back by
    // toBytes through m_byteOrderMark.
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    const QStringList lines = content.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A final '\n' leaves an empty last piece after the split; without this break, every load
        // and save would add one blank line.
        if (i == lines.size() - 1 && line.isEmpty())
            break;  // the line end of the last line
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            m_sections.push_back(Section{.name = trimmed.mid(1, trimmed.size() - 2).trimmed(), .lines = {}});
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        const bool comment = trimmed.startsWith(u';') || trimmed.startsWith(u'#');
        // equals <= 0 covers a line without '=' (-1) and a line starting with it, such as "=5";
        // these, blank keys and ';' or '#' comments are kept verbatim.
        if (comment || equals <= 0 || line.left(equals).trimmed().isEmpty()) {
            m_sections.back().lines.push_back(Line{.key = {}, .value = {}, .raw = line});
            continue;
        }
        // The split is at the first '=': "a = b=c" gives key "a" and value "b=c", which toText
        // writes back as "a=b=c".
        m_sections.back().lines.push_back(
            Line{.key = line.left(equals).trimmed(), .value = line.mid(equals + 1).trimmed(), .raw = line});
    }
    if (m_sections.front().lines.empty())
        m_sections.erase(m_sections.begin());
}

QString IniFile::toText() const
{
    QString text;
    for (const Section &section : m_sections) {
        // A header is also written for a later section with an empty name, so a "[]" line that was
        // read is written again.
        if (!section.name.isEmpty() || &section != &m_sections.front())
            text += u'[' + section.name + QStringLiteral("]\n");
        for (const Line &line : section.lines)
            text += (line.key.isEmpty() ? line.raw : line.key + u'=' + line.value) + u'\n';
    }
    return text;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return findLine(section, key) != nullptr;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const Line *line = findLine(section, key);
    return line ? line->value : def;
}

int IniFile::readInt(const QString &section, const QString &key, int def) const
{
    const Line *line = findLine(section, key);
    if (!line)
        return def;
    return toInt(line->value).value_or(def);
}

double IniFile::readFloat(const QString &section, const QString &key, double def) const
{
    const Line *line = findLine(section, key);
    if (!line)
        return def;
    QString value = line->value.trimmed();
    // "1,5" becomes "1.5" and reads 1.5; "1,000.5" becomes "1.000.5", fails, and gives the
    // default.
    if (m_decimals == Decimals::Locale)
        value.replace(u',', u'.');
    bool ok = false;
    const double number = QLocale::c().toDouble(value, &ok);
    // "inf" and "nan" parse, but they are rejected in favour of the default.
    return ok && std::isfinite(number) ? number : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    const Line *line = findLine(section, key);
    if (!line)
        return def;
    const std::optional<int> number = toInt(line->value);
    // "2" reads true, "0" false, and "yes" the default.
    return number ? *number != 0 : def;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // A line break would end the entry and turn the rest into a line of its own.
    QString oneLine = value;
    // "a\r\nb" is written as "a  b", with one blank for each break character.
    oneLine.replace(u'\r', u' ').replace(u'\n', u' ');
    lineForWrite(section, key).value = oneLine;
}

void IniFile::writeInt(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeFloat(const QString &section, const QString &key, double value)
{
    // With Locale a German locale writes "1234,5"; without OmitGroupSeparator it would write
    // "1.234,5", which readFloat could not read back. The shortest form still reads back to the
    // same double.
    QLocale locale = m_decimals == Decimals::Locale ? QLocale() : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    writeString(section, key, locale.toString(value, 'g', QLocale::FloatingPointShortest));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    for (const Section &section : m_sections) {
        // Unnamed sections are skipped, so even a search for "" never matches the lines before the
        // first header.
        if (!section.name.isEmpty() && sameName(section.name, name))
            return &section;
    }
    return nullptr;
}

const IniFile::Line *IniFile::findLine(const QString &section, const QString &key) const
{
    const Section *found = findSection(section);
    if (!found)
        return nullptr;
    // For a key that appears twice, the first one is found; the later copy is kept in the file but
    // is never read or written.
    for (const Line &line : found->lines) {
        if (!line.key.isEmpty() && sameName(line.key, key))
            return &line;
    }
    return nullptr;
}

IniFile::Line &IniFile::lineForWrite(const QString &section, const QString &key)
{
    // An empty section name would add an unnamed section that no finder matches; a key with '='
    // would split differently when read again.
    Q_ASSERT(!section.trimmed().isEmpty() && !key.trimmed().isEmpty() && !key.contains(u'='));
    auto found = std::find_if(m_sections.begin(), m_sections.end(), [&section](const Section &s) {
        return !s.name.isEmpty() && sameName(s.name, section);
    });
    if (found == m_sections.end()) {
        m_sections.push_back(Section{.name = section, .lines = {}});
        found = m_sections.end() - 1;
    }
    auto existing = std::find_if(found->lines.begin(), found->lines.end(), [&key](const Line &line) {
        return !line.key.isEmpty() && sameName(line.key, key);
    });
    if (existing != found->lines.end())
        return *existing;
    // A new key goes after the section's last entry, before its trailing blank lines.
    auto insertAt = found->lines.end();
    // For the lines "a=1", "b=2", "" the new key goes before the blank line, so the blank line
    // stays in front of the next header; comments are not stepped over.
    while (insertAt != found->lines.begin() && (insertAt - 1)->key.isEmpty() && (insertAt - 1)->raw.trimmed().isEmpty())
        --insertAt;
    // raw stays empty, which is harmless: the key is not empty, so toText builds the line from the
    // key and value.
    return *found->lines.insert(insertAt, Line{.key = key, .value = {}, .raw = {}});
}
