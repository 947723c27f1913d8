#include "testmain.h"

#include "table.h"

#include <QCoreApplication>
#include <QThread>

namespace {

QtMessageHandler testLogHandler = nullptr;

// Passes every message on to the test log; a fault warning also fails the test function
// that caused it.
void failOnFaultWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    testLogHandler(type, context, message);
    const bool testThread = QCoreApplication::instance() && QThread::currentThread() == qApp->thread();
    if (testThread && type == QtWarningMsg && message.startsWith(QLatin1String(UnknownFieldWarning)))
        QTest::qFail(qPrintable(message), context.file ? context.file : __FILE__, context.line);
}

} // namespace

int vgtest::exec(QObject *testObject, int argc, char **argv)
{
    // qInit starts the test log and with it QTest's own message handler; ours goes on top.
    QTest::qInit(testObject, argc, argv);
    testLogHandler = qInstallMessageHandler(failOnFaultWarnings);
    const int failures = QTest::qRun();
    qInstallMessageHandler(testLogHandler);
    QTest::qCleanup();
    return failures;
}
