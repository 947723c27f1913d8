// Motor.ini: defaults for a missing file or missing keys, the exact section and key names
// and order of a written file, decimal separators, the Schalter flag, HandlingSpeed being
// write-only, and the driver's motor type travelling through ReadMotorIni/WriteMotorIni.
#include "globals.h"
#include "globalsfixture.h"
#include "motor1.h"
#include "motorini.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeText(const QString &path, const QString &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

} // namespace

class TestMotorIni : public GlobalsFixture
{
    Q_OBJECT

protected:
    void initTest() override
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(iniPath());
        QLocale::setDefault(QLocale::c());
    }

private slots:
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void missingFileReadsDefaults()
    {
        const MotorIniValues v = MotorIni::read(iniPath());
        QCOMPARE(v.MotorTyp, 1);
        QCOMPARE(v.IniStepPerMy, 200);
        QCOMPARE(v.SpeedPer1MM, 27.59999);
        QCOMPARE(v.MicroStepMM, 0.005);
        QCOMPARE(v.MotorDirection, 1);
        QCOMPARE(v.IniComPort, 1);
        QCOMPARE(v.SetupJoystick, QStringLiteral("B 10 255"));
        QCOMPARE(v.SetupMicrostep, QStringLiteral("D 3"));
        QCOMPARE(v.MotorBaudText, QStringLiteral("9600"));
        QCOMPARE(v.EndPosSpeedText, QStringLiteral("3000"));
        QCOMPARE(v.EndPosDirectionText, QStringLiteral("+"));
        QCOMPARE(v.DA58Kanal, QStringLiteral("03"));
        QCOMPARE(v.RefPositionA, 1.0);
        QCOMPARE(v.RefPositionB, 4.0);
        QVERIFY(!v.AutoRefRun);
    }

    void writtenFileKeepsNamesAndOrder()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        MotorIniValues v;
        v.CurHandlingSpeed = 12;
        QVERIFY(MotorIni::write(iniPath(), v));
        const QString expected = QStringLiteral(
            "[Setup]\n"
            "Joystickgeschwindigkeit=B 10 255\n"
            "Microstepauflösung / Systemgeschwindigkeit=D 3\n"
            "Strom=Y 1 10\n"
            "Rampen=K 1 1\n"
            "Mode=H 1\n"
            "[Motor]\n"
            "StepPerMy=200\n"
            "Typ=1\n"
            "HandlingSpeed=12\n"
            "SpeedPer1MMmin=27,59999\n"
            "MotorBaud=9600\n"
            "[Endposition]\n"
            "Geschwindigkeit=3000\n"
            "Richtung=+\n"
            "[Schnittstelle am PC]\n"
            "Com=1\n"
            "[Referenzpunkt]\n"
            "PositionA=1\n"
            "PositionB=4\n"
            "[Referenzfahrt automatisch nach dem Programmstart]\n"
            "Schalter=0\n"
            "[Tischlage - Fahrt zum/vom Motor]\n"
            "Richtung=1\n"
            "[der kleinste Schritt in mm]\n"
            "Microstep=0,005\n"
            "[DA58]\n"
            "Kanal=03\n");
        // Blank lines between sections are the codec's layout, not the file's content.
        QCOMPARE(readText(iniPath()).split(u'\n', Qt::SkipEmptyParts), expected.split(u'\n', Qt::SkipEmptyParts));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("German comma") << "de_DE";
        QTest::newRow("English point") << "en_US";
    }
    void roundTrip()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        MotorIniValues v;
        v.SetupJoystick = QStringLiteral("B 5 100");
        v.IniComPort = 4;
        v.RefPositionA = 2.25;
        v.AutoRefRun = true;
        v.MotorDirection = -1;
        v.MotorTyp = 5;
        v.SpeedPer1MM = 13.5;
        v.MotorBaudText = QString();
        v.MicroStepMM = 0.0125;
        v.DA58Kanal = QStringLiteral("07");
        QVERIFY(MotorIni::write(iniPath(), v));
        QLocale::setDefault(QLocale::c());
        const MotorIniValues r = MotorIni::read(iniPath());
        QCOMPARE(r.SetupJoystick, v.SetupJoystick);
        QCOMPARE(r.IniComPort, 4);
        QCOMPARE(r.RefPositionA, 2.25);
        QVERIFY(r.AutoRefRun);
        QCOMPARE(r.MotorDirection, -1);
        QCOMPARE(r.MotorTyp, 5);
        QCOMPARE(r.SpeedPer1MM, 13.5);
        QCOMPARE(r.MotorBaudText, QString());
        QCOMPARE(r.MicroStepMM, 0.0125);
        QCOMPARE(r.DA58Kanal, QStringLiteral("07"));
    }

    void readsEitherSeparator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "27,5" << 27.5;
        QTest::newRow("point") << "27.5" << 27.5;
        QTest::newRow("not a number keeps the default") << "fast" << 27.59999;
    }
    void readsEitherSeparator()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        writeText(iniPath(), "[Motor]\nSpeedPer1MMmin=" + text + "\n");
        QCOMPARE(MotorIni::read(iniPath()).SpeedPer1MM, value);
    }

    void schalter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("written");
        QTest::newRow("0 is false") << "0" << false << "0";
        QTest::newRow("1 is true") << "1" << true << "1";
        QTest::newRow("no is true") << "no" << true << "1";
        QTest::newRow("empty is true") << "" << true << "1";
    }
    void schalter()
    {
        QFETCH(QString, text);
        QFETCH(bool, on);
        QFETCH(QString, written);
        writeText(iniPath(), "[Referenzfahrt automatisch nach dem Programmstart]\nSchalter=" + text + "\n");
        const MotorIniValues v = MotorIni::read(iniPath());
        QCOMPARE(v.AutoRefRun, on);
        QVERIFY(MotorIni::write(iniPath(), v));
        QVERIFY(readText(iniPath()).contains("Schalter=" + written + "\n"));
    }

    void handlingSpeedIsNotReadBack()
    {
        writeText(iniPath(), "[Motor]\nHandlingSpeed=77\n");
        MotorIniValues current;
        current.CurHandlingSpeed = 5;
        QCOMPARE(MotorIni::read(iniPath(), current).CurHandlingSpeed, quint16(5));
    }

    void otherKeysSurviveAWrite()
    {
        writeText(iniPath(), "[Motor]\nSerial=X1\n[Extra]\nA=b\n");
        QVERIFY(MotorIni::write(iniPath(), MotorIniValues()));
        const QString text = readText(iniPath());
        QVERIFY(text.contains("Serial=X1"));
        QVERIFY(text.contains("[Extra]\nA=b"));
    }

    void driverTypeTravelsThroughTheFile()
    {
        globals::AppDir = m_dir.path();
        TMotor1 motor;
        Motor1 = &motor;
        motor.FMotorTyp = 6;
        MotorSettings = MotorIniValues();
        QVERIFY(WriteMotorIni());
        QVERIFY(readText(iniPath()).contains("Typ=6\n"));
        motor.FMotorTyp = 0;
        ReadMotorIni();
        QCOMPARE(motor.FMotorTyp, 6);
        QCOMPARE(MotorSettings.MotorTyp, 6);
        Motor1 = nullptr;
    }

private:
    QString iniPath() const { return m_dir.filePath(QStringLiteral("Motor.ini")); }
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestMotorIni)
#include "tst_motorini.moc"
