// The user's answers in a benchmark: every question is answered yes, every message and file
// choice passes unseen, so that nothing waits on a person while the clock runs.
#pragma once

#include "userdialogs.h"

class YesDialogs final : public UserDialogs
{
public:
    void showMessage(Kind, const QString &) override {}
    void showWithoutWaiting(Kind, const QString &) override {}
    bool askYesNo(const QString &) override { return true; }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }
};
