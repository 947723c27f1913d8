// Routines as the started program reaches them: the plan's unit decimals shape the values
// editor and the run window from the start, the help pages open from F1, the help menu and
// the plan editor's buttons, the motor captions follow the angle mode, the graph and the
// measurement list follow the current sample's plan (also one chosen in the sample's limits
// dialog), and closing the options window shows the measurement list again by the options
// just set.
#include "fauflistmessungen.h"
#include "fmartskal.h"
#include "fmessart.h"
#include "formhtmlhelp.h"
#include "formmain.h"
#include "formmesswerte.h"
#include "formstart.h"
#include "getaddress.h"
#include "globals.h"
#include "globalsfixture.h"
#include "graphseries.h"
#include "loggedontester.h"
#include "okrightdlg.h"
#include "planoptions.h"
#include "reserveoptions.h"
#include "startedprogram.h"
#include "table.h"
#include "tdm.h"
#include "uitexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

namespace {

// A plan with an X unit of 1 decimal and a Y unit of 3; a sample with one measurement.
const QStringList WiringRows = {
    "INSERT INTO ScaleX (Code, ScaleXTxt, Dezimalzahl) VALUES (1, 'mm', 1)",
    "INSERT INTO ScaleY (Code, ScaleYTxt, Dezimalzahl) VALUES (1, 'N', 3)",
    "INSERT INTO MessArt (Code, Bezeichnung, Reihen, KraftModus, XaxScaleCode, YaxScaleCode) "
    "VALUES (1, 'Zug', 1, 1, 1, 1)",
    "INSERT INTO skalen (MainID, SkalaID, MessArtCode, Datum) VALUES (1, 'P-1', 1, '2026-05-01')",
    "INSERT INTO StatMat (Lnr, MainID, MessungNr, Max, MaxP, Min, Mittelwert, Range, Anzahl) "
    "VALUES (1, 1, 1, 12.34567, 0.25, 1.5, 6.25, 10.84567, 2)",
    "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) VALUES (1, 1, 1, 0.1, 1.5), (1, 1, 2, 0.25, 12.34567)",
};

QString reserveWith(std::initializer_list<int> positions)
{
    QString reserve(ReserveOptions::Length, u'0');
    for (int position : positions)
        reserve = ReserveOptions::withDigit(reserve, position, 1);
    return reserve;
}

} // namespace

class TestProgramWiring : public GlobalsFixture
{
    Q_OBJECT

protected:
    void cleanupTest() override
    {
        m_program.reset();
        m_tester.reset();
    }

private slots:
    // From the start, without any window of the plan opened: the run window's figures and
    // the values editor's figures and grid show the decimals of the plan's units.
    void planDecimalsFromTheStart()
    {
        start(reserveWith({}));
        QCOMPARE(DM->TStatMat->field(QStringLiteral("Max"))->format, QStringLiteral("0.000"));
        QCOMPARE(DM->TStatMat->field(QStringLiteral("MaxP"))->format, QStringLiteral("0.0"));

        FormMain->toggleStatistics();
        QCOMPARE(FormMain->Panel5->findChild<QLabel *>(QStringLiteral("StatMax"))->text(), QStringLiteral("12.346"));

        QVERIFY(FormMesswerte->openOn(1));
        QCOMPARE(FormMesswerte->findChild<QLabel *>(QStringLiteral("StatMax"))->text(), QStringLiteral("12.346"));
        QCOMPARE(FormMesswerte->findChild<QLabel *>(QStringLiteral("StatMaxP"))->text(), QStringLiteral("0.3"));
        QCOMPARE(FormMesswerte->findChild<QLabel *>(QStringLiteral("StatAnzahl"))->text(), QStringLiteral("2"));
        const QAbstractItemModel *points = FormMesswerte->findChild<QTableView *>(QStringLiteral("DBGrid1"))->model();
        QStringList shown;
        for (int column = 0; column < points->columnCount(); ++column)
            shown.append(points->index(1, column).data().toString());
        QVERIFY2(shown.contains(QStringLiteral("12.346")), qPrintable(shown.join(u' ')));
    }

    void helpPagesOpen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("page");
        QTest::newRow("F1 in the plan editor") << "plan F1" << "H0001.htm";
        QTest::newRow("plan editor's second button") << "Image5" << "H0002.htm";
        QTest::newRow("plan editor's third button") << "Image4" << "H0003.htm";
        QTest::newRow("help menu") << "Hilfe1" << "WINS.htm";
        QTest::newRow("F1 in the main window") << "main F1" << "WINS.htm";
        QTest::newRow("F1 in the graph window") << "graph F1" << "graph.htm";
    }
    void helpPagesOpen()
    {
        QFETCH(QString, how);
        QFETCH(QString, page);
        start(reserveWith({}));
        FormHTMLHelp->setHelpFolder(QStringLiteral(VG_HELP_DIR));
        const auto pressF1 = [](QWidget *window) {
            window->show();
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(window, Qt::Key_F1);
        };
        if (how == QLatin1String("plan F1")) {
            pressF1(FMessArt);
        } else if (how.startsWith(QLatin1String("Image"))) {
            FMessArt->show();
            FMessArt->findChild<QAbstractButton *>(how)->click();
        } else if (how == QLatin1String("Hilfe1")) {
            FormStart->HelpInfo->findChild<QAction *>(how)->trigger();
        } else if (how == QLatin1String("main F1")) {
            pressF1(FormStart);
        } else {
            pressF1(FormMain);
        }
        QTRY_VERIFY(FormHTMLHelp->isVisible());
        QCOMPARE(QFileInfo(FormHTMLHelp->currentFile()).fileName(), page);
        QVERIFY(!FormHTMLHelp->WebBrowser1->toPlainText().isEmpty());
        FMessArt->hide();
    }

    // The help menu's item speaks the program's language.
    void helpMenuItemText()
    {
        start(reserveWith({}));
        QCOMPARE(FormStart->HelpInfo->findChild<QAction *>(QStringLiteral("Hilfe1"))->text(),
                 msgText(Msg::HelpMenuItem));
        QVERIFY(!msgText(Msg::HelpMenuItem).isEmpty());
    }

    void motorCaptionsFollowTheAngleMode_data()
    {
        QTest::addColumn<bool>("angle");
        QTest::addColumn<QStringList>("directions");
        QTest::addColumn<int>("travelCaption");
        QTest::newRow("millimetres") << false
                                     << QStringList{numberedUiText(TextSlot::LeftDirection), numberedUiText(TextSlot::RightDirection)}
                                     << int(TextSlot::TravelCaption);
        QTest::newRow("angle") << true
                               << QStringList{numberedUiText(TextSlot::ClockwiseDirection),
                                              numberedUiText(TextSlot::CounterClockwiseDirection)}
                               << int(TextSlot::AngleCaption);
    }
    void motorCaptionsFollowTheAngleMode()
    {
        QFETCH(bool, angle);
        QFETCH(QStringList, directions);
        QFETCH(int, travelCaption);
        start(angle ? reserveWith({ReserveOptions::MotorPosition, ReserveOptions::AnglePosition})
                    : reserveWith({ReserveOptions::MotorPosition}),
              1);
        QCOMPARE(globals::isSet(globals::AngleMode), angle);
        FMessArt->show();
        QCOMPARE(FMessArt->directionTexts(), directions);
        QCOMPARE(FMessArt->findChild<QLabel *>(QStringLiteral("Label1"))->text(), numberedUiText(TextSlot(travelCaption)));
        FMessArt->hide();
    }

    // Closing the options window shows the measurement list again, by the options just set.
    void optionsCloseShowsTheListAgain()
    {
        start(reserveWith({}));
        auto *bigValues = FAuflistMessungen->findChild<QWidget *>(QStringLiteral("Panel4"));
        QVERIFY(FAuflistMessungen->isVisible());
        QVERIFY(!bigValues->isVisible());
        GetAddress->show();
        GetAddress->ShowMax->click();
        GetAddress->BtBack->click();
        QVERIFY(!GetAddress->isVisible());
        QVERIFY(FAuflistMessungen->isVisible());
        QVERIFY(bigValues->isVisible());
    }

    // The graph and the measurement list follow the plan of the current sample from the start
    // on and when it changes: the limit-crossing button for limit-depth plans only, also on the
    // shown graph, whose tool bar lays its buttons out anew; the point captions by the plan's
    // X unit.
    void dataWindowsFollowThePlan()
    {
        start(reserveWith({}));
        Table &plan = *DM->TabMessArt;
        const QString xUnit = u'[' + plan.asText(QStringLiteral("LookXScale")) + u']';
        QVERIFY(!FormMain->EHTShow->isVisibleTo(FormMain));
        QCOMPARE(DM->Table2->label(QStringLiteral("Tiefe")), xUnit);

        plan.edit();
        plan.setValue(QStringLiteral("KraftModus"), 11);
        QVERIFY(plan.post());
        DM->Table2->setLabel(QStringLiteral("Tiefe"), QString());
        FormStart->EditSkalaIDChange();

        QVERIFY(FormMain->EHTShow->isVisibleTo(FormMain));
        QCOMPARE(int(globals::CurKraftModus), 11);
        QCOMPARE(DM->Table2->label(QStringLiteral("Tiefe")), xUnit);
    }

    // The sample's limits dialog: the plan chosen there becomes the sample's plan that the
    // graph follows, and its pop-up menu opens the plan editor.
    void limitsDialogAppliesThePlanAndOpensTheEditor()
    {
        start(reserveWith({}), 99,
              {"INSERT INTO MessArt (Code, Bezeichnung, Reihen, KraftModus, XaxScaleCode, YaxScaleCode) "
               "VALUES (2, 'Grenztiefe', 1, 11, 1, 1)"});
        QVERIFY(!FormMain->EHTShow->isVisibleTo(FormMain));
        auto *choice = FMArtSkal->findChild<QComboBox *>(QStringLiteral("DBLookupComboBox4"));
        QVERIFY(choice);
        const int limitDepth = choice->findText(QStringLiteral("Grenztiefe"));
        QVERIFY(limitDepth >= 0);

        emit choice->activated(limitDepth);

        QVERIFY(FormMain->EHTShow->isVisibleTo(FormMain));
        QCOMPARE(int(globals::CurKraftModus), 11);

        QString shownModal;
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, &closer, [&shownModal] {
            // Shown is all this checks: done() leaves out the editor's checks of the plan.
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                shownModal = modal->objectName();
                modal->done(QDialog::Rejected);
            }
        });
        auto *editPlan = FMArtSkal->findChild<QAction *>(QStringLiteral("Messartbearbeiten1"));
        QVERIFY(editPlan);
        closer.start();
        editPlan->trigger();
        closer.stop();
        QCOMPARE(shownModal, FMessArt->objectName());
    }

    void graphFollowsThePlansSwitchContact_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("switch contact on") << true;
        QTest::newRow("switch contact off") << false;
    }
    // The graph shows the switch contact's bars as the current plan says, also while the
    // measurement list is closed.
    void graphFollowsThePlansSwitchContact()
    {
        QFETCH(bool, on);
        start(reserveWith({}));
        FAuflistMessungen->close();
        Table &plan = *DM->TabMessArt;
        const QString stored = plan.asText(QStringLiteral("KurveNach"));
        PlanOptions options;
        options.load(stored);
        options.setChecked(PlanOptions::Option::Schaltkontakt, on);
        plan.edit();
        plan.setValue(QStringLiteral("KurveNach"), options.write(stored, PlanOptions::Writer::CheckBoxes));
        QVERIFY(plan.post());
        FormMain->setActive(graphseries::SwitchBars, !on);

        FormStart->EditSkalaIDChange();

        QCOMPARE(FormMain->isActive(graphseries::SwitchBars), on);
    }

    void deleteAsksInTheProgramsDialog_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("OK") << true;
        QTest::newRow("x") << false;
    }
    // The measurement list asks before deleting in the program's own yes/no dialog.
    void deleteAsksInTheProgramsDialog()
    {
        QFETCH(bool, yes);
        start(reserveWith({}));
        QString asked;
        QTimer answer;
        connect(&answer, &QTimer::timeout, OKRightDlg, [&] {
            if (!OKRightDlg->isVisible())
                return;
            asked = OKRightDlg->dxButton1->text();
            QVERIFY(OKRightDlg->dxButton3->isVisible());
            (yes ? OKRightDlg->dxButton2 : OKRightDlg->dxButton3)->click();
        });
        answer.start(10);
        FAuflistMessungen->findChild<QAbstractButton *>(QStringLiteral("SpeedButton5"))->click();
        answer.stop();
        QCOMPARE(asked, numberedUiText(TextSlot::NumberCaption) + QStringLiteral(": 1     ")
                            + numberedUiText(TextSlot::MeasurementDeleteQuestion));
        QVERIFY(!OKRightDlg->dxButton3->isVisible());
        QCOMPARE(DM->a5.queryValue(QStringLiteral("SELECT COUNT(*) FROM StatMat")).toInt(), yes ? 0 : 1);
    }

private:
    void start(const QString &reserve, int motorType = 99, const QStringList &moreRows = {})
    {
        QList<StartedProgram::Row> rows = StartedProgram::rowsOf(WiringRows + moreRows);
        rows.append({QStringLiteral("INSERT INTO SetUpSt (ActiveUserCode, Reserve, MotorTyp) VALUES (1, ?, ?)"),
                     {reserve, motorType}});
        m_program = std::make_unique<StartedProgram>(rows);
        QVERIFY(m_program->ok());
        m_tester = std::make_unique<LoggedOnTester>();
    }

    std::unique_ptr<StartedProgram> m_program;
    std::unique_ptr<LoggedOnTester> m_tester;
};

QTEST_MAIN(TestProgramWiring)
#include "tst_programwiring.moc"
