// Dataset layer against raw SQLite, measured in one run and printed as ratios; the sides of
// each comparison run alternately after a warm-up, on the same rows:
//  1. storing one 10001-point curve (bulk append, and row by row) vs a raw prepared
//     INSERT, each in one transaction;
//  2. loading one measurement's points from a small file and from one of 1000
//     measurements (10 million points) vs a raw indexed SELECT;
//  3. opening the database with all tables (data module start) on both files.
// Usage: bench_dataset [folder for the temporary files]
#include "alternating.h"
#include "database.h"
#include "databasefile.h"
#include "generateddatabase.h"
#include "globals.h"
#include "mustwrite.h"
#include "table.h"
#include "tdm.h"
#include "transaction.h"
#include "userdialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Points = 10001;

struct Curve {
    std::vector<double> y;
    std::vector<double> x;
};

Curve makeCurve()
{
    Curve curve;
    for (int i = 0; i < Points; ++i) {
        curve.y.push_back(i * 0.5);
        curve.x.push_back(i * 0.01);
    }
    return curve;
}

// A database file with `samples` samples of `perSample` measurements of 10001 points,
// generated with set-based SQL.
bool generate(const QString &path, int samples, int perSample)
{
    return generateDatabase(
        path,
        {{QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ?) "
                         "INSERT INTO skalen (MainID, SkalaID) SELECT n, 'P-' || n FROM s"),
          {samples}},
         {QStringLiteral("WITH RECURSIVE m(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM m WHERE n < ?) "
                         "INSERT INTO StatMat (Lnr, MainID, MessungNr) "
                         "SELECT n, (n - 1) / ? + 1, (n - 1) % ? + 1 FROM m"),
          {samples * perSample, perSample, perSample}},
         {QStringLiteral("WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < ?) "
                         "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Haerte, Tiefe) "
                         "SELECT s.MainID, s.Lnr, p.n, p.n * 0.5, p.n * 0.01 FROM StatMat s, p "
                         "ORDER BY s.Lnr, p.n"),
          {Points}}});
}

void store(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("store.db"));
    QFile::remove(path);
    if (!generate(path, 1, 1))
        return;
    Database db;
    if (!db.open(path))
        return;
    const Curve curve = makeCurve();
    Table statMat(db, *schema::table(QStringLiteral("StatMat")));
    Table werte(db, *schema::table(QStringLiteral("werte")));
    const MasterLink &link = werte.definition().master;
    werte.linkToMaster(&statMat, link.masterFields, link.detailFields);
    statMat.open();
    werte.open();
    const QStringList fields{QStringLiteral("LaufendeNr"), QStringLiteral("Haerte"), QStringLiteral("Tiefe")};
    const QString insert = QStringLiteral(
        "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Haerte, Tiefe) VALUES (?, ?, ?, ?, ?)");

    // Every run stores into an empty table with a checkpointed journal.
    const auto emptyTable = [&] {
        mustExecute(db, QStringLiteral("DELETE FROM werte"));
        db.flush();
    };
    const std::vector<Side> sides{
        {"raw prepared INSERT",
         [&] {
             Transaction tx = db.transaction();
             sqlite3_stmt *stmt = db.prepared(insert);
             for (int i = 0; i < Points; ++i) {
                 sqlite3_reset(stmt);
                 sqlite3_bind_double(stmt, 1, 1);
                 sqlite3_bind_double(stmt, 2, 1);
                 sqlite3_bind_int(stmt, 3, i + 1);
                 sqlite3_bind_double(stmt, 4, curve.y[std::size_t(i)]);
                 sqlite3_bind_double(stmt, 5, curve.x[std::size_t(i)]);
                 sqlite3_step(stmt);
             }
             sqlite3_reset(stmt);
             mustCommit(db, tx);
         }},
        {"dataset append/setValue/post",
         [&] {
             Transaction tx = db.transaction();
             for (int i = 0; i < Points; ++i) {
                 werte.append();
                 werte.setValue(QStringLiteral("LaufendeNr"), i + 1);
                 werte.setValue(QStringLiteral("Haerte"), curve.y[std::size_t(i)]);
                 werte.setValue(QStringLiteral("Tiefe"), curve.x[std::size_t(i)]);
                 mustPost(werte);
             }
             mustCommit(db, tx);
         }},
        {"dataset appendRows",
         [&] {
             std::vector<QVariantList> rows;
             rows.reserve(Points);
             for (int i = 0; i < Points; ++i)
                 rows.push_back({i + 1, curve.y[std::size_t(i)], curve.x[std::size_t(i)]});
             mustAppendRows(werte, fields, rows);
         }},
    };
    heading("store one 10001-point curve, one transaction:\n");
    printComparison(sides, alternate(2, 15, sides, emptyTable), "(goal <= 1.5)");
}

// Loading one measurement's points from the file at `path` of `measurements` measurements:
// a raw indexed SELECT, the dataset view read in one query, and read and walked row by row.
void load(const QString &path, int measurements, const char *title)
{
    Database db;
    if (!db.open(path))
        return;
    Table statMat(db, *schema::table(QStringLiteral("StatMat")));
    Table werte(db, *schema::table(QStringLiteral("werte")));
    const MasterLink &link = werte.definition().master;
    werte.linkToMaster(&statMat, link.masterFields, link.detailFields);
    werte.setOrder(QStringLiteral("IMainIDLnrStatMat")); // as the data module shows points
    statMat.open();
    werte.open();
    double sink = 0;
    int lnr = 0;
    // Each round loads another measurement, spread over the file; every side of a round
    // loads the same one.
    int wanted = 1;
    const auto nextRound = [&] { wanted = lnr = (lnr + (measurements > 50 ? 37 : 1)) % measurements + 1; };
    const int haerte = werte.fieldIndex(QStringLiteral("Haerte"));
    const std::vector<Side> sides{
        {"raw SELECT",
         [&] {
             nextRound();
             sqlite3_stmt *stmt = db.prepared(QStringLiteral(
                 "SELECT Nummer, MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte, Tiefe2, Haerte2 FROM werte "
                 "WHERE MainID = (SELECT MainID FROM StatMat WHERE Lnr = ?1) AND LnrStatMat = ?1 ORDER BY LaufendeNr"));
             sqlite3_bind_int(stmt, 1, wanted);
             std::vector<std::array<double, 8>> rows;
             rows.reserve(Points);
             while (sqlite3_step(stmt) == SQLITE_ROW) {
                 std::array<double, 8> row{};
                 for (int c = 0; c < 8; ++c)
                     row[std::size_t(c)] = sqlite3_column_double(stmt, c);
                 rows.push_back(row);
             }
             sqlite3_reset(stmt);
             sink += rows.empty() ? 0 : rows.back()[5];
         }},
        {"dataset view read",
         [&] {
             statMat.locate(QStringLiteral("Lnr"), wanted);
             sink += werte.rowCount() * 0;
         }},
        {"dataset read and walked",
         [&] {
             statMat.locate(QStringLiteral("Lnr"), wanted == 1 && measurements > 1 ? 2 : 1);
             statMat.locate(QStringLiteral("Lnr"), wanted);
             for (werte.first(); !werte.atEnd(); werte.next())
                 sink += werte.value(haerte).toDouble() * 0;
         }},
    };
    heading("load one measurement's 10001 points, %s:\n", title);
    printComparison(sides, alternate(3, 25, sides), "(goal <= 1.5)");
    if (sink < 0)
        std::printf("%f\n", sink);
}

void openAll(const QString &path)
{
    globals::DatabaseFile = path;
    QFile ini(QDir(globals::AppDir).filePath(QStringLiteral("userforms.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[LastDir]\r\nDataDir=%1\r\n").arg(path).toUtf8());
    ini.close();
    TDM dm;
    const ProgramWide<TDM>::Binding dmBound(DM, dm);
    dm.DataModuleCreate();
    // What the main window shows first: the current row of every open table.
    for (const FieldInfo &f : dm.Table1->fields())
        dm.Table1->value(f.name);
    dm.TStatMat->value(QStringLiteral("Lnr"));
    dm.Table2->value(QStringLiteral("Haerte"));
    dm.TabSetUp->value(QStringLiteral("ActiveUserCode"));
}

// Message boxes of the data module go to the console, never to a modal window.
class ConsoleDialogs final : public UserDialogs
{
public:
    void showMessage(Kind, const QString &text) override { std::printf("message: %s\n", qPrintable(text)); }
    void showWithoutWaiting(Kind kind, const QString &text) override { showMessage(kind, text); }
    bool askYesNo(const QString &) override { return false; }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ConsoleDialogs dialogs;
    UserDialogs::install(&dialogs);
    QTemporaryDir temp(argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("bench-XXXXXX"))
                                : QDir::tempPath() + QStringLiteral("/bench-XXXXXX"));
    const QString folder = temp.path();
    globals::AppDir = folder;

    store(folder);

    const QString small = QDir(folder).filePath(QStringLiteral("small.db"));
    const QString large = QDir(folder).filePath(QStringLiteral("large.db"));
    QElapsedTimer timer;
    timer.start();
    if (!generate(small, 1, 10) || !generate(large, 100, 10)) {
        std::printf("generating the files failed\n");
        return 1;
    }
    std::printf("generated 10 and 1000 measurements of 10001 points in %.1f s (%.0f MB)\n", timer.elapsed() / 1000.0,
                QFileInfo(large).size() / 1e6);

    load(small, 10, "10 measurements");
    load(large, 1000, "1000 measurements");
    const std::vector<Side> opening{
        {"10 measurements", [&] { openAll(small); }},
        {"1000 measurements", [&] { openAll(large); }},
    };
    heading("open the database with all tables:\n");
    printComparison(opening, alternate(1, 7, opening), "(goal: about 1; each < 300 ms)");
    return 0;
}
