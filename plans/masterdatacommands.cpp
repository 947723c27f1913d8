// One row per pop-up menu item of the plan editor.
#include "masterdatacommands.h"

#include "formstepslist.h"
#include "formtollist.h"
#include "lookupeditors.h"
#include "referenceeditors.h"

#include <functional>

MasterDataCommands::MasterDataCommands(TDM &dm, Editors editors, QObject *parent)
    : QObject(parent), m_dm(dm), m_editors(editors)
{
}

// The table is built on each call and scanned in order. The first exact, case-sensitive match runs
// its editor's exec(), which is modal, so true comes back only after that editor closed.
bool MasterDataCommands::open(const QString &menuItem)
{
    struct Row {
        const char *item;
        std::function<void()> open;
    };
    // The unit editors are temporaries made for the command and destroyed when exec() returns.
    // N661 and N662 differ only in the Y unit list they open.
    const Row rows[] = {
        {"Toleranzgrenzenbearbeiten1", [this] { m_editors.curves.showWithPointsAndGraph(); }},
        {"Einheitenbearbeiten1", [this] { TGetXUnit(m_dm).exec(); }},
        {"N661", [this] { TGetYUnit(m_dm, TGetYUnit::Units::Y1).exec(); }},
        {"N662", [this] { TGetYUnit(m_dm, TGetYUnit::Units::Y2).exec(); }},
        {"FSchrauben1", [this] { m_editors.screws.exec(); }},
        {"FFestigkeit1", [this] { m_editors.strengths.exec(); }},
        {"Sensoreinstellungen1", [this] { m_editors.sensors.exec(); }},
        {"SetZoom1", [this] { m_editors.zoom.exec(); }},
        {"SchritteHV1", [this] { m_editors.steps.exec(); }},
    };
    for (const Row &row : rows) {
        if (menuItem == QLatin1String(row.item)) {
            row.open();
            return true;
        }
    }
    return false;
}
