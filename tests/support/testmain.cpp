#include "testmain.h"

#include "table.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The test classes of this program by name; filled by static initialisers before main.
std::map<std::string, vgtest::Runner> &enteredTests()
{
    static std::map<std::string, vgtest::Runner> tests;
    return tests;
}

QString running;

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

bool vgtest::enterTest(const char *sourceFile, Runner run)
{
    const std::string name = QFileInfo(QString::fromLocal8Bit(sourceFile)).completeBaseName().toStdString();
    if (!enteredTests().emplace(name, run).second) {
        std::fprintf(stderr, "Two test sources named %s in one program\n", name.c_str());
        std::abort();
    }
    return true;
}

QString vgtest::runningTest()
{
    return running;
}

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

// Runs the test class named first, with the other arguments as Qt Test's.
int main(int argc, char **argv)
{
    const auto test = argc > 1 ? enteredTests().find(argv[1]) : enteredTests().end();
    if (test == enteredTests().end()) {
        std::fprintf(stderr, "usage: %s TEST [Qt Test options]\nTEST is one of:\n", argv[0]);
        for (const auto &entered : enteredTests())
            std::fprintf(stderr, "  %s\n", entered.first.c_str());
        return 2;
    }
    running = QString::fromStdString(test->first);
    std::vector<char *> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    return test->second(argc - 1, arguments.data());
}
