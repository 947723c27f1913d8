// Writing export files so that a failure never damages what was there: every write and the
// flush are checked, and on failure the old file stays as it was. Each call returns the
// user's message of a failure (which file, why, what to do), or an empty text on success.
#pragma once

#include <QByteArray>
#include <QString>

namespace exportfile {

// Creates or replaces `path` with `bytes`; the new content is written beside it and
// renamed over it at the end.
QString replace(const QString &path, const QByteArray &bytes);
// Appends `bytes` to the existing file `path`; on failure the file is cut back to its old
// length.
QString append(const QString &path, const QByteArray &bytes);

} // namespace exportfile
