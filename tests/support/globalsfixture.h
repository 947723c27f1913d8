// Base of the test classes that touch the program-wide state: before each test function
// every group of globals is back at its start values, then the class's own initTest()
// runs; cleanupTest() runs after each test function.
#pragma once

#include <QObject>

class GlobalsFixture : public QObject
{
    Q_OBJECT

protected:
    virtual void initTest() {}
    virtual void cleanupTest() {}

private slots:
    void init();
    void cleanup();
};
