// Screenshots of the run window on the simulated bench: the force gauge and travel sensor of
// the bench on channels A and B, through the program's drivers, recording a tensile test
// until the sample breaks. Usage: run_window_shot <output folder>
#include "benchdevices.h"
#include "channelcommands.h"
#include "devsetupfixture.h"
#include "fakeamplifier.h"
#include "formcomdev.h"
#include "formcomtest.h"
#include "formreadings.h"
#include "formtaster5.h"
#include "motor1.h"
#include "overloadcheck.h"
#include "rotarydrive.h"
#include "runstation.h"
#include "session.h"
#include "settableglobals.h"
#include "standin.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace {

// The bench exports its force gauge and travel sensor under these port numbers, and the database
// fixture below puts the same two numbers in CodeCOM and CodeCOM2, so the program's drivers open
// the bench's devices.
constexpr int ComA = 45;
constexpr int ComB = 46;

// Renders the window as it stands and saves it to path; a failed save stops the program through
// qFatal, and each saved path is printed and flushed at once, so a process reading the output sees
// every picture as soon as it exists.
void shoot(QWidget &window, const QString &path)
{
    if (!window.grab().save(path))
        qFatal("cannot write %s", qPrintable(path));
    std::printf("%s\n", qPrintable(path));
    std::fflush(stdout);
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Without an argument the pictures go to screenshots under the working directory; mkpath
    // creates missing parents and leaves an existing folder as it is.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(out);

    BenchDevices bench;
    bench.force.exportAsCom(ComA);
    bench.travel.exportAsCom(ComB);
    DevSetupFixture db({{"CodeGeraet", 24}, {"CodeCOM", ComA}, {"CodeBaud", 1}, {"CodeGeraet2", 24}, {"CodeCOM2", ComB},
                        {"CodeBaud2", 1}, {"MaxKraft", 1000.0}, {"ActiveUserCode", 1},
                        {"Reserve", QStringLiteral("000000001") + QString(21, u'0')}},
                       {{"Bezeichnung", "Zugversuch"}, {"KraftModus", 2}, {"Reihen", 1}, {"StartKraft", 5.0},
                        {"StopKraft", 1000.0}, {"StopZeit", 120.0}, {"StartWeg", 0.0}, {"StopWeg", 7.5},
                        {"MaxWerte", 10001}, {"MinWerte", -1}, {"Num3", 1}, {"Int2", 1}, {"Prozent", 50},
                        {"X1kanalCode", 3}, {"XaxTypeCode", 2}, {"MessRichtung", 1}, {"KurveNach", QString(80, u'0')}});
    for (int slot : {42, 44, 47, 77, 79, 83, 87, 95, 371, 415})
        settable::DictText[std::size_t(slot)] = QStringLiteral("Text %1").arg(slot);
    // Each table is refreshed before its cursor moves, so the rows just inserted are among those
    // that first and last can reach.
    db.execute({"INSERT INTO skalen (SkalaID) VALUES ('S1')", "INSERT INTO StatMat (MainID, MessungNr) VALUES (1, 1)"});
    db.dm->Table1->refresh();
    db.dm->Table1->first();
    db.dm->TStatMat->refresh();
    db.dm->TStatMat->last();

    FakeAmplifier amp;
    TFormTaster5 channels;
    ChannelCommands commands(channels, amp, amp.waiter());
    FormReadings readings(channels, amp);
    readings.setCommands(commands);
    OverloadCheck overload;
    TFormComDev setup(TFormComDev::Parts{channels, commands, readings, overload}, nullptr);
    setup.Prepare();
    RotaryDrive drive(channels);
    TMotor1 motor;
    Session session(*db.dm);
    RunStation station({.dm = *db.dm,
                        .session = session,
                        .instruments = {.setup = setup, .readings = readings, .commands = commands, .channels = channels,
                                        .plan = *db.dm->TabMessArt, .sensors = *db.dm->TabSensor,
                                        .setUp = *db.dm->TabSetUp},
                        .drive = drive,
                        .motor = motor,
                        .overload = overload},
                       nullptr);
    TFormComTest &window = station.window();
    QTimer during;
    during.setSingleShot(true);
    // The in-progress picture is taken 2500 ms after the timer is started below: at 2 mm/s the
    // crosshead has then travelled about 5 mm of its 10 mm move.
    QObject::connect(&during, &QTimer::timeout, &window, [&] { shoot(window, out + QStringLiteral("/run-in-progress.png")); });
    // When the run ends, the finished window is shot, the number of rows in werte and every
    // message the fixture's dialogs recorded are printed, and the event loop is left.
    QObject::connect(&station, &RunStation::runEnded, &window, [&] {
        shoot(window, out + QStringLiteral("/run-finished.png"));
        std::printf("points stored: %d\n", db.dm->a5.queryValue(QStringLiteral("SELECT COUNT(*) FROM werte")).toInt());
        for (const auto &shown : db.dialogs.shown)
            std::printf("message: %s\n", qPrintable(shown.text));
        app.quit();
    });
    station.measure(nullptr);
    // No motor is connected here: the bench's crosshead is driven directly, at 2 mm/s.
    bench.motor.setDefaultStepsPerSecond(2 * BenchDevices::StepsPerMm);
    bench.motor.moveTo(10 * BenchDevices::StepsPerMm);
    during.start(2500);
    // Thirty seconds in, the window's EndBreakClickClick is called, unless the runEnded handler
    // has already quit the application.
    QTimer::singleShot(30000, &app, [&] { station.window().EndBreakClickClick(); });
    // exec returns once app.quit has run in the runEnded handler.
    return app.exec();
}
