// The archive's deletion of a selection, measured in one run and printed as ratios: 1000
// selected samples of 3 measurements with 1001 points each (and a row in every other table
// that depends on a sample) deleted by the archive window's "delete the selection" (the
// selection applied from its batch edits, then the samples deleted one transaction each,
// the progress bar moved and events processed after each), against raw SQL DELETEs of the
// same rows, also one transaction per sample. The two run alternately on fresh copies of
// one database after a warm-up round, printed as min / median / max. Run in databases that
// hold further, unselected samples of the same size, to show the time per sample stays flat
// as the file grows.
// Usage: bench_archivedeletion [folder for the temporary files] [unselected samples ...]
#include "alternating.h"
#include "database.h"
#include "formauswahl.h"
#include "generateddatabase.h"
#include "rights.h"
#include "session.h"
#include "tdm.h"
#include "transaction.h"
#include "yesdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int Selected = 1000;
constexpr int MeasurementsPerSample = 3;
constexpr int Points = 1001;
constexpr int Rounds = 3;
const QString SelectedBatch = QStringLiteral("SEL");
// The window's batch edits, from and to.
constexpr std::size_t BatchFrom = 4;
constexpr std::size_t BatchTo = 5;

// Every table that holds rows of a sample, children before their parents.
const char *const SampleTables[] = {"werte", "werte2", "WerteStat", "MessArtStatMat", "StatMat",
                                    "StatAll", "Balken", "MArtSkal", "skalen"};

// Samples 1..Selected in batch SEL, then `others` in batch KEEP; each with its measurements,
// their points and one row in every other dependent table.
bool generate(const QString &path, int others)
{
    return generateDatabase(
        path,
        {{QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ?) "
                         "INSERT INTO skalen (MainID, SkalaID, ChargenNr) "
                         "SELECT n, printf('P%06d', n), CASE WHEN n <= ? THEN ? ELSE 'KEEP' END FROM s"),
          {Selected + others, Selected, SelectedBatch}},
         {QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < ?) "
                         "INSERT INTO StatMat (Lnr, MainID, MessungNr) "
                         "SELECT (s.MainID - 1) * ? + k.n, s.MainID, k.n FROM skalen s, k ORDER BY 1"),
          {MeasurementsPerSample, MeasurementsPerSample}},
         {QStringLiteral("WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < ?) "
                         "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) "
                         "SELECT m.MainID, m.Lnr, p.n, p.n * 0.01, p.n * 0.5 FROM StatMat m, p "
                         "ORDER BY m.Lnr, p.n"),
          {Points}},
         {QStringLiteral("INSERT INTO werte2 (MainID, LnrStatMat, LaufendeNr) SELECT MainID, Lnr, 1 FROM StatMat"), {}},
         {QStringLiteral("INSERT INTO WerteStat (MainID, LnrStatMat, LaufendeNr) SELECT MainID, Lnr, 1 FROM StatMat"), {}},
         {QStringLiteral("INSERT INTO MessArtStatMat (MainID, LnrStatMat) SELECT MainID, Lnr FROM StatMat"), {}},
         {QStringLiteral("INSERT INTO StatAll (MainID) SELECT MainID FROM skalen"), {}},
         {QStringLiteral("INSERT INTO Balken (MainID) SELECT MainID FROM skalen"), {}},
         {QStringLiteral("INSERT INTO MArtSkal (MainID) SELECT MainID FROM skalen"), {}}});
}

// The archive window open on a database, the selected batch in its edits.
class OpenArchive
{
public:
    explicit OpenArchive(const QString &path)
    {
        if (!m_dm.a5.open(path) || !m_dm.OpenAll())
            return;
        m_window = std::make_unique<TFormAuswahl>(m_dm, m_session);
        m_windowBound.emplace(FormAuswahl, *m_window);
        m_window->show();
        QApplication::processEvents();
        m_window->edits[BatchFrom]->setText(SelectedBatch);
        m_window->edits[BatchTo]->setText(SelectedBatch);
    }
    // What "delete the selection" does; true when every selected sample is gone.
    bool deleteSelection()
    {
        if (!m_window)
            return false;
        m_window->Button1DeleteClick();
        return m_dm.a5.queryValue(QStringLiteral("SELECT COUNT(*) FROM skalen WHERE ChargenNr = ?"), {SelectedBatch})
                   .toInt() == 0;
    }

private:
    TDM m_dm;
    const ProgramWide<TDM>::Binding m_dmBound{DM, m_dm};
    Session m_session{m_dm};
    std::unique_ptr<TFormAuswahl> m_window;
    std::optional<ProgramWide<TFormAuswahl>::Binding> m_windowBound;
};

// The same rows deleted by plain statements keyed by MainID; true when all were.
bool rawDeletion(Database &db)
{
    const QueryResult ids = db.query(QStringLiteral("SELECT MainID FROM skalen WHERE ChargenNr = ?"), {SelectedBatch});
    for (const QVariantList &row : ids.rows) {
        Transaction tx = db.transaction();
        for (const char *table : SampleTables)
            if (!db.execute(QStringLiteral("DELETE FROM \"%1\" WHERE MainID = ?").arg(QLatin1String(table)), {row[0]}))
                return false;
        if (!tx.commit())
            return false;
    }
    return ids.rows.size() == std::size_t(Selected);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir scratch(argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("archive-XXXXXX"))
                                   : QDir::temp().filePath(QStringLiteral("archive-XXXXXX")));
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(QByteArray(argv[i]).toInt());
    if (sizes.empty())
        sizes = {0, 1000, 3000};
    YesDialogs dialogs;
    UserDialogs::install(&dialogs);
    rights::Flags all{};
    all.fill(true);
    rights::setTesters({{.code = 1, .flags = all}});
    rights::setActiveTester(1);

    std::printf("Deleting %d selected samples (%d measurements x %d points each), one transaction per sample, "
                "%d rounds after a warm-up\n",
                Selected, MeasurementsPerSample, Points, Rounds);
    int failures = 0;
    for (int others : sizes) {
        const QString built = scratch.filePath(QStringLiteral("built.abs"));
        const QString copy = scratch.filePath(QStringLiteral("copy.abs"));
        QFile::remove(built);
        if (!generate(built, others)) {
            std::fprintf(stderr, "could not build the database of %d other samples\n", others);
            return 1;
        }
        // Each side deletes from a fresh copy, opened untimed.
        const auto fresh = [&] {
            QFile::remove(copy);
            return QFile::copy(built, copy);
        };
        std::optional<Database> raw;
        std::optional<OpenArchive> archive;
        bool ok = true;
        const std::vector<Side> sides{
            {"raw SQL DELETEs", [&] { ok = rawDeletion(*raw) && ok; },
             [&] {
                 archive.reset();
                 raw.reset();
                 ok = fresh() && raw.emplace().open(copy) && ok;
             }},
            {"the archive window's deletion", [&] { ok = archive->deleteSelection() && ok; },
             [&] {
                 raw.reset();
                 archive.reset();
                 ok = fresh() && ok;
                 archive.emplace(copy);
             }},
        };
        const std::vector<std::vector<double>> times = alternate(1, Rounds, sides);
        raw.reset();
        archive.reset();
        heading("%d other samples, file %.0f MB:\n", others, double(QFileInfo(built).size()) / (1024.0 * 1024.0));
        printComparison(sides, times, "(goal <= 2)");
        const Spread perSample = spreadOf(times[1]);
        std::printf("  the window's deletion per sample: %.3f / %.3f / %.3f ms (min / median / max)\n",
                    perSample.min / Selected, perSample.median / Selected, perSample.max / Selected);
        failures += ok ? 0 : 1;
        QFile::remove(built);
        QFile::remove(copy);
    }
    std::printf("goal: ratio <= 2 and ms/sample flat as the file grows\n");
    rights::reset();
    UserDialogs::install(nullptr);
    return failures;
}
