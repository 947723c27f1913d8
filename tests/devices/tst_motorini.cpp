// Motor.ini: defaults for a missing file or missing keys, the exact section and key names
// and order of a written file, decimal separators, the Schalter flag, HandlingSpeed being
// write-only, and the driver's motor type travelling through ReadMotorIni/WriteMotorIni.
#include "filesizelimit.h"
#include "globals.h"
#include "globalsfixture.h"
#include "motor1.h"
#include "motorini.h"
#include "scripteddialogs.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns an empty string when the file cannot be opened, so a missing file compares as empty text
// instead of stopping the test here; the bytes are taken as UTF-8.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// QVERIFY returns only from this void helper, so after a failed open the failure is recorded but
// the calling test goes on past this call.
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
    // Removing Motor.ini and resetting the default locale here gives the tests a missing file and
    // the C locale to start from, so a file or German locale left by another test does not leak
    // into them.
    void initTest() override
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(iniPath());
        QLocale::setDefault(QLocale::c());
    }

private slots:
    // writtenFileKeepsNamesAndOrder and roundTrip change the process-wide default locale, so it is
    // put back after the last test.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // Each default checked here is the same value that a default-constructed MotorIniValues writes
    // in writtenFileKeepsNamesAndOrder, so a missing file and a freshly written one describe the
    // same setup.
    void missingFileReadsDefaults()
    {
        const MotorIniValues v = MotorIni::read(iniPath());
        QCOMPARE(v.MotorTyp, 1);
        QCOMPARE(v.IniStepPerMy, 200);
        // QCOMPARE on doubles compares fuzzily, so 27.59999 must come back close to that value,
        // not bit for bit.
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
        // Under the German locale the decimal values come out with a comma (27,59999 and 0,005),
        // and the expected text pins that down.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        MotorIniValues v;
        // A non-default handling speed proves the writer emits HandlingSpeed=12, although
        // handlingSpeedIsNotReadBack shows that the reader ignores this key.
        v.CurHandlingSpeed = 12;
        QVERIFY(MotorIni::write(iniPath(), v));
        // Sections and keys are compared in order, line by line. This includes two different
        // sections that each hold a Richtung key, and the umlaut in the micro-step key name.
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

    // Each row writes under its own locale and reads under the C locale, so the reader must accept
    // a comma as well as a point whichever locale wrote the file.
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
        // Every field set here differs from its default, so a field the reader skipped would come
        // back as the default. MotorBaudText is emptied to check that an empty text survives
        // instead of turning back into 9600.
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
        // Switching back before the read means a comma written under de_DE is parsed without the
        // German locale's help.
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

    // A value that does not parse as a number with either separator keeps the default 27.59999
    // instead of becoming zero.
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
        // Only this one key is in the file, so every other value falls back to its default.
        writeText(iniPath(), "[Motor]\nSpeedPer1MMmin=" + text + "\n");
        QCOMPARE(MotorIni::read(iniPath()).SpeedPer1MM, value);
    }

    // Only the exact text 0 reads as false. Any other text, even no or an empty value, reads as
    // true, and a write brings the flag back to 0 or 1.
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
        // The trailing newline in the match stops a longer value such as 10 from passing as 1.
        QVERIFY(readText(iniPath()).contains("Schalter=" + written + "\n"));
    }

    // The file says HandlingSpeed=77, but read keeps the CurHandlingSpeed of the values passed as
    // its second argument, here 5.
    void handlingSpeedIsNotReadBack()
    {
        writeText(iniPath(), "[Motor]\nHandlingSpeed=77\n");
        MotorIniValues current;
        current.CurHandlingSpeed = 5;
        QCOMPARE(MotorIni::read(iniPath(), current).CurHandlingSpeed, quint16(5));
    }

    // An unknown key in a known section ([Motor]) and a whole unknown section both survive a write
    // of default values. The writer therefore updates the existing file instead of replacing its
    // contents.
    void otherKeysSurviveAWrite()
    {
        writeText(iniPath(), "[Motor]\nSerial=X1\n[Extra]\nA=b\n");
        QVERIFY(MotorIni::write(iniPath(), MotorIniValues()));
        const QString text = readText(iniPath());
        QVERIFY(text.contains("Serial=X1"));
        QVERIFY(text.contains("[Extra]\nA=b"));
    }

    // WriteMotorIni takes the motor type from the driver's FMotorTyp, not from MotorSettings,
    // which is first reset to its default type 1. ReadMotorIni then puts the file's 6 back into
    // both the driver and MotorSettings.
    void driverTypeTravelsThroughTheFile()
    {
        // WriteMotorIni and ReadMotorIni find Motor.ini through globals::AppDir, so pointing it at
        // the temporary directory makes them use iniPath().
        globals::AppDir = m_dir.path();
        TMotor1 motor;
        motor.FMotorTyp = 6;
        MotorSettings = MotorIniValues();
        QVERIFY(WriteMotorIni(motor));
        QVERIFY(readText(iniPath()).contains("Typ=6\n"));
        // FMotorTyp is zeroed before the read so that the 6 seen afterwards can only have come
        // from the file.
        motor.FMotorTyp = 0;
        ReadMotorIni(motor);
        QCOMPARE(motor.FMotorTyp, 6);
        QCOMPARE(MotorSettings.MotorTyp, 6);
    }

    // Values that are not finite, do not fit, or are zero fall back to the default, and each
    // rejected key adds one warning line. A StepPerMy of 2.5 is rejected as a step count, while a
    // speed of 12,5 is accepted.
    void badNumbersReadAsDefault_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("speed");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("warnings");
        QTest::newRow("nan") << "SpeedPer1MMmin=nan\nStepPerMy=nan" << 27.59999 << 200 << 2;
        QTest::newRow("inf") << "SpeedPer1MMmin=inf\nStepPerMy=-inf" << 27.59999 << 200 << 2;
        QTest::newRow("1e308") << "SpeedPer1MMmin=1e308\nStepPerMy=1e308" << 27.59999 << 200 << 2;
        QTest::newRow("zero speed and steps") << "SpeedPer1MMmin=0\nStepPerMy=0" << 27.59999 << 200 << 2;
        QTest::newRow("broken step count") << "SpeedPer1MMmin=12,5\nStepPerMy=2.5" << 12.5 << 200 << 1;
        QTest::newRow("sound values") << "SpeedPer1MMmin=30\nStepPerMy=400" << 30.0 << 400 << 0;
    }
    void badNumbersReadAsDefault()
    {
        QFETCH(QString, text);
        QFETCH(double, speed);
        QFETCH(int, steps);
        QFETCH(int, warnings);
        writeText(iniPath(), "[Motor]\n" + text + "\n");
        QStringList told;
        // The empty braces pass default current values; told collects the warning lines instead of
        // showing them.
        const MotorIniValues v = MotorIni::read(iniPath(), {}, &told);
        QCOMPARE(v.SpeedPer1MM, speed);
        QCOMPARE(v.IniStepPerMy, steps);
        QCOMPARE(told.size(), warnings);
        for (const QString &line : told)
            QVERIFY2(line.contains(iniPath()) && line.contains("[Motor]"), qPrintable(line));
    }

    // Through ReadMotorIni, bad keys in two different sections lead to a single warning dialog
    // that quotes each offending line, and both values fall back to their defaults.
    void readingShowsTheWarning()
    {
        globals::AppDir = m_dir.path();
        writeText(iniPath(), "[Referenzpunkt]\nPositionA=nan\n[Schnittstelle am PC]\nCom=1e308\n");
        ScriptedDialogs dialogs;
        MotorSettings = MotorIniValues();
        TMotor1 motor;
        ReadMotorIni(motor);
        QCOMPARE(MotorSettings.RefPositionA, 1.0);
        QCOMPARE(MotorSettings.IniComPort, 1);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().kind, UserDialogs::Kind::Warning);
        QVERIFY(dialogs.shown.first().text.contains("PositionA=nan"));
        QVERIFY(dialogs.shown.first().text.contains("Com=1e308"));
    }

    // A Motor.ini of the Windows program: cp1252, CR LF, the micro-step key with an umlaut.
    void windowsFileRoundTrips()
    {
        // Only the bytes before [Motor] must come back unchanged, because the writer adds keys to
        // the later sections.
        const QByteArray original = "[Setup]\r\nMicrostepaufl\xF6sung / Systemgeschwindigkeit=D 5\r\n"
                                    "Joystickgeschwindigkeit=B 10 255\r\n[Motor]\r\nTyp=1\r\n";
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(original);
        file.close();
        const MotorIniValues v = MotorIni::read(iniPath());
        QCOMPARE(v.SetupMicrostep, QStringLiteral("D 5"));
        QVERIFY(MotorIni::write(iniPath(), v));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QVERIFY2(written.startsWith(original.left(original.indexOf("[Motor]"))), written.constData());
        // Exactly one occurrence shows that the writer matched the existing key in its own
        // encoding instead of adding a second micro-step key beside it.
        QCOMPARE(written.count("Microstepaufl\xF6sung"), 1);
        QVERIFY(!written.contains("\xC3"));
        QVERIFY(!written.contains("\n[") || written.contains("\r\n["));
    }

    // While the size limit is in force, WriteMotorIni returns false, leaves the earlier file byte
    // for byte as it was, and shows one dialog naming the path.
    void fullDiskKeepsTheFileAndTells()
    {
        globals::AppDir = m_dir.path();
        const QByteArray original = "[Motor]\nTyp=1\n";
        writeText(iniPath(), QString::fromUtf8(original));
        ScriptedDialogs dialogs;
        MotorSettings = MotorIniValues();
        TMotor1 motor;
        motor.FMotorTyp = 1;
        {
            // The limit lives only in this block, so reading the file back below is not affected
            // by it.
            FileSizeLimit full(0);
            QVERIFY(!WriteMotorIni(motor));
        }
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), original);
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown.first().text.contains(iniPath()));
    }

private:
    // Every test and both global functions use this one path inside the fixture's temporary
    // directory, which QTemporaryDir deletes together with its contents when it is destroyed.
    QString iniPath() const { return m_dir.filePath(QStringLiteral("Motor.ini")); }
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestMotorIni)
#include "tst_motorini.moc"
