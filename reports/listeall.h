// The archive list: one line per sample of the archive selection as it stands (number, test
// plan, batch, tester, date), under a framed station address and the column titles on every
// page, with the page number and the footer line at the bottom. An empty selection makes no
// page. Created at start-up; the archive selection window previews it.
#pragma once

#include "programwide.h"
#include "reportmodel.h"

#include <QObject>

class QWidget;
class TDM;

class TListeAll : public QObject
{
    Q_OBJECT
public:
    // Lists the samples in view of `dm`'s sample table; `dm` must outlive the list.
    explicit TListeAll(TDM &dm, QObject *parent = nullptr);

    // The before-print event: fills the list from the samples in view now (no cursor moves).
    // The report stays valid until the next call.
    const Report &QuickRepBeforePrint();
    // Fills the list and shows its preview over `parent` (right 2 first).
    void preview(QWidget *parent);

private:
    TDM &m_dm;
    Report m_report;
};

inline ProgramWide<TListeAll> ListeAll;
