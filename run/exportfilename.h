// The file a spreadsheet export proposes and the folder it remembers afterwards.
#pragma once

#include <QString>

class ExportFileName
{
public:
    // `folder` joined with MakeValidFileName(skalaId + "_" + trimmed messungNr) + ".xlsx".
    // The name holds no separator and no dot before the extension, so it stays in `folder`.
    static QString proposal(const QString &folder, const QString &skalaId, const QString &messungNr);
    // The chosen file with ".xlsx" appended when it has no extension.
    static QString withExtension(const QString &chosen);
    // The folder to remember: the chosen file's own folder.
    static QString folderOf(const QString &chosen);
};
