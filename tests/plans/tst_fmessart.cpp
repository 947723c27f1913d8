// The plan editor offscreen: Prepare on different plans, the close checks with message,
// flashing and focus, the option writers, field writers and links, the motor speed
// range each motor type brings, and the editor's own view of the plans beside the
// session's plan row.
#include "fmessart.h"
#include "session.h"
#include "settableglobals.h"
#include "standin.h"
#include "tdm.h"
#include "globalsfixture.h"
#include "lookupcombobox.h"
#include "motorprotocols.h"
#include "planfieldcaptions.h"
#include "planfixture.h"
#include "rights.h"
#include "typednumber.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <limits>

using Option = PlanOptions::Option;

namespace {

// Counts how often a control is hidden (each flash hides it once).
class HideCounter : public QObject
{
public:
    // The counter is not parented to the watched widget. Its owner decides how long it keeps
    // counting; in closeChecks that is a unique_ptr local to the test.
    explicit HideCounter(QWidget *w) { w->installEventFilter(this); }
    int count = 0;

protected:
    // Only HideToParent is counted. Qt sends it when the widget itself is hidden while its parent
    // stays visible. A hide caused by the whole window closing sends a plain Hide instead, so it
    // does not add to the flash count.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::HideToParent)
            ++count;
        // Returning false lets the event reach the control, so the flash still hides it as usual.
        return false;
    }
};

// k is 1-based, matching the option positions used throughout the tests: withAt(zeros, 41, u'1')
// writes index 40 of an 80-character string. k must be between 1 and text.size().
QString withAt(QString text, int k, QChar c)
{
    text[k - 1] = c;
    return text;
}

// QTest clicks the label's centre with the left button. The tests rely on that click reaching the
// link the label carries.
void clickLink(QLabel *link)
{
    QTest::mouseClick(link, Qt::LeftButton);
}

} // namespace

// GlobalsFixture calls initTest before each test function and cleanupTest after it. Every slot
// therefore starts with a fresh PlanFixture and no editor.
class TestFMessArt : public GlobalsFixture
{
    Q_OBJECT

protected:
    void initTest() override;
    void cleanupTest() override;

private slots:
    void prepareLoadsOptions_data();
    void prepareLoadsOptions();
    void prepareSwitchingPlansKeepsStrings();
    void prepareRepairsPlanWithoutCycles();
    void prepareForcesOneCurveForDevice37();
    void closeChecks_data();
    void closeChecks();
    void closePassStoresEdits();
    void typedNumberBeyondTheFieldIsRefused_data();
    void typedNumberBeyondTheFieldIsRefused();
    void lettersInTheSpeedAreRefused();
    void invertedWindowIsRefusedAndNotStored();
    void viewerLeavesWithoutChecksOrWrites_data();
    void viewerLeavesWithoutChecksOrWrites();
    void optionWriters_data();
    void optionWriters();
    void linksAndFieldWriters();
    void xSourceRebindsLimits();
    void runMode10();
    void conversionTypeSetsMeanLimits();
    void twoCurvesClearAutoZeroBack();
    void gridRowChangeRunsChecks();
    void motorSpeedRangeComesFromTheTypeRow_data();
    void motorSpeedRangeComesFromTheTypeRow();
    void browsingLeavesTheSamplePlanRow_data();
    void browsingLeavesTheSamplePlanRow();
    void storedPlanReachesTheSession_data();
    void storedPlanReachesTheSession();

private:
    TFMessArt &openEditor();
    // Looks the control up by object name anywhere below the editor. A missing name stops the
    // whole run with qFatal, so a renamed control fails loudly instead of crashing on a null
    // pointer.
    template<class T> T *child(const char *name)
    {
        T *w = m_editor->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // The data module's plan row, where the session keeps the current sample's plan.
    Table &shared() { return *m_fixture->dm->TabMessArt; }
    // The plans as the open editor browses and edits them.
    Table &plans() { return *child<Table>("PlanView"); }
    // Sample 1 on plan `plan`, made the current sample of a session over the data module.
    std::unique_ptr<Session> sessionOnSampleOf(qint64 plan);
    // Moves the editor by `how`: a navigator button's name, or "row N" of the plan grid.
    void browse(const QString &how);
    // `value` as the edits of plan field `field` show it.
    QString shown(const QString &field, double value) { return plans().field(field)->displayText(value); }

    std::unique_ptr<PlanFixture> m_fixture;
    std::unique_ptr<TFMessArt> m_editor;
};

void TestFMessArt::initTest()
{
    // The C locale makes typed texts such as "2.5" and "1e400" parse with a dot. It also makes
    // shown values like 2.0 and 30.0 read "2" and "30", as xSourceRebindsLimits compares them.
    QLocale::setDefault(QLocale::c());
    m_fixture = std::make_unique<PlanFixture>();
}

void TestFMessArt::cleanupTest()
{
    // The editor is dropped before the fixture because it works on the fixture's data module and
    // tables.
    m_editor.reset();
    m_fixture.reset();
}

TFMessArt &TestFMessArt::openEditor()
{
    // Each call replaces any editor opened earlier in the same test. Waiting for exposure lets
    // visibility, focus and mouse clicks behave as on a real window; if it times out, the run only
    // warns.
    m_editor = std::make_unique<StandIn<TFMessArt>>(FMessArt);
    m_editor->show();
    if (!QTest::qWaitForWindowExposed(m_editor.get()))
        qWarning("editor not exposed");
    return *m_editor;
}

void TestFMessArt::prepareLoadsOptions_data()
{
    // stored is KurveNach before loading, and a null string means the plan has no KurveNach at
    // all. afterLoad is what the database holds after Prepare, checked lists every check box
    // expected on, and errors is the number of dialogs Prepare shows.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("afterLoad");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<int>("errors");

    const QString zeros(80, u'0');
    // A plan without the field gets TDM::newPlanOptions() written back, with exactly these three
    // check boxes on.
    QTest::newRow("new plan defaults") << QString() << TDM::newPlanOptions()
                                       << QStringList{"Show3s", "Showhistogram", "CheckMAX"} << 0;
    // The 79-character string with '1' at position 1 is stored back as 80 characters: one '0' is
    // appended, and position 1 still loads WegNullen.
    QTest::newRow("79 characters padded") << withAt(zeros, 1, u'1').left(79) << withAt(zeros, 1, u'1')
                                          << QStringList{"WegNullen"} << 0;
    QTest::newRow("exactly 80 kept") << withAt(zeros, 41, u'1') << withAt(zeros, 41, u'1')
                                     << QStringList{"ShowMaxX"} << 0;
    // QString("") is empty but not null, so the field is set rather than removed. The expected
    // result is 80 zeros with nothing checked, unlike the defaults of the null case.
    QTest::newRow("empty string padded") << QString("") << zeros << QStringList{} << 0;
    // The 'x' at position 4 costs one dialog but is left in the stored string, and the '1' at
    // position 37 still turns KraftFor2 on.
    QTest::newRow("non-digit reads 0, later positions load")
        << withAt(withAt(zeros, 4, u'x'), 37, u'1') << withAt(withAt(zeros, 4, u'x'), 37, u'1')
        << QStringList{"KraftFor2"} << 1;
}

void TestFMessArt::prepareLoadsOptions()
{
    QFETCH(QString, stored);
    QFETCH(QString, afterLoad);
    QFETCH(QStringList, checked);
    QFETCH(int, errors);

    // A plan with every option set first, so that stale control states would show.
    QVariantMap all = PlanFixture::goodPlan("alles");
    all["KraftModus"] = 5;
    all["KurveNach"] = QString(80, u'1');
    m_fixture->addPlan(all);
    QVariantMap fields = PlanFixture::goodPlan("geprüft");
    fields["KraftModus"] = 5;
    // A null stored value removes the field, so the tested plan has no KurveNach.
    if (stored.isNull())
        fields.remove("KurveNach");
    else
        fields["KurveNach"] = stored;
    const qint64 key = m_fixture->addPlan(fields);

    QVERIFY(shared().locate("Code", 1));
    TFMessArt &editor = openEditor();
    QVERIFY(editor.options().checked(Option::ShowMaxX));
    // Messages shown while opening on the "alles" plan are cleared, so only those of the Prepare
    // call below are counted.
    m_fixture->dialogs.shown.clear();
    // Locate moves the editor's own view to the tested plan. Prepare is then run explicitly on
    // that row.
    QVERIFY(plans().locate("Code", key));
    editor.Prepare();

    QCOMPARE(m_fixture->stored(key, "KurveNach").toString(), afterLoad);
    QCOMPARE(m_fixture->dialogs.shown.size(), errors);
    // Only check-kind positions are compared, both in the editor's option model and in the
    // QCheckBox named after the position. A position missing from checked must be off in both.
    for (const auto &p : PlanOptions::positions()) {
        if (p.kind != PlanOptions::Kind::Check)
            continue;
        const bool on = checked.contains(QLatin1String(p.name));
        QVERIFY2(editor.options().checked(p.option) == on, p.name);
        QVERIFY2(child<QCheckBox>(p.name)->isChecked() == on, p.name);
    }
}

// Moving to a plan whose options differ from the shown ones loads them without writing.
void TestFMessArt::prepareSwitchingPlansKeepsStrings()
{
    // Position 9 is SchalterTesten and position 16 is Schaltkontakt, the same positions
    // optionWriters writes.
    const QString a = withAt(QString(80, u'0'), 9, u'1');
    const QString b = withAt(QString(80, u'0'), 16, u'1');
    QVariantMap first = PlanFixture::goodPlan("A");
    first["KurveNach"] = a;
    QVariantMap second = PlanFixture::goodPlan("B");
    second["KurveNach"] = b;
    const qint64 keyA = m_fixture->addPlan(first);
    const qint64 keyB = m_fixture->addPlan(second);
    TFMessArt &editor = openEditor();
    QVERIFY(plans().locate("Code", keyA));
    QVERIFY(editor.options().checked(Option::SchalterTesten));
    // No explicit Prepare here: moving the view alone must reload the options from the new row.
    QVERIFY(plans().locate("Code", keyB));
    QVERIFY(!editor.options().checked(Option::SchalterTesten));
    QVERIFY(editor.options().checked(Option::Schaltkontakt));
    // Both stored strings are unchanged, so loading another plan's options writes nothing back.
    QCOMPARE(m_fixture->stored(keyA, "KurveNach").toString(), a);
    QCOMPARE(m_fixture->stored(keyB, "KurveNach").toString(), b);
}

void TestFMessArt::prepareRepairsPlanWithoutCycles()
{
    QVariantMap fields = PlanFixture::goodPlan("ohne Zyklen");
    // A plan with zero cycles, and Int2 and Int3 that do not fit it. Opening the editor alone
    // stores Num3 1, Int2 1 and Int3 0, and Edit1 shows the 1.
    fields["Num3"] = 0;
    fields["Int2"] = 7;
    fields["Int3"] = 9;
    const qint64 key = m_fixture->addPlan(fields);
    openEditor();
    QCOMPARE(m_fixture->stored(key, "Num3").toInt(), 1);
    QCOMPARE(m_fixture->stored(key, "Int2").toInt(), 1);
    QCOMPARE(m_fixture->stored(key, "Int3").toInt(), 0);
    QCOMPARE(child<QLineEdit>("Edit1")->text(), QString("1"));
}

void TestFMessArt::prepareForcesOneCurveForDevice37()
{
    // initTest's fixture is torn down before any editor exists, so a fixture built with 37 can
    // take its place.
    cleanupTest();
    m_fixture = std::make_unique<PlanFixture>(37);
    QVariantMap fields = PlanFixture::goodPlan("Verstärker");
    fields["KraftModus"] = 2;
    // Two curve rows stored. Opening hides the curve radio group and stores Reihen back as 1;
    // ResetKraft is shown while WegNullen is not.
    fields["Reihen"] = 2;
    const qint64 key = m_fixture->addPlan(fields);
    openEditor();
    QVERIFY(child<QWidget>("RadioGroupKurven")->isHidden());
    QCOMPARE(m_fixture->stored(key, "Reihen").toInt(), 1);
    QVERIFY(child<QWidget>("ResetKraft")->isVisible());
    QVERIFY(!child<QWidget>("WegNullen")->isVisible());
}

void TestFMessArt::closeChecks_data()
{
    // changes are applied over a good plan. message is the first line of the single dialog, and
    // control is the control expected to flash and take focus ("" for none). flashes is how often
    // that control is hidden.
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("flashes");

    // A default QVariant is null and is used to empty a field.
    const QVariant null;
    const QString zeros(80, u'0');
    QTest::newRow("1 run mode empty") << QVariantMap{{"KraftModus", null}} << "text 246" << "DBLookupComboBox7" << 5;
    QTest::newRow("4 X quantity empty") << QVariantMap{{"XaxTypeCode", null}} << "text 447" << "DBLookupComboBox3" << 2;
    QTest::newRow("7 Int3 empty") << QVariantMap{{"Int3", null}} << "text 249" << "" << 0;
    // With the option at position 18 on, an upper Max limit of 1.0 fails. Zero flashes with a
    // named control means the hide count must stay 0 while focus is still checked.
    QTest::newRow("8 Max upper not above lower")
        << QVariantMap{{"MaxU", 1.0}, {"KurveNach", withAt(zeros, 18, u'1')}} << "text 572" << "EditMaxL" << 0;
    QTest::newRow("11 keep more than cycles") << QVariantMap{{"Int2", 5}} << "text 198" << "" << 0;
    // Position 28 on and three of frame 3's four values given; the missing one is named in the
    // message as "text 420 (3)".
    QTest::newRow("12 frame 3 y1 empty")
        << QVariantMap{{"KurveNach", withAt(zeros, 28, u'1')}, {"F3x1", 1.0}, {"F3x2", 2.0}, {"F3y2", 3.0}}
        << "text 420 (3)" << "EditFy5" << 5;
    QTest::newRow("13 percent of max zero")
        << QVariantMap{{"KurveNach", withAt(zeros, 34, u'1')}, {"ProzentMax1", 0.0}} << "text 585" << "" << 0;
}

void TestFMessArt::closeChecks()
{
    QFETCH(QVariantMap, changes);
    QFETCH(QString, message);
    QFETCH(QString, control);
    QFETCH(int, flashes);

    QVariantMap fields = PlanFixture::goodPlan("Prüfplan");
    // Each change overwrites or adds its key. Null values stay in the map and are stored as null.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        fields[it.key()] = it.value();
    m_fixture->addPlan(fields);
    TFMessArt &editor = openEditor();
    std::unique_ptr<HideCounter> hides;
    // The counter is attached after opening and before the close query, so it counts only the
    // flashes of the check.
    if (!control.isEmpty())
        hides = std::make_unique<HideCounter>(child<QWidget>(qPrintable(control)));

    // FormCloseQuery returning false means the close is refused, with exactly one dialog.
    QVERIFY(!editor.FormCloseQuery());
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    // Only the text up to the first newline is compared, because a message may carry further
    // lines, as invertedWindowIsRefusedAndNotStored shows.
    QCOMPARE(m_fixture->dialogs.shown.front().text.section(u'\n', 0, 0), message);
    if (!control.isEmpty()) {
        QCOMPARE(hides->count, flashes);
        // Focus is checked only on a visible control, since a hidden widget cannot take focus.
        if (child<QWidget>(qPrintable(control))->isVisible())
            QCOMPARE(editor.focusWidget()->objectName(), control);
    }
    // Closing the window goes through the same refusal, so the editor stays visible.
    editor.close();
    QVERIFY(editor.isVisible());
}

void TestFMessArt::closePassStoresEdits()
{
    const qint64 key = m_fixture->addPlan(PlanFixture::goodPlan("gut"));
    TFMessArt &editor = openEditor();
    // setText fills the edits without any key presses or leaving them, so it is the close that
    // must store their texts.
    child<QLineEdit>("Edit5")->setText("33");
    child<QLineEdit>("Edit2")->setText("12");
    child<QLineEdit>("Edit4")->setText("4");
    child<QLineEdit>("Edit3")->setText("5");
    editor.close();
    QVERIFY(!editor.isVisible());
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
    QCOMPARE(m_fixture->stored(key, "Speed").toInt(), 33);
    QCOMPARE(m_fixture->stored(key, "Num1").toInt(), 12);
    QCOMPARE(m_fixture->stored(key, "MessTakt").toInt(), 4);
    QCOMPARE(m_fixture->stored(key, "Num4").toInt(), 5);
    // Each of the four label fields is stored as "text 538" on a passing close. In
    // viewerLeavesWithoutChecksOrWrites the same fields stay empty.
    for (const char *label : {"LabEinY", "LabAusY", "LabEinX", "LabAusX"})
        QCOMPARE(m_fixture->stored(key, label).toString(), QString("text 538"));
    // After a passing close, globals::LastMotorPlanCode holds NoMotorPlan.
    QCOMPARE(globals::LastMotorPlanCode, globals::NoMotorPlan);
}

// A number typed into a field of the plan that the field cannot hold as typed (beyond a
// double's range, or nearer to 0 than a double holds, or beyond a whole number's range) is
// refused when the edit is left, with a message naming the field and what it takes; the
// edit shows the stored value again, and closing stores the plan as it was.
void TestFMessArt::typedNumberBeyondTheFieldIsRefused_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // whole selects the range the refusal names. A whole-number field names the full qint32 range;
    // any other field names NumberRange::anyNumber().
    QTest::addColumn<bool>("whole");

    // 1e400 is beyond a double's largest value, about 1.8e308.
    QTest::newRow("X start 1e400") << "EditStartWeg" << "StartWeg" << "1e400" << false;
    // 1e-400 is nearer to 0 than the smallest positive double, about 4.9e-324.
    QTest::newRow("Y stop 1e-400") << "EditStopKraft" << "StopKraft" << "1e-400" << false;
    QTest::newRow("time limit 1e400") << "EditStopZeit" << "StopZeit" << "1e400" << false;
    QTest::newRow("Max upper 1e400") << "EditMaxU" << "MaxU" << "1e400" << false;
    QTest::newRow("step width 1e400") << "DBEdit17" << "Step" << "1e400" << false;
    QTest::newRow("block length 1e-400") << "DBEdit4" << "Num2" << "1e-400" << false;
    QTest::newRow("set value 1e400") << "DBEdit28" << "Sollwert" << "1e400" << false;
    // Int4 takes whole numbers, and 1e400 is far beyond qint32's maximum of 2147483647.
    QTest::newRow("waiting time 1e400") << "DBEdit10" << "Int4" << "1e400" << true;
}

void TestFMessArt::typedNumberBeyondTheFieldIsRefused()
{
    QFETCH(QString, edit);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, whole);

    QVariantMap fields = PlanFixture::goodPlan("getippt");
    // The field starts at 7, so both the restored text and the stored value have a known value to
    // compare against.
    fields[field] = 7;
    const qint64 key = m_fixture->addPlan(fields);
    TFMessArt &editor = openEditor();
    auto *line = child<QLineEdit>(qPrintable(edit));
    // The edit is cleared and filled by keystrokes as a user would do it. Return ends the edit,
    // and that is when the check runs.
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, typed);
    QTest::keyClick(line, Qt::Key_Return);

    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    // The field's caption is taken from the edit's accessibleName, and the message must contain
    // it.
    const QString caption = line->accessibleName();
    QVERIFY(!caption.isEmpty());
    const NumberRange range = whole ? NumberRange::wholeNumbers(std::numeric_limits<qint32>::min(),
                                                                std::numeric_limits<qint32>::max())
                                    : NumberRange::anyNumber();
    QCOMPARE(m_fixture->dialogs.shown.front().text, refusedNumberText(caption, typed, range));
    QVERIFY(m_fixture->dialogs.shown.front().text.contains(caption));
    // The restored text goes through the field's displayText, so the comparison follows the
    // field's own format rather than a literal "7".
    QCOMPARE(line->text(), shown(field, 7.0));
    QCOMPARE(plans().asDouble(field), 7.0);

    // The close now passes, the field is still 7, and the dialog count stays at 1, so closing adds
    // no second message.
    QVERIFY(editor.FormCloseQuery());
    QCOMPARE(m_fixture->stored(key, field).toDouble(), 7.0);
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
}

// Letters in the speed would store no speed, which a run sends as "V 0": closing refuses
// them with the field and the arrows' range, and stores nothing; the editor's "discard
// changes" shows the stored speed again, which closing then keeps.
void TestFMessArt::lettersInTheSpeedAreRefused()
{
    const qint64 key = m_fixture->addPlan(PlanFixture::goodPlan("Tempo"));
    TFMessArt &editor = openEditor();
    auto *speed = child<QLineEdit>("Edit5");
    speed->selectAll();
    QTest::keyClick(speed, Qt::Key_Delete);
    // No Return is typed, so the letters are checked only by the close query below.
    QTest::keyClicks(speed, "schnell");

    QVERIFY(!editor.FormCloseQuery());
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    // The message names the speed caption, the typed text, and the whole-number range 1 to 100.
    QCOMPARE(m_fixture->dialogs.shown.front().text,
             refusedNumberText(uiText(TextSlot::SpeedCaption), "schnell", NumberRange::wholeNumbers(1, 100)));
    // The good plan's speed of 20 is still stored after the refusal.
    QCOMPARE(m_fixture->stored(key, "Speed").toInt(), 20);

    // NavCancel discards the pending edit. The edit then shows 20 again, and the second close
    // passes without a new dialog.
    child<QAbstractButton>("NavCancel")->click();
    QCOMPARE(speed->text(), QString("20"));
    QVERIFY(editor.FormCloseQuery());
    QCOMPARE(m_fixture->stored(key, "Speed").toInt(), 20);
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
}

// An inverted Max window typed in and "back" pressed: the editor refuses it with the message
// that names the upper limit and what it takes, and nothing of it is stored, also not once
// the data module closes its tables; "discard changes" shows the stored window again.
void TestFMessArt::invertedWindowIsRefusedAndNotStored()
{
    QVariantMap fields = PlanFixture::goodPlan("Fenster");
    // Position 18 on turns on the Max window checks, as in closeChecks row 8. The stored window is
    // 440 to 470.
    fields["KurveNach"] = withAt(QString(80, u'0'), 18, u'1');
    fields["MaxL"] = 440.0;
    fields["MaxU"] = 470.0;
    const qint64 key = m_fixture->addPlan(fields);
    TFMessArt &editor = openEditor();
    // Clears the edit, types the text and presses Return, as a user would.
    const auto typeInto = [this](const char *name, const char *text) {
        auto *edit = child<QLineEdit>(name);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    // The lower limit is raised to 500 before the upper is lowered to 400. Neither edit is refused
    // on Return, so the inversion is caught only when BtBack tries to leave.
    typeInto("EditMaxL", "500");
    typeInto("EditMaxU", "400");
    QVERIFY(m_fixture->dialogs.shown.isEmpty());

    child<QAbstractButton>("BtBack")->click();
    QVERIFY(editor.isVisible());
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    // The first line is "text 572". The formatted message follows, taking in order the upper
    // limit's caption, the typed lower value "500", and the lower limit's caption.
    QCOMPARE(m_fixture->dialogs.shown.front().text,
             "text 572\n"
                 + msgText(Msg::UpperLimitRange)
                       .arg(planfieldcaptions::of("EditMaxU"), "500", planfieldcaptions::of("EditMaxL")));
    QCOMPARE(m_fixture->stored(key, "MaxL").toDouble(), 440.0);
    QCOMPARE(m_fixture->stored(key, "MaxU").toDouble(), 470.0);

    // After discarding, closing all tables must not post the inverted window. Both stored limits
    // and the option string keep their values.
    child<QAbstractButton>("NavCancel")->click();
    QCOMPARE(child<QLineEdit>("EditMaxL")->text(), shown("MaxL", 440.0));
    QCOMPARE(child<QLineEdit>("EditMaxU")->text(), shown("MaxU", 470.0));
    QVERIFY(m_fixture->dm->CloseAll());
    QCOMPARE(m_fixture->stored(key, "MaxL").toDouble(), 440.0);
    QCOMPARE(m_fixture->stored(key, "MaxU").toDouble(), 470.0);
    QCOMPARE(m_fixture->stored(key, "KurveNach").toString(), withAt(QString(80, u'0'), 18, u'1'));
}

void TestFMessArt::viewerLeavesWithoutChecksOrWrites_data()
{
    // Leaves by the Esc key when byEscape is true, otherwise by closing the window.
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("window closed") << false;
    QTest::newRow("Esc") << true;
}

// A tester without the right to edit plans sees a plan that fails a close check: the
// editor is a view that lets the tester leave and stores nothing.
void TestFMessArt::viewerLeavesWithoutChecksOrWrites()
{
    QFETCH(bool, byEscape);
    // The logged-on tester holds every right except EditPlan.
    rights::setTesters({{.code = LoggedOnTester::Code, .flags = LoggedOnTester::allRightsBut(rights::EditPlan)}});
    QVariantMap fields = PlanFixture::goodPlan("Prüfplan");
    // An empty run mode fails the close check of closeChecks row 1, and speed 20 gives a stored
    // value to compare against.
    fields["KraftModus"] = QVariant();
    fields["Speed"] = 20;
    const qint64 key = m_fixture->addPlan(fields);
    TFMessArt &editor = openEditor();
    // Both panels are disabled for a viewer.
    QVERIFY(!child<QWidget>("Panel1")->isEnabled());
    QVERIFY(!child<QWidget>("Panel2")->isEnabled());
    // Opening the failing plan shows at least one message. Leaving must not add any.
    const qsizetype refusals = m_fixture->dialogs.shown.size();
    QVERIFY(refusals >= 1);
    // setText still fills an edit in a disabled panel. This speed must not be stored either.
    child<QLineEdit>("Edit5")->setText("33");

    if (byEscape)
        QTest::keyClick(&editor, Qt::Key_Escape);
    else
        editor.close();

    QVERIFY(!editor.isVisible());
    QCOMPARE(m_fixture->dialogs.shown.size(), refusals);
    // The run mode stays null and the speed 20, and the labels a passing close would write stay
    // empty.
    QVERIFY(m_fixture->stored(key, "KraftModus").isNull());
    QCOMPARE(m_fixture->stored(key, "Speed").toInt(), 20);
    for (const char *label : {"LabEinY", "LabAusY"})
        QVERIFY(m_fixture->stored(key, label).toString().isEmpty());
}

void TestFMessArt::optionWriters_data()
{
    // storedBefore is KurveNach in the database, button is the control clicked, and storedAfter is
    // the option string the editor's row then holds. pending is true when the click leaves the row
    // in edit state without storing it.
    QTest::addColumn<QString>("storedBefore");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<bool>("pending");

    const QString zeros(80, u'0');
    QTest::newRow("check box writes its position") << zeros << "WegNullen" << withAt(zeros, 1, u'1') << false;
    // Turning SchalterTesten on sets position 9 and clears Schaltkontakt at position 16.
    QTest::newRow("SchalterTesten clears Schaltkontakt") << withAt(zeros, 16, u'1') << "SchalterTesten"
                                                         << withAt(zeros, 9, u'1') << false;
    // Radio groups write a digit other than '1'. This row writes '2' at position 2, and
    // ActiveField4 writes '4' at position 17.
    QTest::newRow("conversion X invers") << zeros << "WertumwandlungX2" << withAt(zeros, 2, u'2') << false;
    QTest::newRow("switch S2 closed for the start") << zeros << "StartS21" << withAt(zeros, 6, u'1') << false;
    QTest::newRow("window Mid") << zeros << "CheckMid" << withAt(zeros, 19, u'1') << false;
    QTest::newRow("main result Einx") << zeros << "ActiveField4" << withAt(zeros, 17, u'4') << false;
    // SaveEachLast1 writes position 39 into the row but leaves it in edit state, so the database
    // keeps storedBefore.
    QTest::newRow("cycle saving stays pending") << zeros << "SaveEachLast1" << withAt(zeros, 39, u'1') << true;
    QTest::newRow("ProzentMax2YN clears ProzentMax1YN") << withAt(zeros, 34, u'1') << "ProzentMax2YN"
                                                        << withAt(zeros, 35, u'1') << false;
}

void TestFMessArt::optionWriters()
{
    QFETCH(QString, storedBefore);
    QFETCH(QString, button);
    QFETCH(QString, storedAfter);
    QFETCH(bool, pending);

    QVariantMap fields = PlanFixture::goodPlan("Optionen");
    fields["KurveNach"] = storedBefore;
    const qint64 key = m_fixture->addPlan(fields);
    openEditor();
    child<QAbstractButton>(qPrintable(button))->click();
    // asText reads the editor's row, including unposted values; stored reads the database.
    QCOMPARE(plans().asText("KurveNach"), storedAfter);
    QCOMPARE(plans().state() != Table::State::Browse, pending);
    QCOMPARE(m_fixture->stored(key, "KurveNach").toString(), pending ? storedBefore : storedAfter);
}

void TestFMessArt::linksAndFieldWriters()
{
    QVariantMap fields = PlanFixture::goodPlan("Verweise");
    fields["KurveCode"] = 3;
    fields["StartKraft"] = 5.0;
    fields["StopKraft"] = 50.0;
    fields["YaxTypeCode"] = 2;
    fields["MidL"] = 1.0;
    fields["MidU"] = 2.0;
    const qint64 key = m_fixture->addPlan(fields);
    openEditor();

    // This link sets StartKraft 0 and StopKraft 10000 in the row only. The row stays in edit state
    // and the database keeps 50.
    clickLink(child<QLabel>("scLinkLabel2"));
    QCOMPARE(plans().asDouble("StartKraft"), 0.0);
    QCOMPARE(plans().asDouble("StopKraft"), 10000.0);
    QVERIFY(plans().state() == Table::State::Edit);
    QCOMPARE(m_fixture->stored(key, "StopKraft").toDouble(), 50.0);

    // This link clears KurveCode and posts the row. That post also stores the pending StopKraft of
    // 10000.
    clickLink(child<QLabel>("scLinkLabel4"));
    QVERIFY(plans().state() == Table::State::Browse);
    QVERIFY(m_fixture->stored(key, "KurveCode").isNull());
    QCOMPARE(m_fixture->stored(key, "StopKraft").toDouble(), 10000.0);

    // This link clears the Y type and both mean limits, and they are stored at once.
    clickLink(child<QLabel>("scLinkLabel6"));
    for (const char *field : {"YaxTypeCode", "MidL", "MidU"})
        QVERIFY2(m_fixture->stored(key, field).isNull(), field);

    // Moving UpDown5 stores the speed directly and updates Edit5. UpDown7 stores ProzentMax1 the
    // same way.
    child<QScrollBar>("UpDown5")->setValue(42);
    QCOMPARE(m_fixture->stored(key, "Speed").toInt(), 42);
    QCOMPARE(child<QLineEdit>("Edit5")->text(), QString("42"));
    child<QScrollBar>("UpDown7")->setValue(80);
    QCOMPARE(m_fixture->stored(key, "ProzentMax1").toDouble(), 80.0);

    // Double-clicking sets the same one cycle and Int3 0 that opening writes in
    // prepareRepairsPlanWithoutCycles. Here the test reads them back from the row.
    QTest::mouseDClick(child<QLineEdit>("DBEditZyklusMax"), Qt::LeftButton);
    QCOMPARE(plans().asInt("Num3"), 1);
    QCOMPARE(plans().asInt("Int3"), 0);
    QCOMPARE(child<QLineEdit>("Edit1")->text(), QString("1"));

    auto *caption = child<QLineEdit>("EditLabMax");
    // Each double-click toggles the caption's Base colour, so the second one brings back the
    // first.
    const QColor before = caption->palette().color(QPalette::Base);
    QTest::mouseDClick(caption, Qt::LeftButton);
    QVERIFY(caption->palette().color(QPalette::Base) != before);
    QTest::mouseDClick(caption, Qt::LeftButton);
    QCOMPARE(caption->palette().color(QPalette::Base), before);
}

void TestFMessArt::xSourceRebindsLimits()
{
    QVariantMap fields = PlanFixture::goodPlan("Zeit");
    fields["StartWeg"] = 1.5;
    fields["StopWeg"] = 20.0;
    fields["StartZeit"] = 2.0;
    fields["StopZeit"] = 30.0;
    m_fixture->addPlan(fields);
    openEditor();
    auto *source = child<LookupComboBox>("DBLookupComboBox12");
    // The test requires an entry "Zeit" to exist and picks it.
    const int time = source->findText("Zeit");
    QVERIFY(time >= 0);
    source->setCurrentIndex(time);
    // setCurrentIndex alone does not raise activated, so the test raises it as a user's choice
    // would.
    emit source->activated(time);
    // After the choice, X1kanalCode is 5 and the distance limits are reset to 0 and 10000. The
    // limit edits now show the time limits, 2.0 as "2" and 30.0 as "30".
    QCOMPARE(plans().asInt("X1kanalCode"), 5);
    QCOMPARE(plans().asDouble("StartWeg"), 0.0);
    QCOMPARE(plans().asDouble("StopWeg"), 10000.0);
    QCOMPARE(child<QLineEdit>("EditStartWeg")->text(), QString("2"));
    QCOMPARE(child<QLineEdit>("EditStopWeg")->text(), QString("30"));

    // This link resets the time limits to 0 and 10000.
    clickLink(child<QLabel>("scLinkLabel1"));
    QCOMPARE(plans().asDouble("StartZeit"), 0.0);
    QCOMPARE(plans().asDouble("StopZeit"), 10000.0);
}

// Choosing a conversion type makes the mean limits the maximum limits converted by the
// conversion table.
void TestFMessArt::conversionTypeSetsMeanLimits()
{
    // Each pair in A1 has N3 ten times N2. The expected mean limits are ten times the maximum
    // limits: 1.0 gives 10 and 2.5 gives 25.
    m_fixture->execute({"INSERT INTO A1 (N2, N3) VALUES (100, 1000), (250, 2500), (400, 4000)"});
    QVariantMap fields = PlanFixture::goodPlan("Umwertung");
    fields["MaxL"] = 1.0;
    fields["MaxU"] = 2.5;
    const qint64 key = m_fixture->addPlan(fields);
    m_fixture->execute({"INSERT INTO TypeY (Code, TypeYTxt) VALUES (3, 'HV')"});
    // The new type row is added after the fixture's tables were read. The table is refreshed here
    // and the combo refilled below so "HV" can be found.
    m_fixture->dm->table("TypeY")->refresh();
    openEditor();
    auto *type = child<LookupComboBox>("DBLookupComboBox20");
    type->refill();
    const int hv = type->findText("HV");
    QVERIFY(hv >= 0);
    type->setCurrentIndex(hv);
    emit type->activated(hv);
    // Choosing the type stores code 3 and both mean limits in the database at once.
    QCOMPARE(m_fixture->stored(key, "YaxTypeCode").toInt(), 3);
    QCOMPARE(m_fixture->stored(key, "MidL").toDouble(), 10.0);
    QCOMPARE(m_fixture->stored(key, "MidU").toDouble(), 25.0);
}

void TestFMessArt::runMode10()
{
    m_fixture->addPlan(PlanFixture::goodPlan("Zähler"));
    TFMessArt &editor = openEditor();
    // The run mode is written to the row directly. Raising closeUp then runs the editor's reaction
    // as a closed drop-down would.
    plans().setValue("KraftModus", 10);
    emit child<LookupComboBox>("DBLookupComboBox7")->closeUp();
    // Run mode 10 sets these three codes and the absolute Y conversion, and it locks the curve
    // group on its first button.
    QCOMPARE(plans().asInt("X1kanalCode"), 6);
    QCOMPARE(plans().asInt("XaxTypeCode"), 3);
    QCOMPARE(plans().asInt("XaxScaleCode"), 4);
    QCOMPARE(PlanOptions::Conversion(editor.options().value(Option::WertumwandlungY)), PlanOptions::Conversion::Absolute);
    QVERIFY(child<QAbstractButton>("WertumwandlungY1")->isChecked());
    QVERIFY(!child<QWidget>("RadioGroupKurven")->isEnabled());
    QVERIFY(child<QAbstractButton>("RadioGroupKurven0")->isChecked());
}

void TestFMessArt::twoCurvesClearAutoZeroBack()
{
    QVariantMap fields = PlanFixture::goodPlan("frei");
    fields["KraftModus"] = 5;
    // The '1' at position 13 turns AutoZeroBack on, as the first check below confirms.
    fields["KurveNach"] = withAt(QString(80, u'0'), 13, u'1');
    const qint64 key = m_fixture->addPlan(fields);
    TFMessArt &editor = openEditor();
    QVERIFY(editor.options().checked(Option::AutoZeroBack));
    // Choosing the second curve button stores Reihen 2, turns AutoZeroBack off and hides Panel9.
    child<QAbstractButton>("RadioGroupKurven1")->click();
    QCOMPARE(m_fixture->stored(key, "Reihen").toInt(), 2);
    QVERIFY(!editor.options().checked(Option::AutoZeroBack));
    QVERIFY(child<QWidget>("Panel9")->isHidden());
}

// Leaving a plan that fails a check keeps it current; a good plan may be left.
void TestFMessArt::gridRowChangeRunsChecks()
{
    QVariantMap bad = PlanFixture::goodPlan("A schlecht");
    // An empty Int3 fails with "text 249", as in closeChecks row 7.
    bad["Int3"] = QVariant();
    m_fixture->addPlan(bad);
    const qint64 good = m_fixture->addPlan(PlanFixture::goodPlan("B gut"));
    openEditor();
    QVERIFY(plans().locate("Code", good));
    auto *grid = child<QAbstractItemView>("DBGrid1");
    // Entering the failing plan from the good one is not checked, so no dialog appears.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    QCOMPARE(plans().asText("Bezeichnung"), QString("A schlecht"));
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
    // Leaving the failing plan is refused with one dialog, and the view stays on it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    QCOMPARE(plans().asText("Bezeichnung"), QString("A schlecht"));
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    QCOMPARE(m_fixture->dialogs.shown.front().text, QString("text 249"));
}

// The speed and handling-speed ranges the editor offers for a connected motor are those of
// the type's row; a type without one leaves the editor's own range and the step field free.
void TestFMessArt::motorSpeedRangeComesFromTheTypeRow_data()
{
    QTest::addColumn<int>("type");
    // Only types 1, 5 and 6 bring a range. For the others, the step field DBEdit2 stays enabled.
    QTest::addColumn<QList<int>>("range");   // minimum, maximum, step; empty: the editor's own
    QTest::newRow("0") << MotorTyp0 << QList<int>{};
    QTest::newRow("1") << MotorTyp1 << QList<int>{1, 400, 1};
    QTest::newRow("2") << MotorTyp2 << QList<int>{};
    QTest::newRow("3") << MotorTyp3Berger << QList<int>{};
    QTest::newRow("4") << MotorTyp4FM << QList<int>{};
    QTest::newRow("5") << MotorTyp5 << QList<int>{10, 3600, 10};
    QTest::newRow("6") << MotorTyp6 << QList<int>{1, 100, 1};
    QTest::newRow("7") << MotorTyp7 << QList<int>{};
}

void TestFMessArt::motorSpeedRangeComesFromTheTypeRow()
{
    QFETCH(int, type);
    QFETCH(QList<int>, range);
    Table &setUp = *m_fixture->dm->TabSetUp;
    // The motor type is posted to the set-up row, and the motor is marked connected, before the
    // editor opens.
    setUp.edit();
    QVERIFY(setUp.setValue(QStringLiteral("MotorTyp"), type));
    QVERIFY(setUp.post());
    settable::MotorConnected = globals::FlagTrue;
    m_fixture->addPlan(PlanFixture::goodPlan("Motor"));
    openEditor();

    const MotorTypeInfo *row = motorprotocols::typeInfo(type);
    QVERIFY(row);
    // The type row has a range exactly when one is expected, and the step field is enabled only
    // without one.
    QCOMPARE(row->speedRange.has_value(), !range.isEmpty());
    QCOMPARE(child<QLineEdit>("DBEdit2")->isEnabled(), range.isEmpty());
    if (range.isEmpty())
        return;
    QCOMPARE((QList<int>{row->speedRange->minimum, row->speedRange->maximum, row->speedRange->step}), range);
    // The speed and handling-speed scroll bars both take the row's minimum, maximum and step;
    // UpDown4's maximum is 20.
    for (const char *name : {"UpDown5", "UpDown3"}) {
        const auto *spin = child<QScrollBar>(name);
        QCOMPARE((QList<int>{spin->minimum(), spin->maximum(), spin->singleStep()}), range);
    }
    QCOMPARE(child<QScrollBar>("UpDown4")->maximum(), 20);
}

std::unique_ptr<Session> TestFMessArt::sessionOnSampleOf(qint64 plan)
{
    // Adds sample 1 with plan as its MessArtCode. Table1 is refreshed so the session can see it,
    // and a failed refresh stops the run.
    m_fixture->insert("skalen", {{"MainID", 1}, {"SkalaID", "S1"}, {"MessArtCode", plan}});
    if (!m_fixture->dm->Table1->refresh())
        qFatal("samples not read");
    auto session = std::make_unique<Session>(*m_fixture->dm);
    // Following the current sample moves the data module's plan row to the sample's plan, which
    // the browsing tests check.
    session->followCurrentSample();
    return session;
}

void TestFMessArt::browse(const QString &how)
{
    // Any text not starting with "row " is taken as a button's object name.
    if (!how.startsWith(QLatin1String("row "))) {
        child<QAbstractButton>(qPrintable(how))->click();
        return;
    }
    auto *grid = child<QAbstractItemView>("DBGrid1");
    // "row 2" gives mid(4) "2", so the first cell of 0-based row 2 is clicked at its centre. Text
    // after "row " that is not a number reads as row 0.
    const QModelIndex cell = grid->model()->index(how.mid(4).toInt(), 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

void TestFMessArt::browsingLeavesTheSamplePlanRow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("shown");
    // With plans A, B and C and the view starting on B, NavFirst shows A, while NavLast and
    // 0-based grid row 2 both show C.
    QTest::newRow("first") << "NavFirst" << "A";
    QTest::newRow("last") << "NavLast" << "C";
    QTest::newRow("grid row") << "row 2" << "C";
}

// Browsing in the editor moves its own view only: the data module's plan row stays on the
// current sample's plan, and so does the session's plan.
void TestFMessArt::browsingLeavesTheSamplePlanRow()
{
    QFETCH(QString, how);
    QFETCH(QString, shown);
    m_fixture->addPlan(PlanFixture::goodPlan("A"));
    const qint64 sampled = m_fixture->addPlan(PlanFixture::goodPlan("B"));
    m_fixture->addPlan(PlanFixture::goodPlan("C"));
    const std::unique_ptr<Session> session = sessionOnSampleOf(sampled);
    // Before the editor opens, the session must already hold the shared row on the sampled plan,
    // and the editor starts on B.
    QCOMPARE(shared().value("Code").toLongLong(), sampled);
    openEditor();
    QCOMPARE(plans().asText("Bezeichnung"), QString("B"));

    browse(how);

    QCOMPARE(plans().asText("Bezeichnung"), shown);
    // DBText1 follows the editor's view, not the shared row.
    QCOMPARE(child<QLabel>("DBText1")->text(), shown);
    QCOMPARE(shared().value("Code").toLongLong(), sampled);
    QCOMPARE(session->plan().code, int(sampled));
    QCOMPARE(session->plan().bezeichnung, QString("B"));
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
}

void TestFMessArt::storedPlanReachesTheSession_data()
{
    QTest::addColumn<QString>("leave");
    QTest::newRow("editor closed") << "BtBack";
    QTest::newRow("another plan chosen") << "NavLast";
}

// A field of the current sample's plan edited in the editor and stored, by closing or by
// leaving the plan, is what the data module's plan row and the session's plan show then.
void TestFMessArt::storedPlanReachesTheSession()
{
    QFETCH(QString, leave);
    const qint64 sampled = m_fixture->addPlan(PlanFixture::goodPlan("B"));
    m_fixture->addPlan(PlanFixture::goodPlan("C"));
    const std::unique_ptr<Session> session = sessionOnSampleOf(sampled);
    // The good plan's upper Max limit is 2.0. value_or(0.0) gives 0 when the window has no upper
    // limit, so that case would fail here.
    QCOMPARE(session->plan().window(ToleranceWindow::Max).upper.value_or(0.0), 2.0);
    openEditor();
    auto *upper = child<QLineEdit>("EditMaxU");
    upper->selectAll();
    QTest::keyClick(upper, Qt::Key_Delete);
    QTest::keyClicks(upper, "2.5");
    QTest::keyClick(upper, Qt::Key_Return);

    // BtBack leaves by closing and NavLast by moving to C; either way the edit must be stored
    // without a dialog.
    browse(leave);

    QVERIFY(m_fixture->dialogs.shown.isEmpty());
    QCOMPARE(m_fixture->stored(sampled, "MaxU").toDouble(), 2.5);
    QCOMPARE(shared().value("Code").toLongLong(), sampled);
    // The shared row stays on the sampled plan and shows the new 2.5, and the session's plan
    // window follows it.
    QCOMPARE(shared().asDouble("MaxU"), 2.5);
    QCOMPARE(session->plan().window(ToleranceWindow::Max).upper.value_or(0.0), 2.5);
}

// Creates the application and runs every private slot. The moc include is needed because this
// Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestFMessArt)
#include "tst_fmessart.moc"
