// The project object: lets the user pick the working database file and copies the working
// database into a new file that then becomes the working one. A file is checked before
// the working database is given up, so a bad pick or a failed copy keeps it open.
#pragma once

#include "programwide.h"

#include <QObject>
#include <QString>

class WorkingDatabase;

class TFDBProjekt : public QObject
{
    Q_OBJECT
public:
    explicit TFDBProjekt(QObject *parent = nullptr);

    // The owner of the working database (not owned; must be set before the commands run).
    void setWorkingDatabase(WorkingDatabase *working) { m_working = working; }

    // Picks a database file (title slot 655). A usable pick becomes the working database,
    // is written to LastDir/DataDir and clears NoDatabase; an unusable one is refused with
    // the reason. Cancelling while NoDatabase is set shows the "no database" message and
    // sets AppClosing. True when the working database changed.
    bool openDatabase();
    // Copies the working database into a file chosen by the user (title slots 656 + 657)
    // and continues on the copy. The working file as target is refused; on any failure
    // no partial file stays, the old database stays working and DataDir unchanged.
    // True when the copy became the working database.
    bool copyDatabase();

    // The two-line message shown when no database was picked at start-up, in `langNo`.
    static QString noDatabaseChosenText(int langNo);

signals:
    // The working database file changed: captions and windows follow.
    void databaseChanged();

private:
    bool switchTo(const QString &path);

    WorkingDatabase *m_working = nullptr;
};

inline ProgramWide<TFDBProjekt> FDBProjekt;
