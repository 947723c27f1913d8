// The mark of a run in progress: a small file beside the database ("<database>.run") that
// names the measurement the run works on and when it began. A run sets it before it stores
// anything and clears it once the measurement is settled; a mark found at start-up names the
// measurement of an interrupted run. The file is written whole or not at all.
#pragma once

#include "curvestore.h"

#include <QDateTime>
#include <QString>

#include <optional>

class RunMarker
{
public:
    struct Entry {
        MeasurementKey key;
        QDateTime began;
    };

    explicit RunMarker(const QString &databasePath);

    // Marks `key`; empty on success, else the sentence why the file could not be written.
    [[nodiscard]] QString set(const MeasurementKey &key, const QDateTime &began);
    // Removes the mark; empty on success (also when there was none), else the sentence why
    // the file could not be removed.
    [[nodiscard]] QString clear();
    // The marked measurement; none when there is no mark or it cannot be read.
    std::optional<Entry> read() const;
    bool exists() const;
    const QString &path() const { return m_path; }

private:
    QString m_path;
};
