// The log-on dialog as a tester answers it on the simulated bench, for the programs that the
// bench starts in place of the program: the Administrator (no password) is chosen.
#pragma once

#include "formstart.h"
#include "passworddlg.h"

inline void logOnAsAdministrator()
{
    FormStart->setLogonDialog([] {
        PasswordDlg->show();
        PasswordDlg->DBCtrlGrid1Click();
    });
}
