// New plan (name test, defaults, copy), plan deletion with its two questions, and the
// per-sample limits taken from a plan.
#include "fmartskal.h"
#include "standin.h"
#include "tdm.h"
#include "fmessart.h"
#include "lookupcombobox.h"
#include "newplandialog.h"
#include "planfixture.h"
#include "samplelimits.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

class TestNewPlan : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nameTest_data();
    void nameTest();
    void newPlanHasDefaults();
    void copyEqualsSourceButNameAndKey();
    void deletion_data();
    void deletion();
    void limitsCopiedPerSample();
    void startTimeTakenFromPlan_data();
    void startTimeTakenFromPlan();

private:
    // The plan table of the fixture's data module. The checks read its current row.
    Table &plans() { return *m_fixture->dm->TabMessArt; }
    qint64 addSample(const QString &number, qint64 plan);

    std::unique_ptr<PlanFixture> m_fixture;
};

void TestNewPlan::init()
{
    QLocale::setDefault(QLocale::c());
    m_fixture = std::make_unique<PlanFixture>();
}

void TestNewPlan::cleanup()
{
    m_fixture.reset();
}

// Appends a sample with the given number and plan and returns its key. A failed post ends the
// whole run with qFatal, since the callers need the key of a stored row.
qint64 TestNewPlan::addSample(const QString &number, qint64 plan)
{
    Table &samples = *m_fixture->dm->Table1;
    samples.append();
    samples.setValue("SkalaID", number);
    samples.setValue("MessArtCode", plan);
    if (!samples.post())
        qFatal("sample not stored");
    return samples.currentKey();
}

void TestNewPlan::nameTest_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("messages");
    // The name comparison is exact: a different letter case or a trailing blank gives a new name,
    // and only the identical name draws a message.
    QTest::newRow("taken name refused") << "Feder 12" << false << 1;
    QTest::newRow("other letter case accepted") << "feder 12" << true << 0;
    QTest::newRow("trailing blank is another name") << "Feder 12 " << true << 0;
    QTest::newRow("empty name does nothing") << "" << false << 0;
}

void TestNewPlan::nameTest()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QFETCH(int, messages);
    m_fixture->addPlan(PlanFixture::goodPlan("Feder 12"));
    // The second plan is left current, so a refused name can be seen to leave "Zug" current.
    const qint64 current = m_fixture->addPlan(PlanFixture::goodPlan("Zug"));
    NewPlanDialog dialog(plans());
    dialog.findChild<QLineEdit *>("Edit1")->setText(name);
    dialog.Panel1Click();
    QCOMPARE(dialog.created(), accepted);
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(m_fixture->dialogs.shown.size(), messages);
    if (messages)
        QCOMPARE(m_fixture->dialogs.shown.front().text, QString("text 257"));
    // An accepted name adds a third plan to the two inserted above.
    QCOMPARE(plans().rowCount(), accepted ? 3 : 2);
    if (!accepted)
        QCOMPARE(plans().currentKey(), current);
}

void TestNewPlan::newPlanHasDefaults()
{
    m_fixture->addPlan(PlanFixture::goodPlan("Vorlage"));
    NewPlanDialog dialog(plans());
    dialog.findChild<QLineEdit *>("Edit1")->setText("Neu");
    // Panel2 makes a new plan from defaults. The row is left in Insert state and is only stored by
    // the post that follows.
    dialog.Panel2Click();
    QVERIFY(dialog.created());
    QVERIFY(plans().state() == Table::State::Insert);
    QCOMPARE(plans().asText("Bezeichnung"), QString("Neu"));
    QCOMPARE(plans().asText("KurveNach"), TDM::newPlanOptions());
    QCOMPARE(plans().asDouble("StopKraft"), 10000.0);
    QCOMPARE(plans().asInt("X1kanalCode"), 5);
    QVERIFY(plans().isNull("KraftModus"));
    QVERIFY(plans().post());
    QCOMPARE(plans().rowCount(), 2);
}

void TestNewPlan::copyEqualsSourceButNameAndKey()
{
    QVariantMap fields = PlanFixture::goodPlan("Quelle");
    // The source covers a long text of 80 characters ("1021" followed by 76 zeros), several
    // numbers, a negative value, a two-line text and a null, so the field-by-field comparison
    // meets each kind of value.
    fields.insert({{"KurveNach", QString("1021") + QString(76, u'0')}, {"Reihen", 2}, {"KurveCode", 4},
                   {"StopKraft", 123.456789}, {"F3y1", -0.1}, {"Sensor1Code", 7}, {"Sensor2FreqCode", 3},
                   {"Bemerkung", "Zeile 1\nZeile 2"}, {"TextGraphX", "Weg"}, {"Prozent", QVariant()}});
    const qint64 source = m_fixture->addPlan(fields);
    NewPlanDialog dialog(plans());
    dialog.findChild<QLineEdit *>("Edit1")->setText("Kopie");
    dialog.Panel1Click();
    QVERIFY(dialog.created());
    const qint64 copy = plans().currentKey();
    QVERIFY(copy != source);
    QCOMPARE(plans().asText("Bezeichnung"), QString("Kopie"));
    // Unlike a new plan, the copy is already stored, and the table is back in Browse state.
    QVERIFY(plans().state() == Table::State::Browse);
    for (const FieldDef &f : plans().definition().fields) {
        if (f.name == "Code" || f.name == "Bezeichnung")
            continue;
        const QVariant a = m_fixture->stored(source, f.name);
        const QVariant b = m_fixture->stored(copy, f.name);
        // isNull is compared as well, so null-ness must match along with the value; the failing
        // field's name is printed.
        QVERIFY2(a == b && a.isNull() == b.isNull(), qPrintable(f.name));
    }
    // The double is checked once more, so no precision is lost on a value with six decimals.
    QCOMPARE(m_fixture->stored(copy, "StopKraft").toDouble(), 123.456789);
}

void TestNewPlan::deletion_data()
{
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("No to the first question") << QList<bool>{false} << 1 << false;
    QTest::newRow("Yes, then No") << QList<bool>{true, false} << 2 << false;
    QTest::newRow("Yes twice deletes") << QList<bool>{true, true} << 2 << true;
}

void TestNewPlan::deletion()
{
    QFETCH(QList<bool>, answers);
    QFETCH(int, questions);
    QFETCH(bool, deleted);
    const qint64 plan = m_fixture->addPlan(PlanFixture::goodPlan("weg damit"));
    m_fixture->addPlan(PlanFixture::goodPlan("bleibt"));
    // A sample refers to the plan about to be deleted, so the test can check what happens to that
    // reference.
    const qint64 sample = addSample("P-1", plan);
    QVERIFY(plans().locate("Code", plan));
    // Answers are queued in order and each question takes the next one, so a single No ends after
    // the first question.
    for (bool a : answers)
        m_fixture->dialogs.answers.enqueue(a);

    StandIn<TFMessArt> editor{FMessArt};
    // The button is found by name and clicked through a meta call.
    QMetaObject::invokeMethod(editor.findChild<QWidget *>("ToolButton3"), "click");
    QCOMPARE(m_fixture->dialogs.questions.size(), questions);
    QCOMPARE(m_fixture->dialogs.questions.front(), QString("text 450\n\ntext 451text 452text 453"));
    if (questions > 1)
        QCOMPARE(m_fixture->dialogs.questions.at(1), QString("text 450\ntext 454"));
    // A null stored Code means the plan row is gone.
    QCOMPARE(m_fixture->stored(plan, "Code").isNull(), deleted);
    QCOMPARE(plans().rowCount(), deleted ? 1 : 2);
    // A sample keeps its reference to a deleted plan.
    QCOMPARE(m_fixture->dm->a5.queryValue("SELECT MessArtCode FROM skalen WHERE MainID = ?", {sample}).toLongLong(), plan);
}

void TestNewPlan::limitsCopiedPerSample()
{
    QVariantMap a = PlanFixture::goodPlan("A");
    QVariantMap b = PlanFixture::goodPlan("B");
    const QStringList fields = SampleLimits::copiedFields();
    // Each copied field gets different values in the two plans: plan A has i+1 or "a<i>" and plan
    // B has 100+i or "b<i>". A value taken from the wrong plan or the wrong field therefore shows
    // up.
    for (int i = 0; i < fields.size(); ++i) {
        const bool text = fields[i].startsWith("TextGraph");
        a[fields[i]] = text ? QVariant(QString("a%1").arg(i)) : QVariant(i + 1);
        b[fields[i]] = text ? QVariant(QString("b%1").arg(i)) : QVariant(100 + i);
    }
    const qint64 planA = m_fixture->addPlan(a);
    const qint64 planB = m_fixture->addPlan(b);
    Table &samples = *m_fixture->dm->Table1;
    Table &limits = *m_fixture->dm->TabMArtSkal;
    const qint64 first = addSample("P-1", planA);
    const qint64 second = addSample("P-2", planA);

    StandIn<TFMArtSkal> dialog{FMArtSkal};
    auto *choice = dialog.findChild<LookupComboBox *>("DBLookupComboBox4");
    QVERIFY(samples.locate("MainID", first));
    const int indexB = choice->findText("B");
    QVERIFY(indexB >= 0);
    QSignalSpy changed(&dialog, &TFMArtSkal::sampleChanged);
    // Emitting activated stands for the user picking plan B for the current sample. This must
    // switch the sample to plan B and copy B's limits into its limits row.
    emit choice->activated(indexB);
    QCOMPARE(changed.count(), 1);
    QVERIFY(samples.post());
    QCOMPARE(samples.value("MessArtCode").toLongLong(), planB);
    for (const QString &f : fields)
        QVERIFY2(limits.value(f) == b.value(f), qPrintable(f));

    // The other sample got a row of its own with only the start time of the current plan.
    QVERIFY(samples.locate("MainID", second));
    // The second sample still belongs to plan A, so its limits must differ from B's except for
    // StartZeit, which is checked separately below.
    for (const QString &f : fields) {
        if (f != "StartZeit")
            QVERIFY2(limits.value(f) != b.value(f), qPrintable(f));
    }
    QCOMPARE(limits.asDouble("StartZeit"), b.value("StartZeit").toDouble());
    QVERIFY(samples.locate("MainID", first));
    // Going back to the first sample shows that B's limits were stored for it and not only
    // displayed.
    QCOMPARE(limits.value("UTolA"), b.value("UTolA"));
}

void TestNewPlan::startTimeTakenFromPlan_data()
{
    QTest::addColumn<QVariant>("planStart");
    QTest::addColumn<QVariant>("ownStart");
    QTest::addColumn<double>("shown");
    // The sample's own start time counts as missing when it rounds to 0. In that case the plan's
    // start time, rounded, is taken: 2.6 becomes 3 and 0.3 becomes 0. An own value of 5 is kept.
    QTest::newRow("own 0 takes the plan's rounded time") << QVariant(2.6) << QVariant(0.0) << 3.0;
    QTest::newRow("own 0.4 counts as 0") << QVariant(4.0) << QVariant(0.4) << 4.0;
    QTest::newRow("own start time is kept") << QVariant(2.6) << QVariant(5.0) << 5.0;
    QTest::newRow("plan without start time") << QVariant(0.3) << QVariant(0.0) << 0.0;
}

void TestNewPlan::startTimeTakenFromPlan()
{
    QFETCH(QVariant, planStart);
    QFETCH(QVariant, ownStart);
    QFETCH(double, shown);
    QVariantMap fields = PlanFixture::goodPlan("Zeitplan");
    fields["StartZeit"] = planStart;
    const qint64 plan = m_fixture->addPlan(fields);
    const qint64 other = addSample("P-0", plan);
    const qint64 sample = addSample("P-1", plan);
    QVERIFY(m_fixture->dm->a5.execute("INSERT INTO MArtSkal (MainID, StartZeit) VALUES (?, ?)", {sample, ownStart}));
    Table &samples = *m_fixture->dm->Table1;
    // Another sample is current while the dialog is created, so moving to the sample under test is
    // what triggers the take-over.
    QVERIFY(samples.locate("MainID", other));

    StandIn<TFMArtSkal> dialog{FMArtSkal};
    QVERIFY(samples.locate("MainID", sample));
    QCOMPARE(m_fixture->dm->TabMArtSkal->asDouble("StartZeit"), shown);
    // The stored value is checked as well, so the start time must be written to the database and
    // not only shown.
    QCOMPARE(m_fixture->dm->a5.queryValue("SELECT StartZeit FROM MArtSkal WHERE MainID = ?", {sample}).toDouble(), shown);
}

QTEST_MAIN(TestNewPlan)
#include "tst_newplan.moc"
