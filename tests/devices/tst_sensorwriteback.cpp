// WriteSensor: the current sensor into the settings record for channel 1 or 2, then its
// input channel to the amplifier; through the library it reaches the amplifier simulator
// as the channel command bytes.
#include "amplifierbinding.h"
#include "amplifiersimulator.h"
#include "channelcommands.h"
#include "devsetupfixture.h"
#include "fakeamplifier.h"
#include "formtaster5.h"
#include "sensorwriteback.h"

#include <QTest>

namespace {

// Two distinct port numbers, so an expected call shows which port a write took: A is the setup's
// CodeCOM, B its CodeCOM2.
constexpr int WriteBackComA = 51;
constexpr int WriteBackComB = 52;

// Every sensor field starts at a value unlike the sensor's (250, 500, channel 3), so each check
// below shows whether WriteSensor overwrote that field or left it alone.
const QVariantMap setUp = {{"CodeGeraet", 37}, {"CodeCOM", WriteBackComA}, {"CodeGeraet2", 37}, {"CodeCOM2", WriteBackComB},
                           {"SensorKalibrierwert1", 1.0}, {"SensorMaxWert1", 2.0}, {"MaxKraft", 3.0},
                           {"SensorKanal1", 0}, {"Korrekturfaktor", 4.0}, {"SensorKalibrierwert2", 5.0},
                           {"SensorMaxWert2", 6.0}, {"SensorKanal2", 0}};
const QVariantMap planFields = {{"Bezeichnung", "Plan"}};

} // namespace

class TestSensorWriteBack : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts with a fresh database, form and command object; the sensor table's cursor
    // is placed on code 1, which is the sensor WriteSensor is asked to store.
    void init()
    {
        m_fixture = std::make_unique<DevSetupFixture>(setUp, planFields);
        m_form = std::make_unique<TFormTaster5>();
        // m_amp is a member that init does not rebuild, so its call log is cleared here; otherwise
        // a row would see the calls of earlier rows.
        m_amp.log.clear();
        m_commands = std::make_unique<ChannelCommands>(*m_form, m_amp, m_amp.waiter());
        // Sensor "Zelle 500": channel 3, maximum 500, calibration value 250.
        QVERIFY(m_fixture->dm->TabSensor->locate("Code", 1));
    }
    void cleanup()
    {
        // Torn down in reverse order of creation, so the commands, which were built over the form,
        // go before it.
        m_commands.reset();
        m_form.reset();
        m_fixture.reset();
    }

    // Each row gives the channel passed, whether the second port is in use, the setup fields
    // expected afterwards and the exact amplifier calls expected.
    void writes_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("useCom2");
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QStringList>("calls");
        // Channel 1 takes calibration 250, maximum 500 and channel 3, and MaxKraft and
        // Korrekturfaktor become 500 and 250; channel 2's calibration keeps 5.0, and one call sets
        // channel 3 on port 51.
        QTest::newRow("channel 1") << 1 << false
            << QVariantMap{{"SensorKalibrierwert1", 250.0}, {"SensorMaxWert1", 500.0}, {"MaxKraft", 500.0},
                           {"SensorKanal1", 3}, {"Korrekturfaktor", 250.0}, {"Messgeraet", "Zelle 500"},
                           {"SensorKalibrierwert2", 5.0}}
            << QStringList{QStringLiteral("HPXsetChannel(%1,3)").arg(WriteBackComA)};
        // For channel 2 only the second record's fields change; channel 1's values and MaxKraft
        // and Korrekturfaktor keep their setup values, and the call goes to port 52.
        QTest::newRow("channel 2 with the second port") << 2 << true
            << QVariantMap{{"SensorKalibrierwert2", 250.0}, {"SensorMaxWert2", 500.0}, {"SensorKanal2", 3},
                           {"SensorKalibrierwert1", 1.0}, {"MaxKraft", 3.0}, {"Korrekturfaktor", 4.0}}
            << QStringList{QStringLiteral("HPXsetChannel(%1,3)").arg(WriteBackComB)};
        // Without the second port, channel 2 keeps 5.0, 6.0 and 0 and no call is made.
        QTest::newRow("channel 2 without the second port changes nothing") << 2 << false
            << QVariantMap{{"SensorKalibrierwert2", 5.0}, {"SensorMaxWert2", 6.0}, {"SensorKanal2", 0}}
            << QStringList{};
        QTest::newRow("channel 3 changes nothing") << 3 << true
            << QVariantMap{{"SensorKalibrierwert1", 1.0}, {"SensorKalibrierwert2", 5.0}} << QStringList{};
    }
    void writes()
    {
        QFETCH(int, channel);
        QFETCH(bool, useCom2);
        QFETCH(QVariantMap, stored);
        QFETCH(QStringList, calls);
        SensorWriteBack(*m_fixture->dm->TabSetUp, *m_fixture->dm->TabSensor, *m_commands)
            .WriteSensor(channel, QStringLiteral("Zelle 500"), useCom2);
        // Only the listed fields are checked, and they are compared as text, so an expected 3
        // matches a stored 3 whatever number type the record returns.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QCOMPARE(m_fixture->stored(it.key()).toString(), it.value().toString());
        // The whole list is compared, so an extra or repeated call also fails the row.
        QCOMPARE(m_amp.calls(), calls);
    }

    void reachesTheAmplifier()
    {
        AmplifierSimulator sim;
        // VG_COM_51 carries the simulator's slave path; it is set before the library activates
        // port 51.
        const QByteArray key = QByteArray("VG_COM_") + QByteArray::number(WriteBackComA);
        qputenv(key.constData(), QByteArray::fromStdString(sim.slavePath()));
        AmplifierBinding library;
        QVERIFY2(library.load(QStringLiteral(VG_QJHPX)), qPrintable(library.errorString()));
        QCOMPARE(library.HPXactivate(WriteBackComA, 1000), 0);
        // The log is cleared after activation, so the two bytes waited for come from WriteSensor
        // alone.
        sim.clearLog();
        ChannelCommands commands(*m_form, library, [](int) {});
        SensorWriteBack(*m_fixture->dm->TabSetUp, *m_fixture->dm->TabSensor, commands)
            .WriteSensor(1, QStringLiteral("Zelle 500"), false);
        // Command 34 (input channel) with the sensor's channel 3.
        QVERIFY(sim.waitForReceived(2, std::chrono::milliseconds(2000)));
        QCOMPARE(sim.received(), (std::vector<uint8_t>{34, 3}));
        // The port is released and the variable removed, so no mapping of port 51 outlasts this
        // test.
        library.HPXrelease(WriteBackComA);
        qunsetenv(key.constData());
    }

private:
    FakeAmplifier m_amp;
    std::unique_ptr<DevSetupFixture> m_fixture;
    std::unique_ptr<TFormTaster5> m_form;
    std::unique_ptr<ChannelCommands> m_commands;
};

QTEST_MAIN(TestSensorWriteBack)
#include "tst_sensorwriteback.moc"
