// The wait cursor of the whole program.
#pragma once

// The wait cursor over the whole program for the lifetime of a scope, for work that keeps
// the user waiting (a device that does not answer); a message box shown meanwhile has the
// arrow (UserDialogs).
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
