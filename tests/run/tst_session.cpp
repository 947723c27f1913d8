// The session: the plan it takes for the current sample (and the run mode it hands the lower
// layers), the options it applies from the settings record, and the run state it reads off
// the run command.
#include "formauflistfenster.h"
#include "formdialognew.h"
#include "formmain.h"
#include "formmesswerte.h"
#include "globals.h"
#include "graphlistfixture.h"
#include "planrow.h"
#include "reserveoptions.h"
#include "runcommand.h"
#include "session.h"
#include "settableglobals.h"
#include "standin.h"
#include "storedevaluation.h"
#include "table.h"
#include "tdm.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <array>
#include <functional>
#include <map>
#include <tuple>

namespace {

// Plan 3 in the limit-depth mode with sample 1 (S-1) on it, plan 5 driving by X with sample 2
// (S-2); sample 1 has measurement 7 with three points.
struct TwoPlans {
    TwoPlans()
    {
        db.insert(QStringLiteral("MessArt"), {{QStringLiteral("Code"), 3}, {QStringLiteral("KraftModus"), 11}});
        db.insert(QStringLiteral("MessArt"), {{QStringLiteral("Code"), 5}, {QStringLiteral("KraftModus"), 3}});
        db.insert(QStringLiteral("skalen"), {{QStringLiteral("MainID"), 1}, {QStringLiteral("SkalaID"), QStringLiteral("S-1")},
                                             {QStringLiteral("MessArtCode"), 3}});
        db.insert(QStringLiteral("skalen"), {{QStringLiteral("MainID"), 2}, {QStringLiteral("SkalaID"), QStringLiteral("S-2")},
                                             {QStringLiteral("MessArtCode"), 5}});
        db.addMeasurement(1, MeasurementOfSample1, 1);
        db.addPoints(1, MeasurementOfSample1, 3);
        db.openAll();
        QObject::connect(&session, &Session::planChanged, &session,
                         [this](const PlanSnapshot &plan) { announced.append(plan); });
    }
    Table &plans() { return *db.dm->TabMessArt; }
    static constexpr int MeasurementOfSample1 = 7;

    GraphListFixture db;
    Session session{*db.dm};
    QList<PlanSnapshot> announced;
};

// A move to another sample as one of the program's places makes it, after the session
// showed sample `from` and `prepare` ran.
struct SampleMove {
    using Step = std::function<void(TwoPlans &, TFormMain &graph)>;
    int from;
    Step prepare;
    Step move;
};

const std::map<QString, SampleMove> &sampleMoves()
{
    static const std::map<QString, SampleMove> moves{
        {QStringLiteral("values window opens a measurement"),
         {2, {}, [](TwoPlans &f, TFormMain &) {
              StoredEvaluation evaluation([&f] { return f.session.plan(); });
              TFormMesswerte editor(*f.db.dm, f.session, evaluation);
              QVERIFY(editor.openOn(TwoPlans::MeasurementOfSample1));
          }}},
        {QStringLiteral("sample list search"),
         {1, {}, [](TwoPlans &f, TFormMain &) {
              StandIn<TFormAuflistfenster> list{FormAuflistfenster, f.session};
              list.Edit1->setText(QStringLiteral("s-2"));
          }}},
        {QStringLiteral("graph window back to the remembered sample"),
         {1,
          [](TwoPlans &f, TFormMain &graph) {
              graph.StoreMyMessNr();
              QVERIFY(f.session.showSample(2));
          },
          [](TwoPlans &, TFormMain &graph) { QVERIFY(graph.ReadMyMessNr()); }}},
        {QStringLiteral("new sample copied from the current one"),
         {1, {}, [](TwoPlans &f, TFormMain &) {
              TFormDialogNew dialog(*f.db.dm);
              QObject::connect(&dialog, &TFormDialogNew::sampleCreated, &f.session, &Session::showNewSample);
              dialog.Edit1->setText(QStringLiteral("S-3"));
              dialog.Panel1Click();
          }}},
    };
    return moves;
}

QString reserveWith(bool hints, bool autoExport, bool motor)
{
    QString reserve(ReserveOptions::Length, u'0');
    reserve = ReserveOptions::withDigit(reserve, ReserveOptions::HintsPosition, hints ? 1 : 0);
    reserve = ReserveOptions::withDigit(reserve, ReserveOptions::AutoExportPosition, autoExport ? 1 : 0);
    return ReserveOptions::withDigit(reserve, ReserveOptions::MotorPosition, motor ? 1 : 0);
}

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void init() { globals::resetAll(); }

    // The plan row moves to the current sample's plan; its run mode goes to the lower layers.
    // The windows redraw on every call, so the same plan is announced again.
    void planOfTheCurrentSampleIsFollowed_data()
    {
        QTest::addColumn<int>("sample");
        QTest::addColumn<int>("planBefore");
        QTest::addColumn<int>("plan");
        QTest::addColumn<int>("runMode");
        QTest::newRow("limit-depth plan, plan row elsewhere") << 1 << 5 << 3 << 11;
        QTest::newRow("drive-by-X plan, plan row elsewhere") << 2 << 3 << 5 << 3;
        QTest::newRow("plan row already there") << 2 << 5 << 5 << 3;
    }
    void planOfTheCurrentSampleIsFollowed()
    {
        QFETCH(int, sample);
        QFETCH(int, planBefore);
        QFETCH(int, plan);
        QFETCH(int, runMode);
        TwoPlans f;
        QVERIFY(f.db.dm->Table1->locate(QStringLiteral("MainID"), sample));
        QVERIFY(f.plans().locate(QStringLiteral("Code"), planBefore));

        f.session.followCurrentSample();

        QCOMPARE(f.plans().asInt(QStringLiteral("Code")), plan);
        QCOMPARE(f.announced.size(), 1);
        QCOMPARE(f.announced.first().code, plan);
        QCOMPARE(int(f.announced.first().runMode), runMode);
        QCOMPARE(int(globals::CurKraftModus), runMode);

        f.session.followCurrentSample();
        QCOMPARE(f.announced.size(), 2);
        QCOMPARE(f.announced.last().code, plan);
    }

    // The plan row follows every move of the sample row at once, unannounced (the sample
    // header announces the user's moves); what the session hands out is the new sample's.
    void sampleRowMovesThePlanRow()
    {
        TwoPlans f;
        PlanOptions options;
        const std::array<std::tuple<int, int, int>, 3> steps{{{1, 3, 11}, {2, 5, 3}, {1, 3, 11}}};
        for (const auto &[sample, plan, runMode] : steps) {
            QVERIFY(f.db.dm->Table1->locate(QStringLiteral("MainID"), sample));
            QCOMPARE(f.plans().asInt(QStringLiteral("Code")), plan);
            QVERIFY(samplePlanShown(*f.db.dm, options));
            QCOMPARE(f.session.plan().code, plan);
            QCOMPARE(int(f.session.plan().runMode), runMode);
            QCOMPARE(int(globals::CurKraftModus), runMode);
        }
        QVERIFY(f.announced.isEmpty());
    }

    // The plan row moved by anything else is back on the sample's plan the moment the session
    // is asked; a sample without a plan has none.
    void planRowPutBackWhenAsked()
    {
        TwoPlans f;
        QVERIFY(f.db.dm->Table1->locate(QStringLiteral("MainID"), 2));
        QVERIFY(f.plans().locate(QStringLiteral("Code"), 3));
        QCOMPARE(f.session.plan().code, 5);
        QCOMPARE(f.plans().asInt(QStringLiteral("Code")), 5);

        f.db.execute({QStringLiteral("INSERT INTO skalen (MainID, MessArtCode) VALUES (4, NULL)")});
        f.db.dm->Table1->refresh();
        QVERIFY(f.db.dm->Table1->locate(QStringLiteral("MainID"), 4));
        PlanOptions options;
        QVERIFY(!samplePlanShown(*f.db.dm, options));
    }

    // Moving to a sample goes through the session: the windows hear of it once; a sample the
    // table does not show moves nothing.
    void showSampleMovesAndAnnounces_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("sample");
        QTest::addColumn<int>("plan");
        QTest::newRow("other sample") << 2 << true << 2 << 5;
        QTest::newRow("unknown sample") << 9 << false << 1 << 3;
    }
    void showSampleMovesAndAnnounces()
    {
        QFETCH(int, key);
        QFETCH(bool, shown);
        QFETCH(int, sample);
        QFETCH(int, plan);
        TwoPlans f;
        QVERIFY(f.db.dm->Table1->locate(QStringLiteral("MainID"), 1));

        QCOMPARE(f.session.showSample(key), shown);

        QCOMPARE(f.db.dm->Table1->asInt(QStringLiteral("MainID")), sample);
        QCOMPARE(f.session.plan().code, plan);
        QCOMPARE(f.announced.size(), shown ? 1 : 0);
        if (shown)
            QCOMPARE(f.announced.first().code, plan);
    }

    // Each place that moves the program to another sample asks the session: the session then
    // hands out the new sample and its plan, and the graph window, which follows the session,
    // shows that plan's limit-crossing button (limit-depth plan 3 only); the windows hear of
    // the move once.
    void programmaticMovesGoThroughTheSession_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("skalaId");
        QTest::addColumn<int>("plan");
        QTest::newRow("values window") << QStringLiteral("values window opens a measurement") << QStringLiteral("S-1") << 3;
        QTest::newRow("sample list") << QStringLiteral("sample list search") << QStringLiteral("S-2") << 5;
        QTest::newRow("graph window") << QStringLiteral("graph window back to the remembered sample")
                                      << QStringLiteral("S-1") << 3;
        QTest::newRow("new sample") << QStringLiteral("new sample copied from the current one") << QStringLiteral("S-3")
                                    << 3;
    }
    void programmaticMovesGoThroughTheSession()
    {
        QFETCH(QString, how);
        QFETCH(QString, skalaId);
        QFETCH(int, plan);
        TwoPlans f;
        StandIn<TFormMain> graph{FormMain};
        graph.follow(f.session);
        const SampleMove &move = sampleMoves().at(how);
        QVERIFY(f.session.showSample(move.from));
        if (move.prepare)
            move.prepare(f, graph);
        const qsizetype heard = f.announced.size();

        move.move(f, graph);

        Table &samples = *f.db.dm->Table1;
        QCOMPARE(samples.asText(QStringLiteral("SkalaID")), skalaId);
        QCOMPARE(f.session.sample(), samples.value(QStringLiteral("MainID")).toLongLong());
        QCOMPARE(f.session.plan().code, plan);
        QCOMPARE(f.plans().asInt(QStringLiteral("Code")), plan);
        QCOMPARE(f.announced.size(), heard + 1);
        QCOMPARE(f.announced.last().code, plan);
        QCOMPARE(graph.EHTShow->isVisibleTo(&graph), plan == 3);
    }

    // A place returning to the sample the windows were told of last moves nothing and tells
    // them nothing again; a sample the windows have not heard of yet is announced although
    // the row stands on it already.
    void showingTheShownSampleIsQuiet()
    {
        TwoPlans f;
        QVERIFY(f.db.dm->Table1->locate(QStringLiteral("MainID"), 2));
        QVERIFY(f.session.showSample(2));
        QCOMPARE(f.announced.size(), 1);
        QVERIFY(f.session.showSample(2));
        QCOMPARE(f.announced.size(), 1);
        // Moved by the sample table alone, the row's sample is news again.
        QVERIFY(f.db.dm->Table1->locate(QStringLiteral("MainID"), 1));
        QVERIFY(f.db.dm->Table1->locate(QStringLiteral("MainID"), 2));
        QVERIFY(f.session.showSample(2));
        QCOMPARE(f.announced.size(), 2);
    }

    // A plan stored anew (as the plan editor stores it) is what the session hands out once it
    // follows the sample again.
    void storedPlanIsReadAgain()
    {
        TwoPlans f;
        QVERIFY(f.db.dm->Table1->locate(QStringLiteral("MainID"), 2));
        QCOMPARE(f.session.plan().sollwert, 0.0);
        f.plans().setValue(QStringLiteral("Sollwert"), 42.5);
        QVERIFY(f.plans().post());

        f.session.followCurrentSample();

        QCOMPARE(f.session.plan().sollwert, 42.5);
        QCOMPARE(f.announced.last().sollwert, 42.5);
    }

    // Another plan read by its key (a report, a copy of limits) leaves the plan row and the
    // session's plan where they were.
    void planReadByKeyMovesNothing()
    {
        TwoPlans f;
        QVERIFY(f.db.dm->Table1->locate(QStringLiteral("MainID"), 1));
        PlanRow other(*f.db.dm);

        QVERIFY(other.show(5));

        QCOMPARE(int(planSnapshotOf(other.row()).runMode), 3);
        QCOMPARE(f.plans().asInt(QStringLiteral("Code")), 3);
        QCOMPARE(f.session.plan().code, 3);
        QVERIFY(!other.show(7));
        QVERIFY(f.announced.isEmpty());
    }

    // While the program closes or the plans are closed (a database being replaced) the run
    // mode stays and the windows are left alone.
    void nothingWithoutPlansOrWhileClosing_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::newRow("program closing") << true;
        QTest::newRow("plans closed") << false;
    }
    void nothingWithoutPlansOrWhileClosing()
    {
        QFETCH(bool, closing);
        TwoPlans f;
        settable::CurKraftModus = 7;
        if (closing)
            globals::AppClosing = globals::FlagTrue;
        else
            f.plans().close();

        f.session.followCurrentSample();

        QVERIFY(f.announced.isEmpty());
        QCOMPARE(int(globals::CurKraftModus), 7);
    }

    // The options as the settings record stores them; until the options window is built,
    // hints stay on and nothing is exported. Without a settings record everything is off.
    void optionsComeFromTheRecord_data()
    {
        QTest::addColumn<QString>("reserve");  // empty: no settings record open
        QTest::addColumn<bool>("windowBuilt");
        QTest::addColumn<bool>("hints");
        QTest::addColumn<bool>("autoExport");
        QTest::addColumn<bool>("motor");
        QTest::newRow("built, all stored on") << reserveWith(true, true, true) << true << true << true << true;
        QTest::newRow("built, all stored off") << reserveWith(false, false, false) << true << false << false << false;
        QTest::newRow("built, export only") << reserveWith(false, true, false) << true << false << true << false;
        QTest::newRow("not built, all stored on") << reserveWith(true, true, true) << false << true << false << true;
        QTest::newRow("not built, all stored off") << reserveWith(false, false, false) << false << true << false << false;
        QTest::newRow("built, no record") << QString() << true << false << false << false;
        QTest::newRow("not built, no record") << QString() << false << true << false << false;
    }
    void optionsComeFromTheRecord()
    {
        QFETCH(QString, reserve);
        QFETCH(bool, windowBuilt);
        QFETCH(bool, hints);
        QFETCH(bool, autoExport);
        QFETCH(bool, motor);
        GraphListFixture db;
        if (!reserve.isEmpty())
            db.insert(QStringLiteral("SetUpSt"), {{QStringLiteral("Reserve"), reserve}});
        db.openAll();
        if (reserve.isEmpty())
            db.dm->TabSetUp->close();
        Session session(*db.dm);
        QList<Session::Options> announced;
        connect(&session, &Session::optionsChanged, this,
                [&announced](const Session::Options &options) { announced.append(options); });
        if (windowBuilt)
            session.setOptionsWindowBuilt();

        session.applyStoredOptions();

        QCOMPARE(announced.size(), 1);
        for (const Session::Options &options : {announced.first(), session.options()}) {
            QCOMPARE(options.hintsOn(), hints);
            QCOMPARE(options.autoExport(), autoExport);
            QCOMPARE(options.motorConnected(), motor);
        }
        QCOMPARE(globals::isSet(globals::AutoExportOn), autoExport);
        QCOMPARE(globals::isSet(globals::MotorConnected), motor);

        session.applyStoredOptions();
        QCOMPARE(announced.size(), 2);
    }

    // The options window being built changes nothing until the options are applied again:
    // tool tips keep what the last application said.
    void builtWindowCountsFromTheNextApplication()
    {
        GraphListFixture db;
        db.insert(QStringLiteral("SetUpSt"), {{QStringLiteral("Reserve"), reserveWith(false, true, false)}});
        db.openAll();
        Session session(*db.dm);
        session.applyStoredOptions();
        QVERIFY(session.options().hintsOn());

        session.setOptionsWindowBuilt();
        QVERIFY(session.options().hintsOn());
        QVERIFY(!globals::isSet(globals::AutoExportOn));

        session.applyStoredOptions();
        QVERIFY(!session.options().hintsOn());
        QVERIFY(globals::isSet(globals::AutoExportOn));
    }

    // A run goes Idle -> Measuring -> Settling -> Idle; the run itself sees Measuring and the
    // settled measurement's finished() sees Settling. A START refused at the plan check leaves
    // the session idle.
    void runStateFollowsTheRunCommand_data()
    {
        QTest::addColumn<bool>("withPlan");
        QTest::newRow("run") << true;
        QTest::newRow("refused: sample without plan") << false;
    }
    void runStateFollowsTheRunCommand()
    {
        QFETCH(bool, withPlan);
        GraphListFixture db;
        if (withPlan)
            db.addPlan({});
        db.addSample(1, QStringLiteral("S-1"));
        db.openAll();
        Session session(*db.dm);
        RunCommand command(*db.dm);
        session.follow(command);
        QList<Session::RunState> seen;
        command.setRun([&] {
            seen << session.runState();
            db.addPoints(1, int(db.dm->TStatMat->value(QStringLiteral("Lnr")).toLongLong()), 5);
            return true;
        });
        connect(&command, &RunCommand::finished, this, [&] { seen << session.runState(); });
        QSignalSpy changes(&session, &Session::runStateChanged);

        command.measure();

        using S = Session::RunState;
        QCOMPARE(seen, withPlan ? (QList<S>{S::Measuring, S::Settling}) : QList<S>{});
        QList<S> announced;
        for (const QList<QVariant> &change : changes)
            announced << change.first().value<S>();
        QCOMPARE(announced, withPlan ? (QList<S>{S::Measuring, S::Settling, S::Idle}) : QList<S>{});
        QCOMPARE(session.runState(), S::Idle);
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
