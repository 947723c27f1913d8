// Rights of the logged-on tester: one session, fed by the log-on and the tester window.
#include "rights.h"

#include "globals.h"
#include "textslots.h"
#include "userdialogs.h"

#include <algorithm>

namespace rights {
namespace {

// The one session of the program; reset() assigns a fresh Session, which empties the testers and
// sets the active code to 0.
struct Session {
    std::vector<Tester> testers;
    int active = 0;
    void reset() { *this = Session{}; }
};

Session session;

// Code 0 stands for nobody and is never looked up; with duplicate codes, the first record wins.
const Tester *find(int code)
{
    if (code == 0)
        return nullptr;
    const auto it = std::find_if(session.testers.cbegin(), session.testers.cend(),
                                 [code](const Tester &t) { return t.code == code; });
    return it == session.testers.cend() ? nullptr : &*it;
}

// This returns false so that it can end an `||` after a failed check.
bool refuse()
{
    showWarning(uiText(TextSlot::RightRefused));
    return false;
}

} // namespace

void setTesters(std::vector<Tester> testers)
{
    session.testers = std::move(testers);
}

void setActiveTester(int code)
{
    session.active = code;
}

int activeTester()
{
    return session.active;
}

void reset()
{
    session.reset();
}

bool testerHolds(int code, int right)
{
    const Tester *tester = find(code);
    // A right outside 1..Count is refused before indexing; right 6 reads flags[5].
    return tester && right >= 1 && right <= Count && tester->flags[std::size_t(right - 1)];
}

bool holds(int right)
{
    return testerHolds(session.active, right);
}

bool mayManageTesters(int code)
{
    // With no testers, or none holding ManageTesters, every code passes.
    const bool anyManager = std::any_of(session.testers.cbegin(), session.testers.cend(), [](const Tester &t) {
        return t.flags[std::size_t(ManageTesters - 1)];
    });
    return !anyManager || testerHolds(code, ManageTesters);
}

} // namespace rights

bool CheckRight(int rightNumber)
{
    // refuse() runs only when holds() is false, so a granted right shows no message.
    return rights::holds(rightNumber) || rights::refuse();
}

bool CheckManageTesters(int testerCode)
{
    return rights::mayManageTesters(testerCode) || rights::refuse();
}
