#include "graphcommands.h"

#include "fauflistmessungen.h"
#include "formmain.h"
#include "formmesswerte.h"
#include "globals.h"
#include "measurementevaluation.h"
#include "runmode.h"
#include "runstation.h"
#include "table.h"
#include "tdm.h"

GraphCommands::GraphCommands(Parts parts)
    : m_view(parts.graph, &parts.list), m_run(parts.dm)
{
    m_run.setRun([&station = parts.station, view = &m_view] { return station.measureAndWait(view); });
    parts.graph.follow(m_run);
    parts.list.follow(m_run);
    parts.graph.setValuesCommand([&dm = parts.dm, &editor = parts.editor] {
        editor.ShowFor(dm.TStatMat->value(QStringLiteral("Lnr")).toLongLong());
    });
    QObject::connect(&parts.editor, &TFormMesswerte::pointsDeleted, &parts.graph, [&dm = parts.dm, &graph = parts.graph] {
        graph.PutDate();
        dm.TStatMat->post();
        if (runModeOf(globals::CurKraftModus) == RunMode::km11LimitDepth)
            storeLimitDepth(dm);
    });
    QObject::connect(&parts.editor, &TFormMesswerte::pointsChanged, &parts.graph,
                     [&graph = parts.graph, &list = parts.list] {
                         graph.ShowGraph();
                         list.ColorMAx();
                     });
}
