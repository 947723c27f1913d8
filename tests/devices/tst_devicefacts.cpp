// The device table: every device code the delivered database lists has its row; the facts
// the set-up window and the plan editor read per code.
#include "devicefacts.h"

#include <QFile>
#include <QSet>
#include <QTest>

Q_DECLARE_METATYPE(DeviceFamily)
Q_DECLARE_METATYPE(SecondValue)

class TestDeviceFacts : public QObject
{
    Q_OBJECT

private slots:
    void everyDeliveredCodeHasARow()
    {
        QFile list(QStringLiteral(VG_GERLIST));
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        QSet<int> rows;
        for (const DeviceFacts &facts : DeviceFacts::all())
            rows.insert(facts.code);
        int listed = 0;
        while (!list.atEnd()) {
            const QByteArray line = list.readLine();
            bool isCode = false;
            const int code = line.left(line.indexOf('\t')).toInt(&isCode);
            if (!isCode)
                continue;  // comment or header
            ++listed;
            QVERIFY2(rows.contains(code), qPrintable(QStringLiteral("no row for device code %1").arg(code)));
        }
        QVERIFY(listed > 0);
    }

    void codesAreUnique()
    {
        QSet<int> seen;
        for (const DeviceFacts &facts : DeviceFacts::all()) {
            QVERIFY2(!seen.contains(facts.code), qPrintable(QString::number(facts.code)));
            seen.insert(facts.code);
        }
    }

    void factsOfACode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<DeviceFamily>("family");
        QTest::addColumn<SecondValue>("second");
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<int>("channelBDecimals");
        QTest::addColumn<bool>("speedFromAngle");
        QTest::addColumn<bool>("singleCurve");
        QTest::newRow("no instrument") << 0 << DeviceFamily::None << SecondValue::Unused << false << 4 << false << false;
        QTest::newRow("line instrument") << 24 << DeviceFamily::Instrument << SecondValue::Unused << false << 4 << false << false;
        QTest::newRow("two values") << 35 << DeviceFamily::Instrument << SecondValue::Shown << false << 4 << false << false;
        QTest::newRow("amplifier") << 37 << DeviceFamily::Amplifier << SecondValue::Unused << true << 4 << false << true;
        QTest::newRow("fast amplifier: two decimals on B") << 77 << DeviceFamily::Amplifier << SecondValue::Unused << true << 2 << false << false;
        QTest::newRow("MotorCap drive") << 21 << DeviceFamily::RotaryDrive << SecondValue::Degrees << false << 4 << true << false;
        QTest::newRow("Digicon drive") << 6900 << DeviceFamily::RotaryDrive << SecondValue::Degrees << false << 4 << false << false;
        QTest::newRow("one curve only") << 52 << DeviceFamily::Instrument << SecondValue::Unused << false << 4 << false << true;
        QTest::newRow("unknown code: plain instrument") << 12345 << DeviceFamily::Instrument << SecondValue::Unused << false << 4 << false << false;
    }
    void factsOfACode()
    {
        QFETCH(int, code);
        QFETCH(DeviceFamily, family);
        QFETCH(SecondValue, second);
        QFETCH(bool, calibrated);
        QFETCH(int, channelBDecimals);
        QFETCH(bool, speedFromAngle);
        QFETCH(bool, singleCurve);
        const DeviceFacts &facts = DeviceFacts::of(code);
        QCOMPARE(facts.family, family);
        QCOMPARE(facts.isAmplifier(), family == DeviceFamily::Amplifier);
        QCOMPARE(facts.second, second);
        QCOMPARE(facts.calibrated, calibrated);
        QCOMPARE(facts.channelBDecimals, channelBDecimals);
        QCOMPARE(facts.speedFromAngle, speedFromAngle);
        QCOMPARE(facts.singleCurve, singleCurve);
    }

    void planCommandsOffered_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("zeroX");
        QTest::addColumn<bool>("tare");
        QTest::newRow("force gauge: both") << 22 << true << true;
        QTest::newRow("two-value gauge: zero X only") << 36 << true << false;
        QTest::newRow("amplifier: tare only") << 37 << false << true;
        QTest::newRow("line instrument 78: tare only") << 78 << false << true;
        QTest::newRow("line instrument 24: neither") << 24 << false << false;
    }
    void planCommandsOffered()
    {
        QFETCH(int, code);
        QFETCH(bool, zeroX);
        QFETCH(bool, tare);
        QCOMPARE(DeviceFacts::of(code).offersZeroX, zeroX);
        QCOMPARE(DeviceFacts::of(code).offersTare, tare);
    }
};

QTEST_MAIN(TestDeviceFacts)
#include "tst_devicefacts.moc"
