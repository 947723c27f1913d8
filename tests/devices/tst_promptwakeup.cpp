// The prompt wake-up request: a normal or batch thread gets the short slice where the
// kernel honours it and keeps its policy and nice value; an idle thread is left alone;
// threads started afterwards get the ordinary slice again.
#include "promptwakeup.h"

#include <QTest>

#include <sched.h>
#include <sys/resource.h>

#include <optional>
#include <thread>

namespace {

using promptwakeup::Outcome;
using promptwakeup::Scheduling;

struct Observed {
    bool setUp = false;
    std::optional<Scheduling> before;
    Outcome outcome = Outcome::Refused;
    std::optional<Scheduling> after;
    std::optional<Scheduling> child;   // of a thread started after the request
};

// Runs the request in a thread of its own, so the test's thread keeps its scheduling.
Observed requestInThread(int policy, int nice)
{
    Observed seen;
    std::thread([&] {
        const sched_param param{};
        seen.setUp = ::sched_setscheduler(0, policy, &param) == 0 && ::setpriority(PRIO_PROCESS, 0, nice) == 0;
        seen.before = promptwakeup::callingThread();
        seen.outcome = promptwakeup::requestForCallingThread();
        seen.after = promptwakeup::callingThread();
        std::thread([&] { seen.child = promptwakeup::callingThread(); }).join();
    }).join();
    return seen;
}

} // namespace

class TestPromptWakeup : public QObject
{
    Q_OBJECT
private slots:
    void keepsPolicyAndNiceAndLeavesLaterThreadsOrdinary_data()
    {
        QTest::addColumn<int>("policy");
        QTest::addColumn<int>("nice");
        QTest::addColumn<bool>("leftAlone");
        QTest::newRow("normal thread, nice 4") << int(SCHED_OTHER) << 4 << false;
        QTest::newRow("batch thread, nice 2") << int(SCHED_BATCH) << 2 << false;
        QTest::newRow("idle thread") << int(SCHED_IDLE) << 0 << true;
    }
    void keepsPolicyAndNiceAndLeavesLaterThreadsOrdinary()
    {
        QFETCH(int, policy);
        QFETCH(int, nice);
        QFETCH(bool, leftAlone);
        const Observed seen = requestInThread(policy, nice);
        QVERIFY(seen.setUp);
        QVERIFY(seen.before && seen.after && seen.child);
        QCOMPARE(seen.after->policy, policy);
        QCOMPARE(seen.after->nice, nice);
        if (leftAlone) {
            QCOMPARE(seen.outcome, Outcome::Refused);
            QCOMPARE(seen.after->slice.count(), seen.before->slice.count());
        } else if (seen.before->slice.count() > 0) {
            // A kernel that tells a thread's slice takes a custom one.
            QCOMPARE(seen.outcome, Outcome::InEffect);
            QCOMPARE(seen.after->slice.count(), std::chrono::nanoseconds(promptwakeup::Slice).count());
        } else {
            QVERIFY(seen.outcome != Outcome::Refused);
        }
        QCOMPARE(seen.child->policy, policy);
        QCOMPARE(seen.child->nice, nice);
        QCOMPARE(seen.child->slice.count(), seen.before->slice.count());
    }
};

QTEST_GUILESS_MAIN(TestPromptWakeup)
#include "tst_promptwakeup.moc"
