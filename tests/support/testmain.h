// Included before every test source (see tests/CMakeLists.txt): the QTEST_MAIN family then
// runs the test object through vgtest::exec, which fails the running test function on any
// warning that marks a programming fault (a field name the table does not have), so such a
// fault cannot hide behind a value that silently reads as null.
#pragma once

#include <QtTest/qtest.h>

namespace vgtest {
// QTest::qExec with the fault warnings turned into test failures.
int exec(QObject *testObject, int argc, char **argv);
} // namespace vgtest

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                       \
    int main(int argc, char *argv[])                                                              \
    {                                                                                             \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                        \
        __VA_ARGS__                                                                               \
        TestObject tc;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                \
        return vgtest::exec(&tc, argc, argv);                                                     \
    }
