// The amplifier library binding: the built library binds all 18 functions by name; a
// missing library or missing functions are reported by name and every unbound call
// fails with -1 instead of crashing.
#include "amplifierbinding.h"

#include <QTest>

class TestAmplifierBinding : public QObject
{
    Q_OBJECT

private slots:
    void bindsTheBuiltLibrary()
    {
        AmplifierBinding library;
        QVERIFY2(library.load(QStringLiteral(VG_QJHPX)), qPrintable(library.errorString()));
        QCOMPARE(library.missing(), QStringList());
        // Releasing a connection that is not active is harmless.
        QCOMPARE(library.HPXrelease(1017), 0);
    }

    void missingLibrary()
    {
        AmplifierBinding library;
        QVERIFY(!library.load(QStringLiteral("/nonexistent/libqjhpx.so.1")));
        QVERIFY(!library.errorString().isEmpty());
        double value = 7.0;
        QCOMPARE(library.HPXread(1, &value), -1);
        QCOMPARE(value, 7.0);
        QCOMPARE(library.HPXsetChannel(1, 2), -1);
    }

    void libraryWithoutTheFunctions()
    {
        AmplifierBinding library;
        QVERIFY(library.load(QStringLiteral("libm.so.6")));
        const QStringList missing = library.missing();
        QCOMPARE(missing.size(), 18);
        QVERIFY(missing.contains(QStringLiteral("HPXread")));
        QVERIFY(missing.contains(QStringLiteral("HPXsetModeWindow")));
        QCOMPARE(library.HPXactivate(1, 1000), -1);
        QCOMPARE(library.HPXsetThreshold(1, 1.0, 0.5), -1);
    }
};

QTEST_MAIN(TestAmplifierBinding)
#include "tst_amplifierbinding.moc"
