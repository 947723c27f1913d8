// The master-data editors as the started program reaches them: the plan editor's pop-up
// items and the values editor's unit commands open their editors, the sample header's
// captions and the settings menu open theirs, a new sample is made from the main window,
// the field captions renew the main window's texts, and a tolerance curve is made from the
// current measurement through the measured-value buffer (also when the insert fails).
#include "database.h"
#include "databasefile.h"
#include "fheadtext.h"
#include "fmessart.h"
#include "fauflistmessungen.h"
#include "formauflistfenster.h"
#include "formdialognew.h"
#include "formmain.h"
#include "formmesswerte.h"
#include "formstart.h"
#include "formtolgraph.h"
#include "formtollist.h"
#include "formtolwerte.h"
#include "globals.h"
#include "globalsfixture.h"
#include "loggedontester.h"
#include "startedprogram.h"
#include "table.h"
#include "tdm.h"
#include "uitexts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {

// A sample with one measurement of four points and the curve "Band" with two points.
const QStringList Rows = {
    "INSERT INTO SetUpSt (ActiveUserCode) VALUES (1)",
    "INSERT INTO MessArt (Code, Bezeichnung, Reihen, YaxScaleCode) VALUES (1, 'Zug', 1, 1)",
    "INSERT INTO skalen (MainID, SkalaID, MessArtCode, Datum) VALUES (1, 'P-1', 1, '2026-05-01')",
    "INSERT INTO StatMat (Lnr, MainID, MessungNr) VALUES (1, 1, 1)",
    "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) VALUES "
    "(1, 1, 1, 0.1, 12.34567), (1, 1, 2, 0.2, 20), (1, 1, 3, 0.3, 30), (1, 1, 4, -0.00009, 40)",
    "INSERT INTO TolList (TolCode, TolText, GraphMaxX, GraphMaxY) VALUES (1, 'Band', 0, 0)",
    "INSERT INTO TolWerte (TolCode, ObenX, ObenY, UntenX, UntenY, LNr) VALUES (1, 1, 2, 1, 0, 1), (1, 2, 3, 2, 1, 2)",
    "INSERT INTO ScaleY (Code, ScaleYTxt, Dezimalzahl) VALUES (1, 'N', 3)",
};

} // namespace

// Each case starts the whole program with the rows in Rows, and cleanupTest destroys it.
class TestMasterDataWiring : public GlobalsFixture
{
    Q_OBJECT

protected:
    void initTest() override
    {
        m_program = std::make_unique<StartedProgram>(StartedProgram::rowsOf(Rows));
        QVERIFY(m_program->ok());
    }

    void cleanupTest() override { m_program.reset(); }

private slots:
    void planEditorItemsOpenTheirEditors_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::newRow("limit curves") << "Toleranzgrenzenbearbeiten1" << "FormTolList";
        QTest::newRow("X units") << "Einheitenbearbeiten1" << "GetXUnit";
        QTest::newRow("Y units") << "N661" << "GetYUnit";
        QTest::newRow("Y2 units") << "N662" << "GetYUnit";
        QTest::newRow("screws") << "FSchrauben1" << "FSchrauben";
        QTest::newRow("strength classes") << "FFestigkeit1" << "FFestigkeit";
        QTest::newRow("sensors") << "Sensoreinstellungen1" << "FormSensor";
        QTest::newRow("zoom factors") << "SetZoom1" << "Fzoom";
        QTest::newRow("step lists") << "SchritteHV1" << "FormStepsList";
    }
    void planEditorItemsOpenTheirEditors()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        // The plan editor's pop-up items are found by object name on FMessArt.
        QAction *action = FMessArt->findChild<QAction *>(item);
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        // Running the item must close exactly one modal window, the one named in the row.
        QCOMPARE(closedModals([action] { action->trigger(); }), QStringList{window});
        // For the limit curves, closedModals holds FormTolList open until its points and graph
        // windows have been seen. Both must be hidden again afterwards.
        if (item == QLatin1String("Toleranzgrenzenbearbeiten1")) {
            QVERIFY(m_pointsAndGraphWereShown);
            QVERIFY(!FormTolWerte->isVisible() && !FormTolGraph->isVisible());
        }
    }

    void valuesEditorUnitCommandsOpenTheUnitEditors_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::newRow("X") << "Einheitenbearbeiten1" << "GetXUnit";
        QTest::newRow("Y") << "N661" << "GetYUnit";
    }
    void valuesEditorUnitCommandsOpenTheUnitEditors()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        // Emitting unitEditorRequested with the item name runs the values editor's command, which
        // must open only the named unit editor.
        QCOMPARE(closedModals([item] { emit FormMesswerte->unitEditorRequested(item); }), QStringList{window});
        // The plan's display formats follow its units again (Y unit N: 3 decimals).
        QCOMPARE(DM->TabTolWerte->field(QStringLiteral("ObenY"))->format, QStringLiteral("0.000"));
    }

    void mainWindowCommandsOpenTheirEditors_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::newRow("header: sample number") << "Label1" << "FormDialogNew";
        QTest::newRow("header: customer") << "Label2" << "FormKunde";
        QTest::newRow("header: scale") << "Label3" << "FormSkala";
        QTest::newRow("header: verdict") << "Label27" << "FormUrteil";
        QTest::newRow("tolerance curves") << "Toleranzkurven1Click" << "FormTolList";
        QTest::newRow("hidden designation item") << "ListeBezeichnung1" << "FBezeichnung";
    }
    void mainWindowCommandsOpenTheirEditors()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        // The tester stays logged on for the scope of this object, so the commands run with a
        // log-on.
        const LoggedOnTester tester;
        const std::function<void()> run = [command] {
            if (command.startsWith(QLatin1String("Label")))
                emit FHeadText->captionClicked(command);
            else if (command == QLatin1String("Toleranzkurven1Click"))
                FormStart->Toleranzkurven1Click();  // its tool button stays hidden (and so disabled)
            else
                FormStart->findChild<QAction *>(command)->trigger();
        };
        const bool tolerance = command == QLatin1String("Toleranzkurven1Click");
        // Closing both data windows first shows that the tolerance command reopens them.
        if (tolerance) {
            FAuflistMessungen->close();
            FormMain->close();
        }
        QCOMPARE(closedModals(run), QStringList{window});
        // The main window's tolerance command shows the data windows again afterwards.
        if (tolerance)
            QVERIFY(FAuflistMessungen->isVisible() && FormMain->isVisible());
    }

    void newSampleFromTheMainWindow()
    {
        const LoggedOnTester tester;
        // The handler fills in "P-2", confirms with BitBtn2 and returns true. closedModals then
        // leaves the window off its list, which is why the expected list is empty.
        m_onModal = [](QWidget *modal) {
            if (modal->objectName() != QLatin1String("FormDialogNew"))
                return false;
            modal->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("P-2"));
            modal->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
            return true;
        };
        QCOMPARE(closedModals([] { FormStart->ToolBar1->findChild<QToolButton *>(QStringLiteral("ToolButton3"))->click(); }),
                 QStringList{});
        // The new sample becomes Table1's current record.
        QCOMPARE(DM->Table1->asText(QStringLiteral("SkalaID")), QStringLiteral("P-2"));
        // A copy of P-1's fields: its plan, which the main window applied; no date.
        QCOMPARE(DM->Table1->asInt(QStringLiteral("MessArtCode")), 1);
        QVERIFY(DM->Table1->isNull(QStringLiteral("Datum")));
        QCOMPARE(DM->TabMessArt->asInt(QStringLiteral("Code")), 1);
        // Making the sample shows no message.
        QVERIFY(m_program->dialogs.shown.isEmpty());
    }

    void fieldCaptionsRenewTheMainWindowsTexts()
    {
        FormAuflistfenster->show();
        // The handler replaces the Feld1 caption with "Los-Nr.", confirms with Button1 and returns
        // true.
        m_onModal = [](QWidget *modal) {
            if (modal->objectName() != QLatin1String("FTexte"))
                return false;
            auto *numberCaption = modal->findChild<QLineEdit *>(QStringLiteral("Feld1"));
            numberCaption->selectAll();
            QTest::keyClicks(numberCaption, QStringLiteral("Los-Nr."));
            modal->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
            return true;
        };
        closedModals([] { FormStart->findChild<QAction *>(QStringLiteral("BeschriftungderFelder2"))->trigger(); });
        // The caption command closes FormAuflistfenster, which was shown before.
        QVERIFY(!FormAuflistfenster->isVisible());
        // The sample number's caption, in the header at once.
        QCOMPARE(DM->Table1->label(QStringLiteral("SkalaID")), QStringLiteral("Los-Nr."));
        QCOMPARE(FHeadText->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Los-Nr."));
    }

    void curveFromTheCurrentMeasurement_data()
    {
        QTest::addColumn<bool>("failing");
        QTest::newRow("the band replaces the points") << false;
        QTest::newRow("a failing insert keeps them") << true;
    }
    void curveFromTheCurrentMeasurement()
    {
        QFETCH(bool, failing);
        // The trigger aborts any insert of a point with LNr 3. The band then fails halfway, and
        // the two original points must stay.
        if (failing)
            QVERIFY(DM->a5.execute(QStringLiteral("CREATE TRIGGER injected BEFORE INSERT ON TolWerte WHEN NEW.LNr = 3 "
                                                  "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END")));
        QVERIFY(DM->Table1->locate(QStringLiteral("MainID"), 1));
        QVERIFY(DM->TStatMat->locate(QStringLiteral("Lnr"), 1));
        QVERIFY(DM->TabTolList->locate(QStringLiteral("TolCode"), 1));
        // One yes answers the question whether the existing points may be deleted.
        m_program->dialogs.answers.enqueue(true);
        FormTolList->ButtAktuellCopyClick();
        QCOMPARE(m_program->dialogs.questions, QList<QString>{numberedUiText(TextSlot::DeletePointsQuestion)});
        // The buffer's count first; a failure after it.
        QCOMPARE(m_program->dialogs.shown.first().text, QStringLiteral("4"));
        QCOMPARE(m_program->dialogs.shown.size(), failing ? 2 : 1);
        const QueryResult points = DM->a5.query(
            QStringLiteral("SELECT ObenX, ObenY, UntenY, LNr FROM TolWerte WHERE TolCode = 1 ORDER BY rowid"));
        if (failing) {
            QCOMPARE(points.rows.size(), std::size_t(2));
            // The second original point keeps ObenY 3.
            QCOMPARE(points.rows[1][1].toDouble(), 3.0);
        } else {
            QCOMPARE(points.rows.size(), std::size_t(4));
            // The first point's Haerte 12.34567 becomes ObenY 13.3456 and UntenY 11.3456.
            QCOMPARE(points.rows[0][1].toDouble(), 13.3456);
            QCOMPARE(points.rows[0][2].toDouble(), 11.3456);
            // The fourth point's Tiefe of -0.00009 is stored as ObenX 0.
            QCOMPARE(points.rows[3][0].toDouble(), 0.0);
            // The new points are numbered 1 to 4 in LNr.
            for (int n = 0; n < 4; ++n)
                QCOMPARE(points.rows[std::size_t(n)][3].toInt(), n + 1);
        }
        // Neither outcome may leave a transaction open.
        QVERIFY(!DM->a5.inTransaction());
    }

private:
    // Runs `command` while a timer answers or closes every modal window it opens; the
    // object names of the windows closed, in order.
    QStringList closedModals(const std::function<void()> &command)
    {
        // Each call starts with the flag cleared, so an earlier call's windows don't count.
        QStringList closed;
        m_pointsAndGraphWereShown = false;
        QTimer closer;
        // The timer polls every 20 ms because command() blocks inside each modal window's own
        // event loop, and the timer still fires there.
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, &closer, [this, &closed] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            // The flag is set once the points and graph windows have been seen visible together.
            if (FormTolWerte->isVisible() && FormTolGraph->isVisible())
                m_pointsAndGraphWereShown = true;
            // FormTolList stays open until that has happened.
            if (modal->objectName() == QLatin1String("FormTolList") && !m_pointsAndGraphWereShown)
                return;
            // A handler that returns true has dealt with the window itself, so the window is
            // neither recorded nor closed here.
            if (m_onModal && m_onModal(modal))
                return;
            closed.append(modal->objectName());
            modal->close();
        });
        closer.start();
        command();
        closer.stop();
        // Clearing the handler keeps it from acting on a later call.
        m_onModal = nullptr;
        return closed;
    }

    std::unique_ptr<StartedProgram> m_program;
    // Set by a case just before closedModals; it returns true for a window it handled itself.
    std::function<bool(QWidget *)> m_onModal;
    bool m_pointsAndGraphWereShown = false;
};

QTEST_MAIN(TestMasterDataWiring)
#include "tst_masterdatawiring.moc"
