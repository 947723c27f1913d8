// The rights of the logged-on tester. The log-on and the tester window feed the testers'
// right flags and the logged-on tester's code; every protected command asks CheckRight.
// Nobody logged on, a tester who is no longer known or a right number outside 1..12 is
// refused. Lives in core so that every layer can ask it.
#pragma once

#include <array>
#include <vector>

namespace rights {

constexpr int Count = 12;

// The right numbers, in the order of the tester record's flags.
enum Right : int {
    Measure = 1,
    Print = 2,
    NewSample = 3,
    EditPlan = 4,
    NewPlan = 5,
    ManageTesters = 6,
    DeleteMeasurement = 7,
    EditValues = 8,
    DeleteSamples = 9,
    AuditView = 10,
    Export = 11,
    MarkAsDeleted = 12,
};

using Flags = std::array<bool, Count>;  // flag of right n at index n-1

struct Tester {
    int code = 0;
    Flags flags{};
};

// Replaces the known testers and their flags.
void setTesters(std::vector<Tester> testers);
// The logged-on tester's code; 0 = nobody logged on.
void setActiveTester(int code);
int activeTester();
// Nobody logged on, no testers known.
void reset();

// True when tester `code` is known and holds right `right` (1..12). No message.
bool testerHolds(int code, int right);
// testerHolds for the logged-on tester. No message.
bool holds(int right);
// True when tester `code` may open the tester window: it holds ManageTesters, or no known
// tester holds it (so nobody is locked out of the tester list). No message.
bool mayManageTesters(int code);

} // namespace rights

// True when the logged-on tester holds right `rightNumber` (1..12); otherwise shows the
// refusal message and returns false.
bool CheckRight(int rightNumber);
// The tester-window check: mayManageTesters for tester `testerCode` (the logged-on one
// unless given), with the refusal message when it fails.
bool CheckManageTesters(int testerCode = rights::activeTester());
