// The result type of the storage and run steps: a value or a failure's message, never both,
// and a failure stays a failure even when nothing more is known about it.
#include "result.h"

#include <QStringList>
#include <QTest>

namespace {

// A step that gives `value`, or fails with `message` when `fails`.
Result<QStringList> listStep(bool fails, const QString &message, const QStringList &value)
{
    if (fails)
        return Failure{message};
    return value;
}

Result<void> voidStep(bool fails, const QString &message)
{
    if (fails)
        return Failure{message};
    return {};
}

} // namespace

class TestResult : public QObject
{
    Q_OBJECT

private slots:
    void outcome_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("message");

        QTest::newRow("success") << false << QString();
        QTest::newRow("failure with its message") << true << QStringLiteral("disk full");
        QTest::newRow("failure without a message") << true << QString();
    }

    void outcome()
    {
        QFETCH(bool, fails);
        QFETCH(QString, message);
        const QStringList value{QStringLiteral("a"), QStringLiteral("b")};

        const Result<QStringList> list = listStep(fails, message, value);
        QCOMPARE(list.ok(), !fails);
        QCOMPARE(bool(list), !fails);
        QCOMPARE(list.error(), message);
        if (!fails) {
            QCOMPARE(list.value(), value);
            QCOMPARE(list->size(), value.size());
        }

        const Result<void> none = voidStep(fails, message);
        QCOMPARE(none.ok(), !fails);
        QCOMPARE(bool(none), !fails);
        QCOMPARE(none.error(), message);
    }
};

QTEST_MAIN(TestResult)
#include "tst_result.moc"
