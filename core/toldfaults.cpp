// The faults told so far in this session. The disk of a file is its file system (st_dev of
// the nearest existing folder), so the database and the settings file beside it share one.
#include "toldfaults.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <optional>

#include <sys/stat.h>

namespace toldfaults {
namespace {

struct Told {
    QStringList lasting;      // noted lasting faults
    QSet<QString> shown;      // those of them a shown message carried
    QSet<dev_t> fullDisks;    // told to be full
    QHash<QString, dev_t> fullDiskTexts;   // texts saying that a disk is full
};

Told &told()
{
    static Told state;
    return state;
}

// The file system of `path`, or nothing when no folder above it exists.
std::optional<dev_t> diskOf(const QString &path)
{
    QString folder = QFileInfo(path).absolutePath();
    for (;;) {
        struct stat info {};
        if (::stat(QFile::encodeName(folder).constData(), &info) == 0)
            return info.st_dev;
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return std::nullopt;
        folder = parent;
    }
}

} // namespace

void noteLasting(const QString &sentence)
{
    if (!sentence.isEmpty() && !told().lasting.contains(sentence))
        told().lasting.append(sentence);
}

bool toBeShown(const QString &text)
{
    bool carriesFault = false;
    bool carriesNew = false;
    for (const QString &fault : std::as_const(told().lasting)) {
        if (text.contains(fault)) {
            carriesFault = true;
            carriesNew = carriesNew || !told().shown.contains(fault);
        }
    }
    noteShown(text);
    return carriesNew || !carriesFault;
}

void noteShown(const QString &text)
{
    for (const QString &fault : std::as_const(told().lasting)) {
        if (text.contains(fault))
            told().shown.insert(fault);
    }
    for (auto it = told().fullDiskTexts.cbegin(); it != told().fullDiskTexts.cend(); ++it) {
        if (text.contains(it.key()))
            told().fullDisks.insert(it.value());
    }
}

void noteDiskFullText(const QString &path, const QString &text)
{
    if (const std::optional<dev_t> disk = diskOf(path); disk && !text.isEmpty())
        told().fullDiskTexts.insert(text, *disk);
}

bool diskFullTold(const QString &path)
{
    const std::optional<dev_t> disk = diskOf(path);
    return disk && told().fullDisks.contains(*disk);
}

void noteDiskHasRoom(const QString &path)
{
    const std::optional<dev_t> disk = diskOf(path);
    if (!disk || !told().fullDisks.remove(*disk))
        return;
    for (auto it = told().fullDiskTexts.cbegin(); it != told().fullDiskTexts.cend(); ++it) {
        if (it.value() == *disk)
            told().shown.remove(it.key());
    }
}

void reset()
{
    told() = Told{};
}

} // namespace toldfaults
