// Shows the measured-values editor on a simulated two-curve measurement (a spring pressed
// 6 mm and released) and saves what the screen shows, then once more after the Y zeroing.
// Usage: form_messwerte_shot <output folder> [dictionary rows]
#include "datamodulefixture.h"
#include "formmesswerte.h"
#include "settableglobals.h"
#include "session.h"
#include "storedevaluation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

// German texts of "code<TAB>D<TAB>E" rows (code = slot + 1) into the UI text table.
void loadTexts(const QString &rowsFile)
{
    QFile file(rowsFile);
    // A missing or unreadable rows file leaves the texts unchanged.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList cells = in.readLine().split(u'\t');
        bool ok = false;
        // Rows whose first cell is not an integer in 1..DictTextSlots are skipped; code 1 fills
        // slot 0, and a missing second cell stores an empty string.
        const int code = cells.value(0).toInt(&ok);
        if (ok && code >= 1 && code <= globals::DictTextSlots)
            settable::DictText[std::size_t(code - 1)] = cells.value(1);
    }
}

bool saveScreen(QWidget &window, const QString &path)
{
    // The capture takes the screen area under the frame, so it includes the title bar and anything
    // covering the window.
    const QRect frame = window.frameGeometry();
    return window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(path);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: form_messwerte_shot <output folder> [dictionary rows]\n");
        // Exit code 2 marks a usage error, 1 a failed run.
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    DataModuleFixture data(QStringLiteral("shot.abs"));
    // The maker texts are set first so the rows file can overwrite them.
    globals::SetMakerTexts();
    if (argc > 2)
        loadTexts(QString::fromLocal8Bit(argv[2]));
    data.insert(QStringLiteral("MessArt"), {{QStringLiteral("Bezeichnung"), QStringLiteral("Feder")},
                                            {QStringLiteral("Reihen"), 2}, {QStringLiteral("X1kanalCode"), 2}});
    data.insert(QStringLiteral("SetUpSt"), {{QStringLiteral("Reserve"), QStringLiteral("000000000001")},
                                            {QStringLiteral("Korrekturfaktor"), 0.002}});
    data.insert(QStringLiteral("skalen"), {{QStringLiteral("SkalaID"), QStringLiteral("F-2041")}});
    const qint64 sample = data.dm->a5.lastInsertId();
    data.insert(QStringLiteral("StatMat"), {{QStringLiteral("MainID"), sample}, {QStringLiteral("MessungNr"), 1}});
    const qint64 lnr = data.dm->a5.lastInsertId();
    // n = 0..120 gives travel 0 to 6.0 mm in 0.05 steps; force rises from 12 towards 60 (about
    // 57.6 at 6 mm) with a ±0.3 ripple, and the return curve sits 0.02 mm further out at 92% of
    // the force.
    constexpr int Points = 121;
    for (int n = 0; n < Points; ++n) {
        const double travel = 0.05 * n;
        const double force = 12.0 + 48.0 * (1.0 - std::exp(-travel / 2.0)) + 0.3 * std::sin(n);
        data.insert(QStringLiteral("werte"),
                    {{QStringLiteral("MainID"), sample}, {QStringLiteral("LnrStatMat"), lnr},
                     {QStringLiteral("LaufendeNr"), n + 1}, {QStringLiteral("Tiefe"), travel},
                     {QStringLiteral("Haerte"), force}, {QStringLiteral("Tiefe2"), travel + 0.02},
                     {QStringLiteral("Haerte2"), force * 0.92}});
    }
    // Opened after all inserts so the data module's tables see the new rows.
    data.openAll();
    Session session(*data.dm);
    // The lambda keeps a reference to data, which lives until main returns.
    StoredEvaluation evaluation([&data] { return planSnapshotOf(*data.dm->TabMessArt); });
    // Evaluated once so the stored statistics exist before the form opens; a failure only warns,
    // and the pictures are still taken.
    if (const Result<void> judged = evaluation.reevaluate(data.dm->a5, lnr); !judged)
        qWarning("evaluation failed: %s", qPrintable(judged.error()));

    TFormMesswerte form(*data.dm, session, evaluation);
    if (!form.openOn(lnr))
        return 1;
    form.show();
    form.resize(640, 600);
    // Twenty rounds of event processing give layout and painting time to finish before each
    // capture.
    const auto settle = [&] {
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    };
    settle();
    bool saved = saveScreen(form, out + QStringLiteral("/values-editor-open.png"));
    form.findChild<QAbstractButton *>(QStringLiteral("ToolButton1"))->click();
    settle();
    // The second capture is attempted even if the first failed, and a failure of either makes the
    // exit code 1.
    saved = saveScreen(form, out + QStringLiteral("/values-editor-zeroed.png")) && saved;
    return saved ? 0 : 1;
}
