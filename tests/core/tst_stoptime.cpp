// The message-processing wait: its tick arithmetic across the counter's wrap, that it
// handles events while waiting, and that it lasts as long as asked.
#include "stoptime.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

class TestStopTime : public QObject
{
    Q_OBJECT
private slots:
    void ticksBetween_data()
    {
        QTest::addColumn<quint32>("start");
        QTest::addColumn<quint32>("now");
        QTest::addColumn<quint32>("elapsed");
        QTest::newRow("plain") << 1000u << 1500u << 500u;
        QTest::newRow("across wrap") << 0xFFFFFF00u << 0x00000010u << 0x110u;
        QTest::newRow("no time") << 7u << 7u << 0u;
    }
    void ticksBetween()
    {
        QFETCH(quint32, start);
        QFETCH(quint32, now);
        QFETCH(quint32, elapsed);
        QCOMPARE(::ticksBetween(start, now), elapsed);
    }

    void zeroWaitStillProcessesEvents()
    {
        bool ran = false;
        QTimer::singleShot(0, this, [&ran] { ran = true; });
        StopTime(0);
        QVERIFY(ran);
    }

    void waitsAcrossTheWrap()
    {
        setTickOffset(0xFFFFFFFFu - tickCount() - 20);
        QElapsedTimer timer;
        timer.start();
        StopTime(60);
        setTickOffset(0);
        QVERIFY(timer.elapsed() >= 60);
        QVERIFY(timer.elapsed() < 1000);
    }

    void eventsRunDuringTheWait()
    {
        int fired = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&fired] { ++fired; });
        tick.start(10);
        StopTime(100);
        QVERIFY(fired >= 3);
    }
};

QTEST_MAIN(TestStopTime)
#include "tst_stoptime.moc"
