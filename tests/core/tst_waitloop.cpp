// The wait helper: ends on its condition (woken by a signal, a poll or the clock), on its
// deadline and on quit; counts its nesting; with a test clock waits take no real time; after
// the program is asked to quit a wait returns at once without spinning.
#include "manualwaitclock.h"
#include "stoptime.h"
#include "waitloop.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <ctime>
#include <functional>

namespace {

// Processor time the process spends while `work` runs, in seconds.
double cpuSecondsDuring(const std::function<void()> &work)
{
    const std::clock_t start = std::clock();
    work();
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

} // namespace

class TestWaitLoop : public QObject
{
    Q_OBJECT

private slots:
    // A signal, a poll or the clock's own advance wake the wait; nothing is spun meanwhile.
    void endsOnItsConditionOrDeadline_data()
    {
        QTest::addColumn<QString>("wake");
        QTest::addColumn<int>("conditionAfterMs");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<WaitEnd>("end");
        QTest::newRow("signal before the deadline") << "signal" << 50 << 5000 << WaitEnd::Done;
        QTest::newRow("poll before the deadline") << "poll" << 50 << 5000 << WaitEnd::Done;
        QTest::newRow("signal without deadline") << "signal" << 50 << int(WaitLoop::NoDeadline) << WaitEnd::Done;
        QTest::newRow("deadline first") << "signal" << 5000 << 100 << WaitEnd::Deadline;
        QTest::newRow("already true") << "signal" << 0 << 0 << WaitEnd::Done;
    }
    void endsOnItsConditionOrDeadline()
    {
        QFETCH(QString, wake);
        QFETCH(int, conditionAfterMs);
        QFETCH(int, timeoutMs);
        QFETCH(WaitEnd, end);
        bool condition = conditionAfterMs == 0;
        // Sets the condition; the wait listens to it only in the signal rows, and hears it
        // after the condition was set (slots run in the order they were connected).
        QTimer trigger;
        trigger.setSingleShot(true);
        connect(&trigger, &QTimer::timeout, this, [&condition] { condition = true; });
        trigger.start(conditionAfterMs);
        WaitLoop wait;
        if (wake == QLatin1String("signal"))
            wait.wakeOn(&trigger, &QTimer::timeout);
        else
            wait.pollEvery(10);
        QCOMPARE(wait.until([&condition] { return condition; }, timeoutMs), end);
    }

    void testClockJumpsOverIdleTime()
    {
        ManualWaitClock clock(true);
        QElapsedTimer real;
        real.start();
        const qint64 before = clock.nowMs();
        StopTime(3000);
        QCOMPARE(WaitLoop().sleep(60000), WaitEnd::Deadline);
        QCOMPARE(clock.nowMs() - before, 63000);
        QVERIFY(real.elapsed() < 2000);
    }

    void testClockAdvancedByHandEndsTheWait()
    {
        ManualWaitClock clock(false);
        QTimer::singleShot(20, this, [&clock] { clock.advance(500); });
        QTimer::singleShot(40, this, [&clock] { clock.advance(500); });
        QCOMPARE(WaitLoop().sleep(1000), WaitEnd::Deadline);
    }

    void eventsDueNowRunBeforeTheClockJumps()
    {
        ManualWaitClock clock(true);
        bool ran = false;
        QTimer::singleShot(0, this, [&ran] { ran = true; });
        QCOMPARE(WaitLoop().until([&ran] { return ran; }, 1000), WaitEnd::Done);
    }

    void depthCountsNestedWaits()
    {
        int inner = -1;
        QTimer::singleShot(10, this, [&inner] {
            WaitLoop().until([&inner] {
                inner = WaitLoop::depth();
                return true;
            });
        });
        QCOMPARE(WaitLoop::depth(), 0);
        WaitLoop().pollEvery(5).until([&inner] { return inner >= 0; }, 5000);
        QCOMPARE(inner, 2);
        QCOMPARE(WaitLoop::depth(), 0);
    }

    // Keep this test last: once the program has been asked to quit, every later wait of
    // this test program returns at once.
    void aWaitAfterQuitReturnsAtOnceWithoutSpinning()
    {
        WaitEnd end = WaitEnd::Done;
        double cpu = 1.0;
        QTimer::singleShot(0, qApp, [&] {
            // The application ends every event loop: a nested loop would return at once.
            QCoreApplication::exit(0);
            cpu = cpuSecondsDuring([&end] { end = WaitLoop().sleep(1000); });
        });
        QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(2); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(end, WaitEnd::Quit);
        QVERIFY2(cpu < 0.5, qPrintable(QString::number(cpu)));
        QVERIFY(WaitLoop::quitRequested());
        QCOMPARE(WaitLoop().sleep(1000), WaitEnd::Quit);
    }
};

QTEST_MAIN(TestWaitLoop)
#include "tst_waitloop.moc"
