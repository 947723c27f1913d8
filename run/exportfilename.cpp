// Default names are cleaned of every character that could leave the folder.
#include "exportfilename.h"

#include "texthelpers.h"

#include <QDir>
#include <QFileInfo>

QString ExportFileName::proposal(const QString &folder, const QString &skalaId, const QString &messungNr)
{
    // Only messungNr is trimmed, and only before MakeValidFileName cleans the joined name; skalaId
    // is used as it stands.
    const QString name = MakeValidFileName(skalaId + QLatin1Char('_') + messungNr.trimmed());
    return QDir(folder).filePath(name + QStringLiteral(".xlsx"));
}

QString ExportFileName::withExtension(const QString &chosen)
{
    // A name with any suffix is kept: "run.csv" stays "run.csv".
    return QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".xlsx") : chosen;
}

QString ExportFileName::folderOf(const QString &chosen)
{
    // absolutePath resolves a relative choice against the working directory.
    return QFileInfo(chosen).absolutePath();
}
