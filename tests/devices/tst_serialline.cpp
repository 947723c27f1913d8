// SerialLine against the instrument simulator: opening by COM number, recorded settings on
// a pty, pushed writes, data triggers and their event order, input flush, hang-up, trace
// and log caps, prompt wake-ups for the thread that opens a line; a line a live process still
// locks is passed over by the simulators.
#include "instrumentsimulator.h"
#include "messages.h"
#include "promptwakeup.h"
#include "ptypair.h"
#include "serialline.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QSysInfo>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Processes events until `done` holds or `ms` pass.
template <typename Done>
bool waitUntil(Done done, int ms = 2000)
{
    // Returns true as soon as `done` holds, false after `ms`; events are processed meanwhile, so
    // the line's queued signals and reads get through.
    return QTest::qWaitFor(done, ms);
}

// Lock files written into the lock folders that take them, removed again at the end.
struct LeftLocks {
    // Only files this struct created itself, so the destructor never removes a lock that existed
    // before.
    QStringList paths;
    void leave(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        // A path counts only if it did not exist and the whole content was written; after a short
        // write the file is removed again. When the file already exists, open is not tried and
        // nothing is touched.
        if (!file.exists() && file.open(QIODevice::WriteOnly) && file.write(content) == content.size())
            paths.append(path);
        else if (file.isOpen())
            file.remove();
    }
    // Runs when the test function returns, so the locks also go after a skip or a failed check.
    ~LeftLocks()
    {
        for (const QString &path : paths)
            QFile::remove(path);
    }
};

} // namespace

class TestSerialLine : public QObject
{
    Q_OBJECT
    static constexpr int Com = 7;
    static constexpr int OtherCom = 8;  // a second line beside the fixture's

private slots:
    // Every test gets a new simulator exported as COM 7 and a line set to that number but not yet
    // opened.
    void init()
    {
        m_sim = std::make_unique<InstrumentSimulator>();
        QVERIFY(m_sim->isOpen());
        m_sim->exportAsCom(Com);
        m_line = std::make_unique<SerialLine>();
        QVERIFY(m_line->setComNumber(Com));
    }
    void cleanup()
    {
        m_line.reset();
        m_sim.reset();
        qunsetenv("VG_COM_7");
        qunsetenv("VG_COM_8");
    }

    void rejectsInvalidComNumbersAndRates_data()
    {
        QTest::addColumn<int>("com");
        QTest::addColumn<int>("baud");
        QTest::addColumn<bool>("comOk");
        QTest::addColumn<bool>("baudOk");
        // These rows show COM numbers 1 to 99 are accepted and 0, 100 and negatives refused; 3800
        // and 0 baud are refused while 115200 is accepted.
        QTest::newRow("COM 0") << 0 << 9600 << false << true;
        QTest::newRow("COM 100") << 100 << 9600 << false << true;
        QTest::newRow("negative COM") << -3 << 9600 << false << true;
        QTest::newRow("odd rate 3800") << 1 << 3800 << true << false;
        QTest::newRow("zero rate") << 1 << 0 << true << false;
        QTest::newRow("COM 99 at 115200") << 99 << 115200 << true << true;
    }
    void rejectsInvalidComNumbersAndRates()
    {
        QFETCH(int, com);
        QFETCH(int, baud);
        QFETCH(bool, comOk);
        QFETCH(bool, baudOk);
        SerialLine line;
        QCOMPARE(line.setComNumber(com), comOk);
        QCOMPARE(line.setBaud(baud), baudOk);
        // A refused value leaves the default in place: COM 1 and 9600 baud.
        QCOMPARE(line.settings().comNumber, comOk ? com : 1);
        QCOMPARE(line.settings().baud, baudOk ? baud : 9600);
    }

    void unmappedPortFailsToOpen()
    {
        // The pattern points every COM number at a missing folder, so COM 12 cannot open and its
        // error names the port; COM 7 still reports available because of the simulator's export.
        qputenv("VG_COM_PATTERN", "/nonexistent/tty{n}");
        SerialLine line;
        line.setComNumber(12);
        QVERIFY(!line.open());
        QVERIFY(line.errorString().startsWith(QStringLiteral("COM 12")));
        QVERIFY(!SerialLine::isPortAvailable(12));
        QVERIFY(SerialLine::isPortAvailable(Com));
        qunsetenv("VG_COM_PATTERN");
    }

    // Framing and DTR are kept in the settings even where the pty refuses them; the single setDtr
    // call gives exactly one dtrRequested. Only the baud rate and stop bits are checked on the
    // device side.
    void recordsSettingsAPtyRefuses()
    {
        m_line->setBaud(19200);
        QVERIFY(m_line->open());
        QSignalSpy dtr(m_line.get(), &SerialLine::dtrRequested);
        m_line->setFraming(QSerialPort::Data7, QSerialPort::EvenParity, QSerialPort::TwoStop);
        m_line->setDtr(false);
        QVERIFY(m_line->isOpen());
        QCOMPARE(m_line->settings().dataBits, QSerialPort::Data7);
        QCOMPARE(m_line->settings().parity, QSerialPort::EvenParity);
        QCOMPARE(m_line->settings().stopBits, QSerialPort::TwoStop);
        QCOMPARE(m_line->settings().dtr, false);
        QCOMPARE(dtr.count(), 1);
        // What the pty can carry reaches the device side.
        QCOMPARE(m_sim->baud(), 19200);
        QVERIFY(m_sim->twoStopBits());
    }

    // Opening a line that is already open succeeds, and the line still carries data afterwards.
    void reopensAnOpenPort()
    {
        QVERIFY(m_line->open());
        QVERIFY(m_line->open());
        QVERIFY(m_line->isOpen());
        QVERIFY(m_line->write("ok"));
        QVERIFY(waitUntil([&] { return m_sim->received() == "ok"; }));
    }

    void openingAsksForPromptWakeupsForItsThread()
    {
        // Opened in a thread of its own, so the test's thread keeps its scheduling.
        std::optional<promptwakeup::Scheduling> before;
        std::optional<promptwakeup::Scheduling> after;
        bool opened = false;
        // The captures are by reference; they are read only after wait returns, when the thread
        // has finished.
        std::unique_ptr<QThread> opener(QThread::create([&] {
            before = promptwakeup::callingThread();
            SerialLine line;
            opened = line.setComNumber(Com) && line.open();
            after = promptwakeup::callingThread();
        }));
        opener->start();
        QVERIFY(opener->wait(5000));
        QVERIFY(opened);
        QVERIFY(before && after);
        // A zero slice before opening means the kernel reports none, so there is nothing to
        // compare.
        if (before->slice.count() == 0)
            QSKIP("this kernel does not tell a thread's slice");
        QCOMPARE(after->slice.count(), std::chrono::nanoseconds(promptwakeup::Slice).count());
    }

    // Both writes reach the simulator without any explicit flush or wait for bytes written.
    void writesArePushedAtOnce()
    {
        QVERIFY(m_line->open());
        QVERIFY(m_line->write("DAS 1\r"));
        QVERIFY(m_line->putChar('\x02'));
        QVERIFY(waitUntil([&] { return m_sim->received() == "DAS 1\r\x02"; }));
    }

    void triggersFollowTheirDataEvent()
    {
        QVERIFY(m_line->open());
        const int cr = m_line->addDataTrigger("\r");
        const int end = m_line->addDataTrigger("END");
        // Handles are positive and grow in the order the triggers were added.
        QVERIFY(cr > 0 && end > cr);
        QList<QString> events;
        connect(m_line.get(), &SerialLine::dataAvailable, this,
                [&](int count) { events.append(QStringLiteral("avail %1").arg(count)); });
        connect(m_line.get(), &SerialLine::triggerMatched, this,
                [&](int handle) { events.append(QStringLiteral("trigger %1").arg(handle)); });
        // "12\r3E" gives three events: the data is reported up to the carriage return (3 bytes),
        // then that trigger, then the rest (5). "ND" raises the count to 7 and completes "END",
        // which spans both sends.
        m_sim->send("12\r3E");
        QVERIFY(waitUntil([&] { return events.size() >= 3; }));
        m_sim->send("ND");
        QVERIFY(waitUntil([&] { return events.size() >= 5; }));
        // Nobody takes the characters here, so each count includes the ones before.
        const QList<QString> expected = {QStringLiteral("avail 3"), QStringLiteral("trigger %1").arg(cr),
                                         QStringLiteral("avail 5"), QStringLiteral("avail 7"),
                                         QStringLiteral("trigger %1").arg(end)};
        QCOMPARE(events, expected);
        // No event took any character, so the first byte received is still first in line.
        QCOMPARE(m_line->takeChar(), std::optional<char>('1'));
    }

    void flushDiscardsInput()
    {
        QVERIFY(m_line->open());
        m_sim->send("stale\r", 0);
        // All six bytes of "stale\r" have to be waiting before the flush, so the flush is what
        // empties the line.
        QVERIFY(waitUntil([&] { return m_line->bytesWaiting() == 6; }));
        m_line->flushInput();
        QCOMPARE(m_line->bytesWaiting(), 0);
        QCOMPARE(m_line->takeChar(), std::nullopt);
    }

    // One hang-up gives exactly one deviceLost; the extra 100 ms leaves time for a second signal
    // to show. Afterwards the line is closed, reports the lost-device text for COM 7 and refuses
    // writes.
    void hangUpIsOneDeviceLost()
    {
        QVERIFY(m_line->open());
        QSignalSpy lost(m_line.get(), &SerialLine::deviceLost);
        m_sim->hangUp();
        QVERIFY(waitUntil([&] { return lost.count() > 0; }));
        QTest::qWait(100);
        QCOMPARE(lost.count(), 1);
        QVERIFY(m_line->isDeviceLost());
        QVERIFY(!m_line->isOpen());
        QCOMPARE(m_line->errorString(), msgText(Msg::DeviceLost).arg(7));
        QVERIFY(!m_line->write("x"));
    }

    // The kernel hands a line's number out again as soon as its last descriptor closes; a
    // lock file of a live process left on it must not cost a test its line.
    void aLineALiveProcessStillLocksIsPassedOver()
    {
        // A pty is opened only to learn a line name; once it is closed that name can be handed out
        // again.
        const int freed = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(freed >= 0 && ::grantpt(freed) == 0 && ::unlockpt(freed) == 0);
        const std::string line = ::ptsname(freed);
        // The lock as a serial port of this very process would leave it.
        const QByteArray owner = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                                 QCoreApplication::applicationName().toLocal8Bit() + '\n' +
                                 QSysInfo::machineHostName().toLocal8Bit() + '\n';
        LeftLocks locks;
        // Lock files for that name go into every lock folder that accepts them, with the content
        // this very process would write.
        for (const std::string &path : serialLockFiles(line))
            locks.leave(QString::fromStdString(path), owner);
        if (locks.paths.isEmpty())
            QSKIP("no lock folder is writable here");
        ::close(freed);

        // The new simulator has to get a line other than the locked one, and a line opened on it
        // has to succeed.
        InstrumentSimulator sim;
        QVERIFY(sim.isOpen());
        QVERIFY(sim.slavePath().toStdString() != line);
        sim.exportAsCom(OtherCom);
        SerialLine other;
        QVERIFY(other.setComNumber(OtherCom));
        QVERIFY2(other.open(), qPrintable(other.errorString()));
    }

    void traceAndLogKeepTheirCaps()
    {
        QTemporaryDir dir;
        const QString tracePath = dir.filePath(QStringLiteral("messys.TRC"));
        const QString logPath = dir.filePath(QStringLiteral("Taster1.LOG"));
        // Sixty writes of eleven bytes are 660 bytes, more than either cap, before the DTR changes
        // are counted; both files must still exist and stay within 400 and 300 bytes.
        m_line->setTrace({.on = true, .path = tracePath, .capBytes = 400});
        m_line->setLog({.on = true, .path = logPath, .capBytes = 300});
        QVERIFY(m_line->open());
        for (int i = 0; i < 60; ++i) {
            m_line->write("0123456789\r");
            m_line->setDtr(i % 2 == 0);
        }
        QVERIFY(QFile(tracePath).size() > 0);
        QVERIFY(QFile(tracePath).size() <= 400);
        QVERIFY(QFile(logPath).size() > 0);
        QVERIFY(QFile(logPath).size() <= 300);
    }

    // With tracing off, a write does not create the trace file at all.
    void filesStayAbsentWhenTracingIsOff()
    {
        QTemporaryDir dir;
        const QString tracePath = dir.filePath(QStringLiteral("two.trc"));
        m_line->setTrace({.on = false, .path = tracePath, .capBytes = 1000});
        QVERIFY(m_line->open());
        m_line->write("x");
        QVERIFY(!QFile::exists(tracePath));
    }

private:
    // cleanup resets the line before the simulator.
    std::unique_ptr<InstrumentSimulator> m_sim;
    std::unique_ptr<SerialLine> m_line;
};

QTEST_MAIN(TestSerialLine)
#include "tst_serialline.moc"
