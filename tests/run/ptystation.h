// The run station over the real drivers, against a simulated force gauge on a
// pseudo-terminal: a settings record for the gauge, a plan that stops at 50 N, one sample
// on that plan with one measurement record.
#pragma once

#include "channelcommands.h"
#include "devsetupfixture.h"
#include "fakeamplifier.h"
#include "formcomdev.h"
#include "formmotor.h"
#include "formreadings.h"
#include "formtaster5.h"
#include "instrumentsimulator.h"
#include "motor1.h"
#include "motorservice.h"
#include "overloadcheck.h"
#include "planoptions.h"
#include "rotarydrive.h"
#include "runstation.h"
#include "session.h"
#include "table.h"
#include "tdm.h"

#include <QTimer>

#include <optional>

namespace ptystation {

constexpr int ComA = 43;
constexpr int ComMotor = 44;

// An instrument on COM `com` that sends a rising value, `step` more on each line, a line
// every 20 ms, until the test stops it.
class RisingGauge
{
public:
    RisingGauge(int com, double step)
    {
        sim.exportAsCom(com);
        sim.setReplyDelayMs(0);
        QObject::connect(&timer, &QTimer::timeout, &sim, [this, step] {
            value += step;
            sim.send(QByteArray::number(value, 'f', 3) + "\r", 0);
        });
        timer.start(20);
    }
    InstrumentSimulator sim;
    QTimer timer;
    double value = 0.0;
};

// The force gauge of channel A: 2.5 N more on each line.
class ForceGauge : public RisingGauge
{
public:
    ForceGauge() : RisingGauge(ComA, 2.5) {}
};

// Whether the run's motor goes through the motor commands `motorService` (with the manual
// motor window `motorWindow` over them), as in the program, or has none.
enum class MotorWindow { None, Manual };

struct Station
{
    explicit Station(MotorWindow window = MotorWindow::None)
        : db({{"CodeGeraet", 24}, {"CodeCOM", ComA}, {"CodeBaud", 1}, {"MaxKraft", 500.0}, {"ActiveUserCode", 2},
              {"Reserve", QString(30, u'0')}},
             {{"Bezeichnung", "Plan"}, {"KraftModus", 6}, {"Reihen", 1}, {"StartKraft", 0.0}, {"StopKraft", 50.0},
              {"StopZeit", 60.0}, {"StartWeg", 0.0}, {"StopWeg", 100000.0}, {"MaxWerte", 5000}, {"MinWerte", -1},
              {"Num3", 1}, {"Int2", 1}, {"X1kanalCode", 6}, {"XaxTypeCode", 3}, {"MessRichtung", 1},
              {"MaxL", 10.0}, {"MaxU", 1000.0}, {"KurveNach", TDM::newPlanOptions()}})
    {
        db.execute({"INSERT INTO skalen (SkalaID, MessArtCode) SELECT 'S1', Code FROM MessArt",
                    "INSERT INTO StatMat (MainID, MessungNr) VALUES (1, 1)"});
        db.dm->Table1->refresh();
        db.dm->Table1->first();
        db.dm->TStatMat->refresh();
        db.dm->TStatMat->last();
        commands.emplace(channels, amp, amp.waiter());
        readings.emplace(channels, amp);
        readings->setCommands(*commands);
        if (window == MotorWindow::Manual)
            motorWindow.emplace(motorService);
        setup.emplace(TFormComDev::Parts{channels, *commands, *readings, overload}, nullptr);
        station.emplace(RunStation::Parts{
            .dm = *db.dm,
            .session = session,
            .instruments = {.setup = *setup, .readings = *readings, .commands = *commands, .channels = channels,
                            .plan = *db.dm->TabMessArt, .sensors = *db.dm->TabSensor, .setUp = *db.dm->TabSetUp},
            .drive = drive,
            .motor = motor,
            .overload = overload,
        }, window == MotorWindow::Manual ? &motorService : nullptr);
    }
    ~Station() { channels.Heidenhain1->setCancelJob(true); }

    int count(const char *sql) { return db.dm->a5.queryValue(QString::fromLatin1(sql)).toInt(); }

    DevSetupFixture db;
    Session session{*db.dm};
    FakeAmplifier amp;
    TFormTaster5 channels;
    OverloadCheck overload;
    RotaryDrive drive{channels};
    TMotor1 motor;
    MotorService motorService{motor};
    std::optional<TFormMotor> motorWindow;
    std::optional<ChannelCommands> commands;
    std::optional<FormReadings> readings;
    std::optional<TFormComDev> setup;
    std::optional<RunStation> station;
};

} // namespace ptystation

using ptystation::ForceGauge;
using ptystation::RisingGauge;
using ptystation::MotorWindow;
using ptystation::Station;
using ptystation::ComA;
using ptystation::ComMotor;
