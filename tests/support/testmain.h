// Included before every test source (see tests/CMakeLists.txt). The test classes of a folder
// make one program; the QTEST_MAIN family enters each class in that program under its source's
// name instead of writing a main of its own, and the program's main runs the one class its
// first argument names. A class runs through vgtest::exec, which fails the running test
// function on any warning that marks a programming fault (a field name the table does not
// have), so such a fault cannot hide behind a value that silently reads as null.
#pragma once

#include <QtTest/qtest.h>

namespace vgtest {
// Runs one test class: argc and argv as the program got them, without the class's name.
using Runner = int (*)(int argc, char **argv);

// Enters `run` under the name of `sourceFile` without folder and extension ("tst_session").
// Returns true, so that a static variable's initialiser can call it.
bool enterTest(const char *sourceFile, Runner run);

// The name of the test class this process runs: a test that starts its own program again
// passes it first, so that the child runs the same class.
QString runningTest();

// QTest::qExec with the fault warnings turned into test failures.
int exec(QObject *testObject, int argc, char **argv);
} // namespace vgtest

// Enters a runner of the source it stands in; for a source that needs a main of its own making
// (a child mode before the tests, say).
#define VG_TEST_RUNNER(run) static const bool vgTestEntered_##run = vgtest::enterTest(__FILE__, run);

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                       \
    static int vgRun##TestObject(int argc, char *argv[])                                          \
    {                                                                                             \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                        \
        __VA_ARGS__                                                                               \
        TestObject tc;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                \
        return vgtest::exec(&tc, argc, argv);                                                     \
    }                                                                                             \
    VG_TEST_RUNNER(vgRun##TestObject)
