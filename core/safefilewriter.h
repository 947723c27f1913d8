// Writes a file so that it is either complete or not changed at all. The new content goes
// to a temporary file beside the target; every write and the final flush are checked, and
// only a temporary file that holds every byte replaces the old file. On a full disk or a
// folder without write permission the old file stays as it was, and failureMessage()
// tells the user which file failed and what to do, in the program's language.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

class SafeFileWriter
{
public:
    explicit SafeFileWriter(const QString &path);

    // Creates the target's folder and the temporary file; false when either cannot be made.
    bool open();
    // Appends `bytes`; false when not every byte was written (then nothing more is written).
    bool write(const QByteArray &bytes);
    // Flushes and replaces the old file; false (old file untouched) when anything failed.
    bool commit();

    const QString &path() const { return m_path; }
    // The first failure was a full disk (or a file size limit).
    bool diskFull() const { return m_diskFull; }
    // "The file ... could not be written (reason). The old file is kept. Free disk space or
    // check the write permission of the folder." in German or English.
    QString failureMessage() const;

    // Opens, writes `content` whole and commits; the reason of a failure in `writer`.
    static bool writeFile(SafeFileWriter &writer, const QByteArray &content);

    // The user text for a failed write of `path` for `reason`.
    static QString failureMessage(const QString &path, const QString &reason);
    // Why a write failed, in the current language, from the failed call's errno (a full
    // disk, a missing permission, a read-only or failing disk, a missing folder); another
    // errno gives the system's own `systemText`.
    static QString reasonFor(int errnum, const QString &systemText);
    // Whether `errnum` says that the disk is full (or a file size limit was reached).
    static bool isDiskFull(int errnum);

private:
    bool fail(int errnum, const QString &systemText);

    QString m_path;
    QSaveFile m_file;
    QString m_error;
    bool m_diskFull = false;
};
