// What a driver tells the user about an event in an exchange: never a box while the driver is
// busy, one box per event once it is idle, and nothing the exchange's caller took for itself.
#include "devicenotice.h"
#include "scripteddialogs.h"

#include <QCoreApplication>
#include <QTest>

class TestDeviceNotice : public QObject
{
    Q_OBJECT

private slots:
    void shownOnceAfterTheExchange_data();
    void shownOnceAfterTheExchange();
    void postedWhileIdleIsShownAfterTheCurrentEvent();
    void takenByTheCallerIsNotShown();
    void onlyWhatNeedsAcknowledgingWaits_data();
    void onlyWhatNeedsAcknowledgingWaits();
};

void TestDeviceNotice::shownOnceAfterTheExchange_data()
{
    QTest::addColumn<QStringList>("posted");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("one event") << QStringList{"port gone"} << QStringList{"port gone"};
    QTest::newRow("the same event posted by every retry") << QStringList{"port gone", "port gone", "port gone"}
                                                          << QStringList{"port gone"};
    QTest::newRow("two events, in order") << QStringList{"no reply", "port gone", "no reply"}
                                          << QStringList{"no reply", "port gone"};
}

void TestDeviceNotice::shownOnceAfterTheExchange()
{
    QFETCH(QStringList, posted);
    QFETCH(QStringList, shown);
    ScriptedDialogs dialogs;
    bool busy = true;
    DeviceNotice notice([&busy] { return busy; });
    for (const QString &text : posted)
        notice.post(UserDialogs::Kind::Error, text);
    // Events run while the exchange goes on (a driver waits through the event loop): no box.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QVERIFY(dialogs.shown.isEmpty());
    busy = false;
    notice.exchangeEnded();
    QVERIFY(dialogs.shown.isEmpty());   // not inside the exchange's own call either
    QTRY_COMPARE(dialogs.shown.size(), shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QCOMPARE(dialogs.shown[i].text, shown[i]);
        QCOMPARE(dialogs.shown[i].kind, UserDialogs::Kind::Error);
    }
    // The event was told: it is not told again by a later exchange.
    notice.exchangeEnded();
    QCoreApplication::processEvents();
    QCOMPARE(dialogs.shown.size(), shown.size());
}

void TestDeviceNotice::postedWhileIdleIsShownAfterTheCurrentEvent()
{
    ScriptedDialogs dialogs;
    DeviceNotice notice([] { return false; });
    notice.post(UserDialogs::Kind::Warning, "emergency switch");
    QVERIFY(dialogs.shown.isEmpty());
    QTRY_COMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.front().kind, UserDialogs::Kind::Warning);
    QCOMPARE(dialogs.shown.front().text, QStringLiteral("emergency switch"));
}

void TestDeviceNotice::takenByTheCallerIsNotShown()
{
    ScriptedDialogs dialogs;
    bool busy = true;
    DeviceNotice notice([&busy] { return busy; });
    notice.post(UserDialogs::Kind::Error, "port gone");
    const std::optional<DeviceNotice::Text> taken = notice.take();
    QVERIFY(taken);
    QCOMPARE(taken->text, QStringLiteral("port gone"));
    QVERIFY(!notice.take());
    busy = false;
    notice.exchangeEnded();
    QTest::qWait(20);
    QVERIFY(dialogs.shown.isEmpty());
}

// A warning (a value fitted into a controller's range, say) comes while the motor may still
// move: its box must leave the Stop buttons usable. An error ends the exchange and waits.
void TestDeviceNotice::onlyWhatNeedsAcknowledgingWaits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("waited");
    QTest::newRow("warning") << int(UserDialogs::Kind::Warning) << false;
    QTest::newRow("error") << int(UserDialogs::Kind::Error) << true;
    QTest::newRow("information") << int(UserDialogs::Kind::Information) << true;
}

void TestDeviceNotice::onlyWhatNeedsAcknowledgingWaits()
{
    QFETCH(int, kind);
    QFETCH(bool, waited);
    ScriptedDialogs dialogs;
    DeviceNotice notice([] { return false; });
    notice.post(UserDialogs::Kind(kind), "speed fitted");
    QTRY_COMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.front().kind, UserDialogs::Kind(kind));
    QCOMPARE(dialogs.shown.front().waited, waited);
}

QTEST_GUILESS_MAIN(TestDeviceNotice)
#include "tst_devicenotice.moc"
