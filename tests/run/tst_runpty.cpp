// The run end to end through the real channel drivers against a simulated force gauge on a
// pseudo-terminal: START leaves a stored, stamped measurement; unplugging the gauge mid-run
// keeps the points measured so far, says which device on which port failed, and leaves the
// database intact.
#include "channelcommands.h"
#include "devsetupfixture.h"
#include "fakeamplifier.h"
#include "formcomdev.h"
#include "formcomtest.h"
#include "formreadings.h"
#include "formtaster5.h"
#include "instrumentsimulator.h"
#include "motor1.h"
#include "rotarydrive.h"
#include "runstation.h"

#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int ComA = 43;

// The gauge sends a rising force, a line every 20 ms, until the test stops it.
class ForceGauge
{
public:
    ForceGauge()
    {
        sim.exportAsCom(ComA);
        sim.setReplyDelayMs(0);
        QObject::connect(&timer, &QTimer::timeout, &sim, [this] {
            force += 2.5;
            sim.send(QByteArray::number(force, 'f', 3) + "\r", 0);
        });
        timer.start(20);
    }
    InstrumentSimulator sim;
    QTimer timer;
    double force = 0.0;
};

struct Station
{
    Station()
        : db({{"CodeGeraet", 24}, {"CodeCOM", ComA}, {"CodeBaud", 1}, {"MaxKraft", 500.0}, {"ActiveUserCode", 2},
              {"Reserve", QString(30, u'0')}},
             {{"Bezeichnung", "Plan"}, {"KraftModus", 6}, {"Reihen", 1}, {"StartKraft", 0.0}, {"StopKraft", 50.0},
              {"StopZeit", 60.0}, {"StartWeg", 0.0}, {"StopWeg", 100000.0}, {"MaxWerte", 5000}, {"MinWerte", -1},
              {"Num3", 1}, {"Int2", 1}, {"X1kanalCode", 6}, {"XaxTypeCode", 3}, {"MessRichtung", 1},
              {"KurveNach", QString(80, u'0')}})
    {
        db.execute({"INSERT INTO skalen (SkalaID) VALUES ('S1')", "INSERT INTO StatMat (MainID, MessungNr) VALUES (1, 1)"});
        db.dm->Table1->refresh();
        db.dm->Table1->first();
        db.dm->TStatMat->refresh();
        db.dm->TStatMat->last();
        commands.emplace(channels, amp, amp.waiter());
        readings.emplace(channels, amp);
        readings->setCommands(*commands);
        setup.emplace(TFormComDev::Parts{channels, *commands, *readings});
        station.emplace(RunStation::Parts{
            .dm = *db.dm,
            .instruments = {.setup = *setup, .readings = *readings, .commands = *commands, .channels = channels,
                            .plan = *db.dm->TabMessArt, .sensors = *db.dm->TabSensor},
            .drive = drive,
            .motor = motor,
        });
    }
    ~Station() { channels.Heidenhain1->setCancelJob(true); }

    int count(const char *sql) { return db.dm->a5.queryValue(QString::fromLatin1(sql)).toInt(); }

    DevSetupFixture db;
    FakeAmplifier amp;
    TFormTaster5 channels;
    RotaryDrive drive{channels};
    TMotor1 motor;
    std::optional<ChannelCommands> commands;
    std::optional<FormReadings> readings;
    std::optional<TFormComDev> setup;
    std::optional<RunStation> station;
};

}

class TestRunPty : public QObject
{
    Q_OBJECT

private slots:
    void startLeavesStoredMeasurement();
    void unpluggedGaugeKeepsPoints();
};

void TestRunPty::startLeavesStoredMeasurement()
{
    ForceGauge gauge;
    Station s;
    QSignalSpy ended(&*s.station, &RunStation::runEnded);
    s.station->measure(nullptr);
    QVERIFY(ended.wait(20000));
    QVERIFY(s.db.dialogs.shown.isEmpty());
    const int points = s.count("SELECT COUNT(*) FROM werte");
    QVERIFY2(points >= 10, qPrintable(QString::number(points)));
    QVERIFY(s.count("SELECT MAX(Haerte) FROM werte") >= 50);
    QCOMPARE(s.count("SELECT COUNT(*) FROM StatMat WHERE Datum IS NOT NULL AND PrueferCode = 2"), 1);
    QCOMPARE(s.db.dm->a5.queryValue("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}

void TestRunPty::unpluggedGaugeKeepsPoints()
{
    ForceGauge gauge;
    Station s;
    QSignalSpy ended(&*s.station, &RunStation::runEnded);
    QTimer::singleShot(300, &gauge.sim, [&] { gauge.timer.stop(); gauge.sim.hangUp(); });
    s.station->measure(nullptr);
    QVERIFY(ended.wait(20000));
    // One box (the channel's hang-up); the run window's status line names device and port.
    QCOMPARE(s.db.dialogs.shown.size(), 1);
    QCOMPARE(s.db.dialogs.shown.front().text, QStringLiteral("COM %1: device lost").arg(ComA));
    const QString status = s.station->window().findChild<QStatusBar *>("StatusBar1")->currentMessage();
    QVERIFY2(status.contains(QStringLiteral("A: device 24, COM %1: COM %1: device lost").arg(ComA)), qPrintable(status));
    QVERIFY(s.count("SELECT COUNT(*) FROM werte") >= 3);
    QCOMPARE(s.count("SELECT COUNT(*) FROM StatMat WHERE Datum IS NOT NULL"), 1);
    QCOMPARE(s.db.dm->a5.queryValue("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}

QTEST_MAIN(TestRunPty)
#include "tst_runpty.moc"
