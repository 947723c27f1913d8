// A child process killed part-way: the test program starts itself again on the same test
// class with one variable set in the environment (its main then does the work and reports its
// progress on standard output, a line at a time) and kills it with SIGKILL once a reported
// line says it got far enough, so the test can look at what a crash at that moment leaves
// behind.
#pragma once

#include "testmain.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

#include <functional>

struct KilledChild {
    bool reached = false;   // a line said the child got far enough (within a minute)
    bool crashed = false;   // and it ended by the kill, not by itself
};

inline KilledChild killChildWhen(const char *variable, const QString &value,
                                 const std::function<bool(const QByteArray &line)> &farEnough)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variable), value);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {vgtest::runningTest()});
    KilledChild result;
    if (!child.waitForStarted())
        return result;
    const QDeadlineTimer deadline(60000);
    while (!result.reached && !deadline.hasExpired()) {
        if (!child.canReadLine() && !child.waitForReadyRead(1000))
            continue;
        result.reached = farEnough(child.readLine().trimmed());
    }
    child.kill();
    result.crashed = child.waitForFinished() && child.exitStatus() == QProcess::CrashExit;
    return result;
}
