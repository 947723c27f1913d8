// Started by scripts/language-walk.sh in place of the program on the simulated bench: walks
// every window the main window reaches, in the language given, and for each saves a
// screenshot and a list of the texts it shows (captions, hints, accessible names, titles,
// menu items). The walk logs the Administrator on through the log-on dialog, opens the
// settings menu and each of its windows, the file dialogs, the info and log-on windows,
// the test-plan editor and its new-plan dialog, runs a measurement, previews its protocol
// from the graph window (and saves page 1 as a picture), opens the measured-values editor
// and its protocol preview, the questions and messages of the measurement list, the curve
// views, the new-sample dialog, the lookup editors, the tolerance curves (one made from the
// measurement) and the other editors of the plan editor's pop-up menus, and closes each
// again; last it switches to the other language through the settings menu.
// Controls that show neither text nor hint, and tool buttons without an accessible name,
// are listed in problems-<language>.txt.
// Usage (in the bench's working folder): language_walk_shot <output folder> <1 German | 2 English>
#include "fauflistmessungen.h"
#include "fheadtext.h"
#include "fmessart.h"
#include "formauflistfenster.h"
#include "formcomtest.h"
#include "formdataview.h"
#include "formmain.h"
#include "formstart.h"
#include "globals.h"
#include "graphseries.h"
#include "hvprot.h"
#include "inifile.h"
#include "multicurve.h"
#include "mustwrite.h"
#include "passworddlg.h"
#include "plotting.h"
#include "reportoutput.h"
#include "reserveoptions.h"
#include "startupsequence.h"
#include "table.h"
#include "tdm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QQueue>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QTabWidget>
#include <QTextStream>
#include <QTime>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>

namespace {

constexpr int TickMs = 350;

// The texts a widget shows to the eye and to a screen reader, one line each.
void listTexts(QWidget *widget, QTextStream &out, QStringList &problems, const QString &shot)
{
    const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                        : widget->objectName();
    const auto line = [&](const char *what, const QString &text) {
        if (!text.trimmed().isEmpty())
            out << name << '\t' << what << '\t' << QString(text).replace(u'\n', u'|') << '\n';
    };
    if (widget->isWindow())
        line("title", widget->windowTitle());
    line("hint", widget->toolTip());
    line("accessible", widget->accessibleName());
    if (auto *label = qobject_cast<QLabel *>(widget))
        line("text", label->text());
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        line("text", button->text());
        const bool iconOnly = button->text().trimmed().isEmpty();
        if (iconOnly && button->icon().isNull() && !widget->inherits("QTableCornerButton"))
            problems << shot + QStringLiteral(": button without text or picture: ") + name;
        // A screen reader names a button by its accessible name, else by a caption that is a word.
        static const QRegularExpression word(QStringLiteral("\\p{L}{2}"));
        const bool named = !widget->accessibleName().trimmed().isEmpty() || word.match(button->text()).hasMatch();
        if (qobject_cast<QToolButton *>(widget) && (widget->toolTip().isEmpty() || !named))
            problems << shot + QStringLiteral(": tool button without hint or accessible name: ") + name;
    }
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        line("title", group->title());
    if (auto *tabs = qobject_cast<QTabWidget *>(widget))
        for (int i = 0; i < tabs->count(); ++i)
            line("tab", tabs->tabText(i));
    if (auto *table = qobject_cast<QTableView *>(widget); table && table->model()) {
        for (int c = 0; c < table->model()->columnCount(); ++c)
            if (!table->isColumnHidden(c))
                line("column", table->model()->headerData(c, Qt::Horizontal).toString());
    }
    for (QAction *action : widget->actions())
        line("action", action->text());
    if (auto *menu = qobject_cast<QMenu *>(widget))
        for (QAction *action : menu->actions())
            line("item", action->text());
}

class Walk : public QObject
{
public:
    Walk(QString output, QString language) : m_output(std::move(output)), m_language(std::move(language))
    {
        m_timer.setInterval(TickMs);
        connect(&m_timer, &QTimer::timeout, this, &Walk::next);
    }

    // Each move runs on its own tick; a move may open a modal window and block, the next
    // moves then run inside that window's event loop.
    void add(std::function<void()> move) { m_moves.enqueue(std::move(move)); }
    void start() { m_timer.start(); }
    int failures() const { return m_failures; }

    // Saves the screen and the texts of the windows on it.
    void shot(const QString &name)
    {
        add([this, name] { take(name); });
    }
    // Presses START of the measurement list and saves the screen while the run draws; the
    // walk waits for the run to end.
    void run(const QString &name)
    {
        add([this, name] {
            m_timer.stop();
            QTimer during;
            bool taken = false;
            connect(&during, &QTimer::timeout, this, [&] {
                const auto *live = qobject_cast<QCPCurve *>(FormMain->series(graphseries::Live1));
                if (taken || !FormComTest->running() || live->dataCount() < 40)
                    return;
                taken = true;
                take(name);
            });
            during.start(20);
            FAuflistMessungen->NeueMessrMessenClick();
            during.stop();
            m_failures += !taken;
            m_timer.start();
        });
    }
    // Closes the pop-up menu or the modal window on top (as Esc would).
    void closeTop()
    {
        add([] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                popup->close();
                return;
            }
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
            else if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
    }
    // Clicks the button `name` of the modal window on top.
    void click(const char *name)
    {
        add([name] {
            if (QWidget *modal = QApplication::activeModalWidget())
                if (auto *button = modal->findChild<QAbstractButton *>(QLatin1String(name)))
                    button->click();
        });
    }
    // Opens a modal window, shows it, closes it.
    void modal(const QString &name, std::function<void()> open)
    {
        add(std::move(open));
        shot(name);
        closeTop();
    }

    void writeProblems()
    {
        QFile file(QDir(m_output).filePath(QStringLiteral("problems-%1.txt").arg(m_language)));
        if (file.open(QIODevice::WriteOnly | QIODevice::Text))
            QTextStream(&file) << m_problems.join(u'\n') << '\n';
    }

private:
    void take(const QString &name)
    {
        QApplication::processEvents();
        const QString base = QDir(m_output).filePath(name + QLatin1Char('-') + m_language);
        const bool saved = QApplication::primaryScreen()->grabWindow(0).save(base + QStringLiteral(".png"));
        std::fprintf(stderr, "%s.png %s\n", qPrintable(base), saved ? "written" : "NOT written");
        m_failures += !saved;
        QFile file(base + QStringLiteral(".txt"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            ++m_failures;
            return;
        }
        QTextStream out(&file);
        QWidget *top = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                         : QApplication::activeModalWidget();
        const QList<QWidget *> windows = top ? QList<QWidget *>{top} : QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (!window->isVisible())
                continue;
            out << "== " << window->objectName() << '\n';
            listTexts(window, out, m_problems, name);
            for (QWidget *child : window->findChildren<QWidget *>())
                if (child->isVisibleTo(window))
                    listTexts(child, out, m_problems, name);
        }
    }

    // A timer does not fire again while its own handler runs, so each move is posted: a move
    // that blocks in a modal window's event loop leaves the timer free for the next moves.
    void next()
    {
        if (m_moves.isEmpty())
            return;
        QMetaObject::invokeMethod(this, m_moves.dequeue(), Qt::QueuedConnection);
    }

    QString m_output;
    QString m_language;
    QQueue<std::function<void()>> m_moves;
    QTimer m_timer;
    QStringList m_problems;
    int m_failures = 0;
};

void addSamples()
{
    Database &db = DM->a5;
    mustExecute(db, QStringLiteral(R"(INSERT INTO "skalen" ("SkalaID", "ChargenNr", "PrueferCode", "Bemerk") )"
                                   R"(VALUES ('SIM-0000', 'CH-0', 1, 'ohne Prüfplan'))"));
    mustExecute(db,
                QStringLiteral(R"(INSERT INTO "skalen" ("SkalaID", "ChargenNr", "MessArtCode", "PrueferCode", "Bemerk") )"
                               R"(SELECT 'SIM-0001', 'CH-1', MAX("Code"), 1, 'Simulierter Prüfstand' FROM "MessArt")"));
    // The bench's plan leaves the cycle pause and the result windows empty, which the plan
    // editor refuses to close on.
    mustExecute(db, QStringLiteral(R"(UPDATE "MessArt" SET "Int3" = coalesce("Int3", 0), )"
                                   R"("MaxL" = coalesce("MaxL", 0), "MaxU" = coalesce("MaxU", 1000), )"
                                   R"("MidL" = coalesce("MidL", 0), "MidU" = coalesce("MidU", 1000), )"
                                   R"("MinL" = coalesce("MinL", 0), "MinU" = coalesce("MinU", 1000))"));
    DM->CloseAll();
    DM->OpenAll();
    DM->Table1->last();
}

void placeWindows()
{
    FormMain->setGeometry(20, 40, 630, 520);
    FAuflistMessungen->setGeometry(660, 40, 630, 420);
    FormAuflistfenster->setGeometry(660, 490, 630, 220);
    FHeadText->setGeometry(20, 590, 630, 370);
    for (QWidget *w : {static_cast<QWidget *>(FHeadText), static_cast<QWidget *>(FormAuflistfenster),
                       static_cast<QWidget *>(FAuflistMessungen), static_cast<QWidget *>(FormMain)})
        w->show();
}

// Four more measurements of the current sample, copies of the current one drawn out along
// a travel (the simulated bench moves nothing) and a little stronger each, so that the views
// have curves to show; the first of them becomes current. The plan overlays up to five
// curves, and the laboratory functions show the overlay's button in the measurement list.
void addOverlayMeasurements()
{
    Table &m = *DM->TStatMat;
    const QVariant mainId = m.value(QStringLiteral("MainID"));
    const QVariant source = m.value(QStringLiteral("Lnr"));
    const int number = m.asInt(QStringLiteral("MessungNr"));
    QVariant first;
    for (int k = 1; k <= 4; ++k) {
        mustExecute(DM->a5,
                    QStringLiteral(R"(INSERT INTO "StatMat" ("MainID", "MessungNr", "LnrMessung", "Datum", "Zeit") )"
                                   R"(VALUES (?, ?, ?, ?, ?))"),
                    {mainId, number + k, number + k, QDate::currentDate(), QTime::currentTime()});
        const qint64 lnr = DM->a5.lastInsertId();
        first = first.isNull() ? QVariant(lnr) : first;
        mustExecute(DM->a5,
                    QStringLiteral(R"(INSERT INTO "werte" ("MainID", "LnrStatMat", "LaufendeNr", "Tiefe", "Haerte", "Tiefe2", "Haerte2") )"
                                   R"(SELECT "MainID", ?, "LaufendeNr", "LaufendeNr" * ?, "Haerte" * ?, "LaufendeNr" * ?, "Haerte2" * ? )"
                                   R"(FROM "werte" WHERE "LnrStatMat" = ?)"),
                    {lnr, 0.02 * (1.0 + 0.03 * k), 1.0 + 0.06 * k, 0.02 * (1.0 + 0.03 * k), 1.0 + 0.06 * k, source});
    }
    mustExecute(DM->a5, QStringLiteral(R"(UPDATE "MessArt" SET "Num1" = 5)"));
    Table &setUp = *DM->TabSetUp;
    setUp.setValue(QStringLiteral("Reserve"), ReserveOptions::withDigit(setUp.asText(QStringLiteral("Reserve")),
                                                                        ReserveOptions::LabFunctionsPosition, 1));
    if (!setUp.post())
        qWarning("settings not written: %s", qPrintable(setUp.lastError()));
    DM->TabMessArt->refresh();
    m.refresh();
    m.locate(QStringLiteral("Lnr"), first);
    FAuflistMessungen->hide();
    FAuflistMessungen->show();
}

// The single-curve analysis beside the graph, its cursors at a third and two thirds of the curve.
void showCurveAnalysis()
{
    FAuflistMessungen->findChild<QToolButton *>(QStringLiteral("SpeedButton8"))->click();
    FormDataView->setGeometry(660, 40, 700, 640);
    const int last = FormDataView->VGRightMove->maximum();
    FormDataView->VGLeftMove->setValue(last / 3);
    FormDataView->VGRightMove->setValue(2 * last / 3);
}

QAbstractButton *mainButton(const char *name)
{
    return FormStart->findChild<QAbstractButton *>(QLatin1String(name));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: language_walk_shot <output folder> <language>\n", stderr);
        return 2;
    }
    const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int language = QByteArray(argv[2]).toInt();
    QDir().mkpath(output);
    IniFile ini;
    ini.load(QStringLiteral("userforms.ini"));
    ini.writeInt(QStringLiteral("LastDir"), QStringLiteral("Language"), language);
    ini.save(QStringLiteral("userforms.ini"));

    StartupSequence startup;
    startup.createAll();
    Walk walk(output, language == globals::LangGerman ? QStringLiteral("de") : QStringLiteral("en"));

    // The log-on dialog first, as a tester sees it; then the Administrator (no password).
    walk.add([] { FormStart->ChangeUser(); });
    walk.shot(QStringLiteral("01-logon"));
    walk.add([] { PasswordDlg->DBCtrlGrid1Click(); });
    walk.add([] {
        addSamples();
        placeWindows();
    });
    walk.shot(QStringLiteral("02-main"));
    walk.add([] { mainButton("ToolButton14")->click(); });
    walk.shot(QStringLiteral("03-settings-menu"));
    walk.closeTop();
    walk.modal(QStringLiteral("04-testers"), [] { FormStart->Prfereingeben2Click(); });
    walk.modal(QStringLiteral("05-options"), [] { FormStart->Firmenanschrift2Click(); });
    walk.modal(QStringLiteral("06-device-setup"), [] { FormStart->Schnittstelle2Click(); });
    walk.modal(QStringLiteral("07-maintenance"), [] { FormStart->ReorgClick(); });
    walk.add([] { placeWindows(); });
    walk.modal(QStringLiteral("08-motor"), [] { FormStart->MotorfunktionenClick(); });
    walk.modal(QStringLiteral("09-info"), [] { FormStart->Info2Click(); });
    walk.add([] { FormStart->Operator1Click(); });
    walk.shot(QStringLiteral("10-logon-again"));
    walk.add([] { PasswordDlg->DBCtrlGrid1Click(); });
    walk.modal(QStringLiteral("11-open-database"), [] { mainButton("ToolButton15")->click(); });
    walk.modal(QStringLiteral("12-copy-database"), [] { mainButton("ToolButton18")->click(); });
    walk.add([] { FormStart->GerteingebenClick(); });
    walk.shot(QStringLiteral("13-plan-editor"));
    walk.click("BitBtn1");
    walk.shot(QStringLiteral("14-new-plan"));
    walk.closeTop();
    walk.closeTop();
    // A sample without a test plan cannot be measured.
    walk.add([] { DM->Table1->first(); });
    walk.modal(QStringLiteral("16-start-without-plan"), [] { FAuflistMessungen->NeueMessrMessenClick(); });
    walk.add([] { DM->Table1->last(); });
    walk.run(QStringLiteral("17-run"));
    walk.add([] { FormMain->toggleStatistics(); });
    walk.shot(QStringLiteral("18-after-run"));
    // The graph window's print command: the protocol's preview; page 1 of the protocol as a picture.
    walk.modal(QStringLiteral("18a-protocol-preview"), [] { FormMain->ButtonPrintGrClick(); });
    walk.add([&output, language] {
        THVProt protocol(*DM, *FormMain);
        const QString page = QDir(output).filePath(QStringLiteral("18b-protocol-page-%1.png")
                                                       .arg(language == globals::LangGerman ? "de" : "en"));
        reportoutput::pageImage(protocol.QuickRep1BeforePrint(), 0, 100).save(page);
    });
    walk.modal(QStringLiteral("19-values-editor"), [] { FormMain->MesswerteClick(); });
    // The editor's print command runs the same preview over the editor.
    walk.add([] { FormMain->MesswerteClick(); });
    walk.click("ToolButtonPrint");
    walk.shot(QStringLiteral("19a-values-editor-protocol"));
    walk.closeTop();
    walk.closeTop();
    walk.modal(QStringLiteral("20-plan-summary"), [] { FAuflistMessungen->showPlanCopy(); });
    walk.modal(QStringLiteral("21-delete-question"), [] { FAuflistMessungen->MessreiheDelClick(); });
    walk.add([] { addOverlayMeasurements(); });
    walk.add([] { showCurveAnalysis(); });
    walk.shot(QStringLiteral("21b-curve-analysis"));
    walk.add([] { FormDataView->close(); });
    walk.modal(QStringLiteral("21c-multi-curve"), [] {
        MultiCurve->setGeometry(40, 60, 900, 640);
        FAuflistMessungen->findChild<QToolButton *>(QStringLiteral("SpeedButton3"))->click();
    });
    // The master-data editors: the new sample from the main window, the lookup editors of the
    // settings menu, then the plan editor's pop-up items, among them a tolerance curve made
    // from the measurement just run.
    walk.modal(QStringLiteral("30-new-sample"), [] { mainButton("ToolButton3")->click(); });
    walk.modal(QStringLiteral("31-scales"), [] { FormStart->findChild<QAction *>("SkalaEingeben2")->trigger(); });
    walk.modal(QStringLiteral("32-customers"),
               [] { FormStart->findChild<QAction *>("Kundenanschriffteingeben3")->trigger(); });
    walk.modal(QStringLiteral("33-verdict-texts"), [] { FormStart->findChild<QAction *>("Urteileingeben2")->trigger(); });
    walk.modal(QStringLiteral("34-field-captions"),
               [] { FormStart->findChild<QAction *>("BeschriftungderFelder2")->trigger(); });
    walk.add([] { FormStart->GerteingebenClick(); });
    walk.add([] { FMessArt->findChild<QAction *>("Toleranzgrenzenbearbeiten1")->trigger(); });
    walk.click("BitBtn1");
    walk.add([] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->findChild<QLineEdit *>("Edit1")->setText(QStringLiteral("Band Zugversuch"));
    });
    walk.shot(QStringLiteral("35-new-tolerance-curve"));
    walk.click("Panel5");
    walk.shot(QStringLiteral("36-buffer-count"));
    walk.closeTop();
    walk.shot(QStringLiteral("37-tolerance-curves"));
    walk.closeTop();
    for (const char *item : {"Einheitenbearbeiten1", "N661", "Sensoreinstellungen1", "FSchrauben1", "FFestigkeit1",
                             "SetZoom1", "SchritteHV1"})
        walk.modal(QStringLiteral("38-plan-popup-%1").arg(QLatin1String(item)),
                   [item] { FMessArt->findChild<QAction *>(QLatin1String(item))->trigger(); });
    walk.closeTop();
    // The switch to the other language through the settings menu, as a user makes it.
    walk.add([language] {
        const char *other = language == globals::LangGerman ? "English1" : "Deutsch1";
        FormStart->findChild<QAction *>(QLatin1String(other))->trigger();
    });
    walk.shot(QStringLiteral("22-switched"));
    walk.add([] { mainButton("ToolButton14")->click(); });
    walk.shot(QStringLiteral("23-switched-settings-menu"));
    walk.closeTop();
    walk.add([&walk] {
        walk.writeProblems();
        FormStart->close();
        QCoreApplication::quit();
    });

    // The walk logs on itself, in place of the log-on the first activation would run.
    FormStart->setLogonDialog([] { PasswordDlg->exec(); });
    QObject::connect(FormStart, &TFormStart::shown, FormStart, [&walk] { walk.start(); });
    FormStart->show();
    const int rc = app.exec();
    return rc != 0 ? rc : walk.failures();
}
