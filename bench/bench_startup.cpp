// Start-up of the program to the log-on dialog, where it can be used, on a database of 10^8
// points against the delivered database, measured in one run and printed as ratios: each
// start is a process of its own, running the program's start-up sequence in a folder whose
// Data/standard.abs is the one database or the other; the time runs from starting the
// process to the log-on dialog showing (and, for comparison, to the main window showing).
// The two databases start alternately after a warm-up round, printed as min / median / max.
// The large database is made once (some minutes, some gigabytes) and kept beside this
// program for later runs.
// Usage: bench_startup [rounds]
#include "alternating.h"
#include "formstart.h"
#include "passworddlg.h"
#include "programstart.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int Samples = 1000;
constexpr int MeasurementsPerSample = 10;
constexpr int PointsPerMeasurement = 10000;   // 10^8 points in all
constexpr int DefaultRounds = 5;
const char *const StartFlag = "--start";

// Child: the program's start-up in the current folder, as its main runs it; prints a line
// when the main window shows and one when the log-on dialog shows, then ends at once.
int startProgram(int argc, char *argv[])
{
    QApplication app(argc, argv);
    struct LogOnWatch : QObject {
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && PasswordDlg && watched == static_cast<QObject *>(PasswordDlg)) {
                std::printf("log-on\n");
                std::fflush(stdout);
                _exit(0);
            }
            return false;
        }
    } watch;
    app.installEventFilter(&watch);
    return programstart::run(app, [](TFormStart &main) {
        QObject::connect(&main, &TFormStart::shown, [] {
            std::printf("main window\n");
            std::fflush(stdout);
        });
    });
}

bool execute(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s: %s\n", sql, error);
    sqlite3_free(error);
    return false;
}

// The delivered database with Samples samples of MeasurementsPerSample measurements of
// PointsPerMeasurement points each, made at `path` unless it is there.
bool makeLarge(const QString &delivered, const QString &path)
{
    if (QFileInfo::exists(path))
        return true;
    const QString building = path + QStringLiteral(".building");
    QFile::remove(building);
    if (!QFile::copy(delivered, building))
        return false;
    QFile(building).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    std::printf("making the database of 10^8 points once: %s\n", qPrintable(path));
    std::fflush(stdout);
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open(building.toUtf8().constData(), &db) == SQLITE_OK;
    const QByteArray fill =
        QStringLiteral(
            "PRAGMA synchronous = OFF; BEGIN;"
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
            "INSERT INTO skalen (MainID, SkalaID, ChargenNr, Datum) "
            "SELECT n, printf('P%06d', n), 'C', date('2020-01-01', '+' || (n / 10) || ' days') FROM s;"
            "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < %2) "
            "INSERT INTO StatMat (Lnr, MainID, MessungNr) "
            "SELECT (s.MainID - 1) * %2 + k.n, s.MainID, k.n FROM skalen s, k ORDER BY 1;"
            "WITH RECURSIVE p(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM p WHERE n < %3 - 1) "
            "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) "
            "SELECT 1 + p.n / (%2 * %4), 1 + p.n / %4, 1 + p.n % %4, (p.n % %4) * 0.001, (p.n % 5000) * 0.2 FROM p;"
            "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);")
            .arg(Samples)
            .arg(MeasurementsPerSample)
            .arg(qint64(Samples) * MeasurementsPerSample * PointsPerMeasurement)
            .arg(PointsPerMeasurement)
            .toUtf8();
    ok = ok && execute(db, fill.constData());
    sqlite3_close(db);
    return ok && QFile::rename(building, path);
}

// A program folder whose Data/standard.abs is `database` (linked, not copied).
bool makeFolder(const QString &folder, const QString &database)
{
    return QDir().mkpath(folder + QStringLiteral("/Data"))
           && QFile::link(QFileInfo(database).absoluteFilePath(), folder + QStringLiteral("/Data/standard.abs"));
}

struct StartTimes {
    double mainWindow = -1;
    double logOn = -1;
};

// One start of the program in `folder`: the milliseconds to its main window and to its
// log-on dialog.
StartTimes startIn(const QString &folder, const QString &self)
{
    StartTimes times;
    QProcess program;
    program.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    program.start(self, {QString::fromLatin1(StartFlag)});
    while (times.logOn < 0 && program.waitForReadyRead(120000)) {
        while (program.canReadLine()) {
            const QByteArray line = program.readLine().trimmed();
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            if (line == "main window")
                times.mainWindow = ms;
            else if (line == "log-on")
                times.logOn = ms;
        }
    }
    program.waitForFinished(10000);
    return times;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], StartFlag) == 0)
        return startProgram(argc, argv);
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : DefaultRounds;
    const QString self = QCoreApplication::applicationFilePath();
    const QString large = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("startup-1e8-points.abs"));
    if (!makeLarge(QStringLiteral(VG_STANDARD_DATABASE), large)) {
        std::printf("making the large database failed\n");
        return 1;
    }
    QTemporaryDir scratch;
    const QString deliveredFolder = scratch.filePath(QStringLiteral("delivered"));
    const QString largeFolder = scratch.filePath(QStringLiteral("large"));
    // The program writes into its database: each folder gets its own copy of the small one,
    // and the large one is used in place.
    const QString deliveredCopy = scratch.filePath(QStringLiteral("delivered.abs"));
    if (!QFile::copy(QStringLiteral(VG_STANDARD_DATABASE), deliveredCopy)
        || !QFile(deliveredCopy).setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || !makeFolder(deliveredFolder, deliveredCopy) || !makeFolder(largeFolder, large)) {
        std::printf("preparing the program folders failed\n");
        return 1;
    }

    std::vector<double> mainWindow[2];
    bool ok = true;
    const auto side = [&](const QString &folder, int index) {
        const StartTimes times = startIn(folder, self);
        ok = ok && times.logOn > 0 && times.mainWindow > 0;
        mainWindow[index].push_back(times.mainWindow);
    };
    const std::vector<Side> sides{
        {"delivered database", [&] { side(deliveredFolder, 0); }},
        {"database of 10^8 points", [&] { side(largeFolder, 1); }},
    };
    const std::vector<std::vector<double>> times = alternate(1, rounds, sides);
    if (!ok) {
        std::printf("a start did not reach the log-on dialog\n");
        return 1;
    }
    heading("start-up to the log-on dialog, %d rounds after a warm-up:\n", rounds);
    printComparison(sides, times, "(goal <= 1.2)");
    // The warm-up round's main-window times are left out, as alternate() leaves out its times.
    std::vector<std::vector<double>> toMainWindow;
    for (const std::vector<double> &all : mainWindow)
        toMainWindow.emplace_back(all.begin() + 1, all.end());
    std::printf("start-up to the main window, the same starts:\n");
    printComparison(sides, toMainWindow);
    return 0;
}
