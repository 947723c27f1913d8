// The sample header: the plan choice open only before the first measurement, the plan's
// limits copied into the sample's limits row, caption clicks, the remark memo and the
// optional field panels.
#include "fheadtext.h"
#include "lookupcombobox.h"
#include "graphlistfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

class TestFHeadText : public QObject
{
    Q_OBJECT

private slots:
    // A sample with a date counts as measured and locks the plan choice. A null date leaves the
    // choice open.
    void planChoiceOnlyBeforeMeasuring_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("measured");
        QTest::newRow("not measured") << QDate() << false;
        QTest::newRow("measured") << QDate(2026, 3, 1) << true;
    }
    void planChoiceOnlyBeforeMeasuring()
    {
        QFETCH(QDate, date);
        QFETCH(bool, measured);
        GraphListFixture db;
        db.addPlan({});
        db.addSample(1, QStringLiteral("S-1"), date);
        db.openAll();
        StandIn<TFHeadText> header{FHeadText};
        header.show();
        QCOMPARE(header.DBLookupComboBox5->isEnabled(), !measured);
        QCOMPARE(header.DBText1->text(), QStringLiteral("S-1"));
    }

    // Plan 1 has StopKraft 100 and plan 2 has 250. Finding 250 shows the limits came from the
    // newly chosen plan.
    void choosingAPlanCopiesItsLimits()
    {
        GraphListFixture db;
        db.addPlan({}, {{QStringLiteral("StopKraft"), 100.0}});
        db.insert(QStringLiteral("MessArt"), {{QStringLiteral("Code"), 2}, {QStringLiteral("Bezeichnung"), QStringLiteral("P2")},
                                              {QStringLiteral("StopKraft"), 250.0}, {QStringLiteral("StopWeg"), 12.5},
                                              {QStringLiteral("Sollwert"), 7.0}, {QStringLiteral("TextGraphX"), QStringLiteral("Weg")}});
        db.addSample(1, QStringLiteral("S-1"));
        db.openAll();
        StandIn<TFHeadText> header{FHeadText};
        QSignalSpy changed(&header, &TFHeadText::sampleChanged);
        QSignalSpy list(&header, &TFHeadText::measurementListRequested);
        // The code is written to the sample first. The close-up handler then copies the limits
        // into the MArtSkal row and stores the code.
        QVERIFY(db.dm->Table1->setValue(QStringLiteral("MessArtCode"), 2));
        header.DBLookupComboBox5CloseUp();
        const QueryResult limits = db.dm->a5.query(
            QStringLiteral("SELECT StopKraft, StopWeg, Sollwert, TextGraphX FROM MArtSkal WHERE MainID = 1"));
        QCOMPARE(limits.rows.size(), std::size_t(1));
        QCOMPARE(limits.rows[0][0].toDouble(), 250.0);
        QCOMPARE(limits.rows[0][1].toDouble(), 12.5);
        QCOMPARE(limits.rows[0][2].toDouble(), 7.0);
        QCOMPARE(limits.rows[0][3].toString(), QStringLiteral("Weg"));
        QCOMPARE(db.dm->a5.queryValue(QStringLiteral("SELECT MessArtCode FROM skalen WHERE MainID = 1")).toInt(), 2);
        // The close-up must emit sampleChanged at least once and ask for the measurement list
        // exactly once.
        QVERIFY(!changed.isEmpty());
        QCOMPARE(list.size(), 1);
    }

    void captionClicksAskForEditors_data()
    {
        QTest::addColumn<QString>("label");
        for (const char *name : {"Label1", "Label8", "Label2", "Label3", "Label27"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // Each caption click emits captionClicked once, with the label's object name as its argument.
    void captionClicksAskForEditors()
    {
        QFETCH(QString, label);
        GraphListFixture db;
        db.addPlan({});
        db.addSample(1, QStringLiteral("S-1"));
        db.openAll();
        StandIn<TFHeadText> header{FHeadText};
        header.show();
        QSignalSpy clicked(&header, &TFHeadText::captionClicked);
        QTest::mouseClick(header.findChild<QLabel *>(label), Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toString(), label);
    }

    void remarkMemoIsBound()
    {
        GraphListFixture db;
        db.addPlan({});
        db.addSample(1, QStringLiteral("S-1"));
        db.addSample(2, QStringLiteral("S-2"));
        db.execute({QStringLiteral("UPDATE skalen SET Komentar = 'first line' WHERE MainID = 1")});
        db.openAll();
        StandIn<TFHeadText> header{FHeadText};
        header.show();
        QCOMPARE(header.MemoBemerkung->toPlainText(), QStringLiteral("first line"));
        // The edited text, line break included, is stored when the cursor leaves the sample. The
        // memo then shows sample 2's empty remark.
        header.MemoBemerkung->setPlainText(QStringLiteral("changed\nsecond"));
        QVERIFY(db.dm->Table1->next());
        QCOMPARE(header.MemoBemerkung->toPlainText(), QString());
        QCOMPARE(db.dm->a5.queryValue(QStringLiteral("SELECT Komentar FROM skalen WHERE MainID = 1")).toString(),
                 QStringLiteral("changed\nsecond"));
    }

    void optionalPanels()
    {
        GraphListFixture db;
        db.addPlan({});
        db.addSample(1, QStringLiteral("S-1"));
        db.openAll();
        StandIn<TFHeadText> header{FHeadText};
        header.show();
        // Field 1 shows only PanelLieferant, and the header keeps at least 630 by 370.
        header.showOptionalField(1, true);
        QVERIFY(header.findChild<QWidget *>(QStringLiteral("PanelLieferant"))->isVisible());
        QVERIFY(!header.findChild<QWidget *>(QStringLiteral("PanelBehandlung"))->isVisible());
        QVERIFY(header.width() >= 630 && header.height() >= 370);
    }

    void allFieldsShownKeepTheirHeight()
    {
        GraphListFixture db;
        db.addPlan({});
        db.addSample(1, QStringLiteral("S-1"));
        db.openAll();
        StandIn<TFHeadText> header{FHeadText};
        header.show();
        // The window must be exposed before the fields are shown, so the sizes checked afterwards
        // are real layout sizes.
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        for (int field = 0; field < 5; ++field)
            header.showOptionalField(field, true);
        QCOMPARE(header.size(), QSize(630, 370));
        // The fields scroll rather than being squeezed below their height.
        const auto squeezed = [&header] {
            QStringList names;
            for (const QLineEdit *edit : header.findChildren<QLineEdit *>())
                if (edit->isVisible() && edit->height() < edit->minimumSizeHint().height())
                    names.append(edit->objectName());
            return names;
        };
        // Polls for up to 5000 ms until the layout has settled and no visible edit is shorter than
        // its hint.
        QTRY_COMPARE_WITH_TIMEOUT(squeezed(), QStringList(), 5000);
    }
};

QTEST_MAIN(TestFHeadText)
#include "standin.h"
#include "tst_fheadtext.moc"
