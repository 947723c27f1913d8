// The reference and lookup editors: the screw copy, the sensor handed to the set-up on
// close (the amplifier channel set through a fake), the calibration value only with
// corrections allowed, the Y-unit editor on the second unit table, new field captions that
// relabel the sample fields at once, the zoom correction filled on close, and Esc closing
// every master-data window.
#include "channelcommands.h"
#include "devsetupfixture.h"
#include "dialognewtolkurven.h"
#include "dialogsteps.h"
#include "fakeamplifier.h"
#include "formdialognew.h"
#include "formstepslist.h"
#include "formtaster5.h"
#include "formtollist.h"
#include "globals.h"
#include "loggedontester.h"
#include "ownworkingfolder.h"
#include "lookupeditors.h"
#include "referenceeditors.h"
#include "sensorwriteback.h"
#include "settableglobals.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// The set-up row the fixture starts from. CodeCOM 51 comes back in the expected amplifier call
// "HPXsetChannel(51,1)". SensorKanal1 and SensorMaxWert1 start at 0 and Messgeraet starts at
// "alt", so the sensor test can see them change to 1, 50 and "Zelle 50".
const QVariantMap SetUp = {{"CodeGeraet", 37}, {"CodeCOM", 51}, {"SensorKanal1", 0}, {"SensorMaxWert1", 0},
                           {"Messgeraet", "alt"}};

// Replaces the text of `edit` as typed by the user.
void type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    // Deleting the selection first makes the typed text replace the old content instead of being
    // inserted at the cursor; on an empty edit the Delete changes nothing.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

} // namespace

class TestMasterEditors : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // With the C locale, numbers are formatted and parsed the same way on every machine,
        // whatever its own locale.
        QLocale::setDefault(QLocale::c());
        // Globals such as settable::KorrAllowed and globals::LangNo are set by single tests, so
        // they are reset here before every test function and every data row.
        globals::resetAll();
        m_f = std::make_unique<DevSetupFixture>(SetUp, QVariantMap{{"Bezeichnung", "Plan"}});
    }
    // Destroying the fixture after each test means the next test starts with a fixture and
    // database of its own.
    void cleanup() { m_f.reset(); }

    // The copy button is clicked twice: once with whatever row is current after the refresh, and
    // once after Code 1 is located explicitly. Both clicks must copy, which leaves the original
    // plus two copies.
    void screwCopiedTwice()
    {
        m_f->execute({"INSERT INTO RMX (Code, Bezeichnung, ADurchmess, FDurchmess, KDurchmess, Steigung, FWinkel, "
                      "InnAuflage, AussAuflage, FestigkeitCode, BemSchraube, P1, T3) VALUES "
                      "(1, 'M8', 8, 7.188, 6.466, 1.25, 60, 8.4, 13, 2, 'verzinkt', 0.12, 'x')"});
        // The row was inserted by plain SQL, so the table is refreshed to see it.
        m_f->dm->TSchrauben->refresh();
        TFSchrauben screws(*m_f->dm);
        screws.dxButton1->click();
        m_f->dm->TSchrauben->locate("Code", 1);
        screws.dxButton1->click();
        const QueryResult rows = m_f->dm->a5.query(
            "SELECT Code, Bezeichnung, ADurchmess, FDurchmess, KDurchmess, Steigung, FWinkel, InnAuflage, "
            "AussAuflage, FestigkeitCode, BemSchraube, P1, T3 FROM RMX ORDER BY Code");
        // Rows are ordered by Code, so index 0 is the original (Code 1) and indexes 1 and 2 are
        // the copies, whose keys are checked to be above 1.
        QCOMPARE(rows.rows.size(), std::size_t(3));
        for (std::size_t copy : {1u, 2u}) {
            QVERIFY(rows.rows[copy][0].toLongLong() > 1);
            QVERIFY(rows.rows[copy][1].isNull());
            // Columns from index 2 on are everything except Code and Bezeichnung, so every other
            // value, text included, must match the original.
            for (int column = 2; column < rows.rows[0].size(); ++column)
                QCOMPARE(rows.rows[copy][column], rows.rows[0][column]);
        }
        QVERIFY(rows.rows[1][0] != rows.rows[2][0]);
        // Copying must not show any message.
        QVERIFY(m_f->dialogs.shown.isEmpty());
    }

    void closingTheSensorEditorSetsChannel1()
    {
        TFormTaster5 channels;
        FakeAmplifier amplifier;
        ChannelCommands commands(channels, amplifier, amplifier.waiter());
        QList<int> channelsWritten;
        // The callback receives the channel the editor hands over on close. It records that
        // channel and writes the sensor back through the real SensorWriteBack, which sends its
        // commands to the fake amplifier.
        TFormSensor sensors(*m_f->dm, [&](int channel) {
            channelsWritten.append(channel);
            SensorWriteBack(*m_f->dm->TabSetUp, *m_f->dm->TabSensor, commands)
                .WriteSensor(channel, QStringLiteral("Zelle 50"), false);
        });
        sensors.show();
        // Another sensor than the configured one is current when the editor closes.
        QVERIFY(m_f->dm->TabSensor->locate("Code", 2));
        // BtBack closes the editor, and the callback must run exactly once, with channel 1.
        sensors.BtBack->click();
        QVERIFY(!sensors.isVisible());
        QCOMPARE(channelsWritten, QList<int>{1});
        QCOMPARE(m_f->stored("SensorKanal1").toInt(), 1);
        QCOMPARE(m_f->stored("SensorMaxWert1").toDouble(), 50.0);
        QCOMPARE(m_f->stored("Messgeraet").toString(), QStringLiteral("Zelle 50"));
        // Exactly one amplifier command is expected, built from CodeCOM 51 of SetUp and channel 1.
        QCOMPARE(amplifier.calls(), QStringList{QStringLiteral("HPXsetChannel(51,1)")});
    }

    void calibrationValueOnlyWithCorrections_data()
    {
        QTest::addColumn<bool>("korr");
        QTest::newRow("corrections allowed") << true;
        QTest::newRow("corrections not allowed") << false;
    }
    void calibrationValueOnlyWithCorrections()
    {
        QFETCH(bool, korr);
        // KorrAllowed holds a flag rather than a bool, so the data value is converted.
        settable::KorrAllowed = globals::toFlag(korr);
        TFormSensor sensors(*m_f->dm, [](int) {});
        sensors.show();
        // The calibration field's visibility follows the flag row by row, while the sensor name is
        // shown in both rows.
        QCOMPARE(sensors.control("Kalibrierwert")->isVisible(), korr);
        QVERIFY(sensors.control("Sensorname")->isVisible());
        // The grid never shows it.
        QCOMPARE(sensors.DBGrid1->columnOf("Kalibrierwert"), -1);
    }

    void yUnitEditorOnTheSecondTable_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("untouched");
        // The enum travels through the data table as an int. Each row names the table the editor
        // must write to and the table it must leave alone.
        QTest::newRow("Y2 command") << int(TGetYUnit::Units::Y2) << "ScaleY2" << "ScaleY";
        QTest::newRow("Y command") << int(TGetYUnit::Units::Y1) << "ScaleY" << "ScaleY2";
    }
    void yUnitEditorOnTheSecondTable()
    {
        QFETCH(int, units);
        QFETCH(QString, written);
        QFETCH(QString, untouched);
        // The other table is counted beforehand, so a row written there by mistake would change
        // the count.
        const int before = m_f->dm->a5.queryValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(untouched)).toInt();
        TGetYUnit editor(*m_f->dm, TGetYUnit::Units(units));
        editor.show();
        // A row is inserted and typed into, then the window is closed with Esc. The pending row
        // must still end up stored, exactly once, in the chosen table.
        editor.DBNavigator->button(TBiDiDBNavigator::Button::Insert)->click();
        type(static_cast<QLineEdit *>(editor.control("ScaleYTxt")), QStringLiteral("kNm"));
        QTest::keyClick(&editor, Qt::Key_Escape);
        QVERIFY(!editor.isVisible());
        QCOMPARE(m_f->dm->a5.queryValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ScaleYTxt = 'kNm'").arg(written)).toInt(), 1);
        QCOMPARE(m_f->dm->a5.queryValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(untouched)).toInt(), before);
    }

    void newCaptionRelabelsAtOnce()
    {
        // Two caption rows are inserted: the first holds the German caption, the second the
        // English one.
        m_f->execute({"INSERT INTO TEXTE (Feld2) VALUES ('Charge')", "INSERT INTO TEXTE (Feld2) VALUES ('Batch')"});
        m_f->dm->TabTexte->refresh();
        // With language number 1, GetLabels takes the first row, so the ChargenNr label reads
        // "Charge" before any editing.
        globals::LangNo = 1;
        m_f->dm->GetLabels();
        QCOMPARE(m_f->dm->Table1->label("ChargenNr"), QStringLiteral("Charge"));
        TFTexte captions(*m_f->dm);
        QSignalSpy applied(&captions, &TFTexte::captionsApplied);
        captions.show();
        type(static_cast<QLineEdit *>(captions.control("Feld2")), QStringLiteral("Los"));
        // Button1 must apply the new caption to the sample table at once, emit captionsApplied
        // once, and close the window.
        captions.Button1->click();
        QCOMPARE(m_f->dm->Table1->label("ChargenNr"), QStringLiteral("Los"));
        QCOMPARE(applied.size(), 1);
        QVERIFY(!captions.isVisible());
        // The German row was edited; the English one stays.
        QCOMPARE(m_f->dm->a5.queryValue("SELECT Feld2 FROM TEXTE ORDER BY rowid LIMIT 1 OFFSET 1").toString(),
                 QStringLiteral("Batch"));
    }

    void zoomCorrectionOnClose_data()
    {
        QTest::addColumn<QVariant>("correction");
        QTest::addColumn<double>("after");
        // With an empty correction, closing fills ZoomKorrektur from ZoomFaktor (2.5). An existing
        // correction of 2.4 must survive the close.
        QTest::newRow("empty correction takes the factor") << QVariant() << 2.5;
        QTest::newRow("a correction stays") << QVariant(2.4) << 2.4;
    }
    void zoomCorrectionOnClose()
    {
        QFETCH(QVariant, correction);
        QFETCH(double, after);
        m_f->insert("Zoom", {{"code", 1}, {"ZoomFaktor", 2.5}, {"ZoomKorrektur", correction}});
        TFzoom zoom(*m_f->dm);
        zoom.show();
        QTest::keyClick(&zoom, Qt::Key_Escape);
        QVERIFY(!zoom.isVisible());
        QCOMPARE(m_f->dm->a5.queryValue("SELECT ZoomKorrektur FROM Zoom WHERE code = 1").toDouble(), after);
    }

    void escClosesEveryWindow_data()
    {
        QTest::addColumn<int>("window");
        // There is one data row per window, named by its label in windows(). Only the index is
        // stored, and the test looks the factory up again with it.
        for (int i = 0; i < int(windows().size()); ++i)
            QTest::newRow(windows()[std::size_t(i)].first) << i;
    }
    void escClosesEveryWindow()
    {
        QFETCH(int, window);
        // A tester stays logged on for the whole test, so windows that check rights can open.
        const LoggedOnTester tester;
        // The step list keeps its place in the program's folder, the current one.
        const OwnWorkingFolder folder;
        // The window must open and close while the program's own folder is the current one;
        // entered() confirms the switch took place.
        QVERIFY(folder.entered());
        std::unique_ptr<QDialog> dialog = windows()[std::size_t(window)].second(*m_f->dm);
        dialog->show();
        QVERIFY(dialog->isVisible());
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        // Closing a window with Esc must not show any message.
        QVERIFY(m_f->dialogs.shown.isEmpty());
    }

private:
    using Factory = std::function<std::unique_ptr<QDialog>(TDM &)>;
    // The list is a function-local static built on first use, so the _data function and the test
    // see the same order and index i picks the same window. The sensor editor gets a callback that
    // ignores the channel.
    static const std::vector<std::pair<const char *, Factory>> &windows()
    {
        static const std::vector<std::pair<const char *, Factory>> all = {
            {"sensors", [](TDM &dm) { return std::make_unique<TFormSensor>(dm, [](int) {}); }},
            {"screws", [](TDM &dm) { return std::make_unique<TFSchrauben>(dm); }},
            {"strength classes", [](TDM &dm) { return std::make_unique<TFFestigkeit>(dm); }},
            {"X units", [](TDM &dm) { return std::make_unique<TGetXUnit>(dm); }},
            {"Y units", [](TDM &dm) { return std::make_unique<TGetYUnit>(dm, TGetYUnit::Units::Y1); }},
            {"customers", [](TDM &dm) { return std::make_unique<TFormKunde>(dm); }},
            {"field captions", [](TDM &dm) { return std::make_unique<TFTexte>(dm); }},
            {"verdict texts", [](TDM &dm) { return std::make_unique<TFormUrteil>(dm); }},
            {"designations", [](TDM &dm) { return std::make_unique<TFBezeichnung>(dm); }},
            {"zoom factors", [](TDM &dm) { return std::make_unique<TFzoom>(dm); }},
            {"scales", [](TDM &dm) { return std::make_unique<TFormSkala>(dm); }},
            {"tolerance curves", [](TDM &dm) { return std::make_unique<TFormTolList>(dm); }},
            {"step lists", [](TDM &dm) { return std::make_unique<TFormStepsList>(dm); }},
            {"new sample", [](TDM &dm) { return std::make_unique<TFormDialogNew>(dm); }},
        };
        return all;
    }

    std::unique_ptr<DevSetupFixture> m_f;
};

QTEST_MAIN(TestMasterEditors)
#include "tst_mastereditors.moc"
