// Shows the device set-up window with a simulated instrument streaming on channel A,
// runs the connection test and saves what the screen shows while values come in, and
// once more with the port list open. Usage:
// form_com_dev_shot <output folder> [dictionary rows]
#include "channelcommands.h"
#include "devsetupfixture.h"
#include "fakeamplifier.h"
#include "formcomdev.h"
#include "formreadings.h"
#include "formtaster5.h"
#include "instrumentsimulator.h"
#include "overloadcheck.h"
#include "settableglobals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace {

// The COM number the simulator is exported as and the set-up's CodeCOM points to; the two must
// agree for the connection test to reach the simulator.
constexpr int ComA = 4;

// German texts of "code<TAB>D<TAB>E" rows into the UI text table.
void loadTexts(const QString &rowsFile)
{
    // A file that cannot be opened is skipped silently, leaving the texts as they were.
    QFile file(rowsFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList cells = in.readLine().split(u'\t');
        bool ok = false;
        // Only rows whose first cell is an integer in 1..DictTextSlots are used. Code n fills slot
        // n − 1 with the second cell, and the third cell is ignored; for example, "46\tA\tB" sets
        // slot 45 to "A".
        const int code = cells.value(0).toInt(&ok);
        if (ok && code >= 1 && code <= globals::DictTextSlots)
            settable::DictText[std::size_t(code - 1)] = cells.value(1);
    }
}

bool saveScreen(QWidget &window, const QString &path)
{
    // Grabs the screen area of the frame geometry rather than the widget, so the title bar and
    // border appear in the image.
    const QPixmap shot = window.screen()->grabWindow(0, window.frameGeometry().x(), window.frameGeometry().y(),
                                                     window.frameGeometry().width(), window.frameGeometry().height());
    return shot.save(path);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A missing output folder ends the program with exit code 2 before anything is shown.
    if (argc < 2) {
        std::fprintf(stderr, "usage: form_com_dev_shot <output folder> [dictionary rows]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    InstrumentSimulator sim;
    sim.exportAsCom(ComA);
    sim.startStreaming("  152.375\r", 50);
    // The set-up row selects device 24 on ComA with an all-zero Reserve string, and the plan row
    // gives only a name and a Y-axis scale code.
    DevSetupFixture fixture({{"CodeGeraet", 24}, {"CodeCOM", ComA}, {"CodeBaud", 1}, {"MaxKraft", 500.0},
                             {"CodeSkala", 1}, {"Korrekturfaktor", 1.0}, {"Reserve", QString(30, u'0')}},
                            {{"Bezeichnung", "Plan"}, {"YaxScaleCode", 1}});
    if (argc > 2)
        loadTexts(QString::fromLocal8Bit(argv[2]));
    globals::SetMakerTexts();

    TFormTaster5 channels;
    FakeAmplifier amplifier;
    ChannelCommands commands(channels, amplifier);
    FormReadings readings(channels, amplifier);
    readings.setCommands(commands);
    OverloadCheck overload;
    TFormComDev window({channels, commands, readings, overload}, nullptr);
    window.move(40, 40);
    window.show();
    window.activateWindow();

    bool saved = true;
    // At 1500 ms, when the loop has been showing values for a while, this saves the first image
    // and opens the port list. Then, 300 ms later, it saves the second image and clicks the close
    // button. Each saveScreen call runs before "&& saved", so the second image is taken even if
    // the first save failed.
    QTimer::singleShot(1500, &window, [&] {
        saved = saveScreen(window, QDir(out).filePath(QStringLiteral("device-setup-live.png"))) && saved;
        window.findChild<QToolButton *>(QStringLiteral("ToolButton29"))->click();
        QTimer::singleShot(300, &window, [&] {
            saved = saveScreen(window, QDir(out).filePath(QStringLiteral("device-setup-ports.png"))) && saved;
            window.findChild<QToolButton *>(QStringLiteral("ToolButton4"))->click();
        });
    });
    // Test is clicked at 300 ms, once the window is on screen, which starts the value loop that
    // the 1500 ms shot captures.
    QTimer::singleShot(300, &window, [&] { window.findChild<QToolButton *>(QStringLiteral("ToolButton1"))->click(); });
    // Quits at 2500 ms, after both shots and the close. The exit code is 1 if either image could
    // not be saved.
    QTimer::singleShot(2500, &app, &QApplication::quit);
    app.exec();
    return saved ? 0 : 1;
}
