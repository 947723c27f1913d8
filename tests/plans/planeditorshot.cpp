// Renders the plan editor with a realistic plan on every visible page into PNG files, so
// that the layout can be looked at: plan_editor_shot <output folder> [dictionary rows].
#include "fmessart.h"
#include "planfixture.h"
#include "settableglobals.h"
#include "standin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>

namespace {

// Loads "code<TAB>D<TAB>E" rows into the UI text table (German column).
void loadTexts(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file leaves every text empty.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        // QStringList::value gives an empty string for a missing cell, so short rows do no harm;
        // only the second cell, the German text, is used.
        const QStringList cells = in.readLine().split(u'\t');
        bool ok = false;
        const int code = cells.value(0).toInt(&ok);
        // Codes 1 to DictTextSlots fill slots 0 to DictTextSlots - 1, so code 1 goes to slot 0;
        // any other code, or a cell that is not a number, is ignored.
        if (ok && code >= 1 && code <= globals::DictTextSlots)
            settable::DictText[std::size_t(code - 1)] = cells.value(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);

    PlanFixture fixture(21);
    // All texts are emptied before loading, so every code the file leaves out stays empty.
    for (auto &text : settable::DictText)
        text.clear();
    if (argc > 2)
        loadTexts(QString::fromLocal8Bit(argv[2]));

    QVariantMap plan = PlanFixture::goodPlan(QStringLiteral("Druckfeder DF 12x40"));
    // insert replaces goodPlan's values for keys they share, such as MaxL, MaxU and KurveNach;
    // KurveNach stays 80 characters long.
    plan.insert({{"TextGraphX", "Federweg"}, {"TextGraphY", "Federkraft"}, {"StartKraft", 0.5},
                 {"StopKraft", 500.0}, {"StartWeg", 0.0}, {"StopWeg", 25.0}, {"StartZeit", 0.0},
                 {"StopZeit", 60.0}, {"MaxL", 120.0}, {"MaxU", 135.5}, {"LabMax", "Fmax"},
                 {"Step", 2.5}, {"Num2", 18.0}, {"Sollwert", 128.0},
                 {"KurveNach", QString("1000000000010110010000000000000000001000") + QString(40, u'0')},
                 {"Bemerkung", "Feder vor der Prüfung dreimal auf Block setzen.\nPrüfkraft nach DIN EN 13906-1."}});
    // Added first, so the plan list holds two plans when the editor opens.
    fixture.addPlan(PlanFixture::goodPlan(QStringLiteral("Zugfeder ZF 8x60")));
    fixture.addPlan(plan);

    StandIn<TFMessArt> editor{FMessArt};
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor))
        return 1;
    QTest::qWait(200);
    auto *pages = editor.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    // Hidden tabs are skipped; each file is named after the page widget's objectName, and any save
    // that fails ends the run with 1.
    for (int i = 0; i < pages->count(); ++i) {
        if (!pages->isTabVisible(i))
            continue;
        pages->setCurrentIndex(i);
        QTest::qWait(100);
        const QString file = QDir(out).filePath(QStringLiteral("plan-editor-%1.png").arg(pages->widget(i)->objectName()));
        if (!editor.grab().save(file))
            return 1;
    }
    return 0;
}
