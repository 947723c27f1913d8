// Every command guarded by a right, run by a tester who holds every right but that one:
// the command is refused with the message and nothing in the database changes.
#include "datamoduledatabase.h"
#include "fmessart.h"
#include "formpruef.h"
#include "formstart.h"
#include "loggedontester.h"
#include "planfixture.h"
#include "reorgdb.h"
#include "rights.h"
#include "standin.h"
#include "uitexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs the command; true when the command's own effect is absent.
using Command = std::function<bool(PlanFixture &)>;

struct GuardedCommand {
    const char *name;
    int right;
    Command run;
};

// Opens the plan editor, clicks its button `button` (when given) and reports whether its
// editing panels were enabled.
bool planEditorCommand(const char *button, bool *editable = nullptr)
{
    StandIn<TFMessArt> editor{FMessArt};
    editor.show();
    if (button)
        editor.findChild<QAbstractButton *>(QLatin1String(button))->click();
    if (editable)
        *editable = editor.findChild<QWidget *>(QStringLiteral("Panel1"))->isEnabled();
    return true;
}

const GuardedCommand Commands[] = {
    {"editing plans", rights::EditPlan,
     [](PlanFixture &) {
         bool editable = true;
         planEditorCommand(nullptr, &editable);
         return !editable;
     }},
    {"new plan", rights::NewPlan,
     [](PlanFixture &) { return planEditorCommand("BitBtn1"); }},
    {"deleting a plan", rights::DeleteSamples,
     [](PlanFixture &) { return planEditorCommand("ToolButton3"); }},
    {"deleting all measured data", rights::DeleteSamples,
     [](PlanFixture &f) {
         DataModuleDatabase working(*f.dm);
         TReorgDB window(working);
         f.dialogs.answers.append(true);
         f.dialogs.answers.append(true);
         window.Button2Click();
         return !globals::isSet(globals::AppClosing);
     }},
    {"tester window", rights::ManageTesters,
     [](PlanFixture &f) {
         Session session(*f.dm);
         TFormStart frame(session);
         StandIn<TFormPruef> testers{FormPruef};
         frame.Prfereingeben2Click();
         return !testers.isVisible();
     }},
};

} // namespace

class TestGuardedCommands : public QObject
{
    Q_OBJECT
private slots:
    void refusedWithoutTheRight_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < std::size(Commands); ++i)
            QTest::newRow(Commands[i].name) << int(i);
    }
    void refusedWithoutTheRight()
    {
        QFETCH(int, row);
        const GuardedCommand &command = Commands[row];
        globals::AppClosing = globals::FlagFalse;
        PlanFixture fixture;
        fixture.addPlan(PlanFixture::goodPlan(QStringLiteral("Plan A")));
        fixture.execute({"INSERT INTO skalen (SkalaID) VALUES ('S1')", "INSERT INTO StatMat (MainID, MessungNr) VALUES (1, 1)",
                         "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr) VALUES (1, 1, 1)",
                         "INSERT INTO PRUEFER (Pruefer) VALUES ('Anna'), ('Bernd')"});
        // Tester 1 lacks the right; tester 2 manages the testers, so the tester window is
        // not open to all.
        rights::Flags manager{};
        manager[rights::ManageTesters - 1] = true;
        rights::setTesters({{.code = LoggedOnTester::Code, .flags = LoggedOnTester::allRightsBut(command.right)},
                            {.code = 2, .flags = manager}});
        const QStringList before = snapshot(fixture);
        // Should a command not be refused, its modal window closes instead of blocking.
        QTimer guard;
        connect(&guard, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        guard.start(500);

        QVERIFY(command.run(fixture));
        QCOMPARE(fixture.dialogs.shown.size(), 1);
        QCOMPARE(fixture.dialogs.shown.first().text, numberedUiText(TextSlot::RightRefused));
        QCOMPARE(snapshot(fixture), before);
    }

    void allowedWithTheRight()
    {
        // The same tester with the right gets past the check of the simplest command.
        PlanFixture fixture;
        fixture.addPlan(PlanFixture::goodPlan(QStringLiteral("Plan A")));
        bool editable = false;
        planEditorCommand(nullptr, &editable);
        QVERIFY(editable);
        QVERIFY(fixture.dialogs.shown.isEmpty());
    }

private:
    static QStringList snapshot(PlanFixture &fixture)
    {
        QStringList state;
        for (const char *sql : {"SELECT COUNT(*) FROM MessArt", "SELECT COUNT(*) FROM StatMat", "SELECT COUNT(*) FROM werte",
                                "SELECT COUNT(*) FROM skalen", "SELECT group_concat(Pruefer || Passwort) FROM PRUEFER",
                                "SELECT Reserve || ActiveUserCode FROM SetUpSt"})
            state.append(fixture.dm->a5.queryValue(QString::fromLatin1(sql)).toString());
        return state;
    }
};

QTEST_MAIN(TestGuardedCommands)
#include "tst_guardedcommands.moc"
