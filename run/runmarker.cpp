// RunMarker: three "key=value" lines, written through SafeFileWriter.
#include "runmarker.h"

#include "safefilewriter.h"

#include <QFile>

#include <cerrno>

namespace {

const QString Suffix = QStringLiteral(".run");

} // namespace

RunMarker::RunMarker(const QString &databasePath) : m_path(databasePath + Suffix) {}

QString RunMarker::set(const MeasurementKey &key, const QDateTime &began)
{
    const QByteArray content = "MainID=" + QByteArray::number(key.mainId, 'g', 17) + "\nLnr="
        + QByteArray::number(key.lnr) + "\nBegan=" + began.toString(Qt::ISODate).toLatin1() + "\n";
    SafeFileWriter writer(m_path);
    // An empty QString means success; otherwise the writer's own sentence on why the write failed
    // is returned.
    if (SafeFileWriter::writeFile(writer, content))
        return {};
    return writer.failureMessage();
}

QString RunMarker::clear()
{
    QFile file(m_path);
    // A mark that is already gone counts as cleared; errno is read right after the failed remove.
    if (!file.exists() || file.remove())
        return {};
    return SafeFileWriter::failureMessage(m_path, SafeFileWriter::reasonFor(errno, file.errorString()));
}

bool RunMarker::exists() const
{
    return QFile::exists(m_path);
}

std::optional<RunMarker::Entry> RunMarker::read() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Entry entry;
    bool haveMain = false, haveLnr = false;
    // Lines without '=' and unknown names are skipped; when a name repeats, the later line wins.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray name = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1).trimmed();
        if (name == "MainID")
            entry.key.mainId = value.toDouble(&haveMain);
        else if (name == "Lnr")
            entry.key.lnr = value.toLongLong(&haveLnr);
        else if (name == "Began")
            entry.began = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODate);
    }
    // Only MainID and Lnr are required; a missing or unparseable Began leaves an invalid QDateTime
    // in the entry.
    if (!haveMain || !haveLnr)
        return std::nullopt;
    return entry;
}
