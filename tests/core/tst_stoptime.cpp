// The message-processing wait: it handles events while waiting.
#include "stoptime.h"

#include <QTest>
#include <QTimer>

class TestStopTime : public QObject
{
    Q_OBJECT
private slots:
    void zeroWaitStillProcessesEvents()
    {
        bool ran = false;
        // A zero-length timer fires only when events are processed. ran therefore shows that
        // StopTime(0) still processes pending events.
        QTimer::singleShot(0, this, [&ran] { ran = true; });
        StopTime(0);
        QVERIFY(ran);
    }

    void eventsRunDuringTheWait()
    {
        int fired = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&fired] { ++fired; });
        tick.start(10);
        StopTime(100);
        // A 10 ms timer over a 100 ms wait could fire about ten times. At least 3 is asked for.
        QVERIFY(fired >= 3);
    }
};

QTEST_MAIN(TestStopTime)
#include "tst_stoptime.moc"
