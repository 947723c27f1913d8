// Test fixture: a tester logged on for the lifetime of the object, holding every right
// unless told otherwise; on destruction nobody is logged on again.
#pragma once

#include "rights.h"

class LoggedOnTester
{
public:
    static constexpr int Code = 1;

    static rights::Flags allRights()
    {
        rights::Flags flags{};
        flags.fill(true);
        return flags;
    }
    // Every right but `right`.
    static rights::Flags allRightsBut(int right)
    {
        rights::Flags flags = allRights();
        flags[std::size_t(right - 1)] = false;
        return flags;
    }

    explicit LoggedOnTester(const rights::Flags &flags = allRights())
    {
        rights::setTesters({{.code = Code, .flags = flags}});
        rights::setActiveTester(Code);
    }
    ~LoggedOnTester() { rights::reset(); }
    LoggedOnTester(const LoggedOnTester &) = delete;
    LoggedOnTester &operator=(const LoggedOnTester &) = delete;
};
