/*
 * Connects the graph window, measurement list, run station and values editor when constructed. The
 * run command drives the station into the graph's live view, and the values command opens the
 * editor on the current measurement. The editor's signals are routed back so deleted points stamp
 * the measurement and changed points redraw the graph.
 */
#include "graphcommands.h"

#include "fauflistmessungen.h"
#include "formmain.h"
#include "formmesswerte.h"
#include "globals.h"
#include "measurementevaluation.h"
#include "plansnapshot.h"
#include "runmode.h"
#include "runstation.h"
#include "table.h"
#include "tdm.h"

GraphCommands::GraphCommands(Parts parts)
    : m_view(parts.graph, &parts.list), m_run(parts.dm)
{
    // The view pointer refers to this object's own member, so the run hook is valid only while
    // this object lives.
    m_run.setRun([&station = parts.station, view = &m_view] { return station.measureAndWait(view); });
    parts.graph.follow(m_run);
    parts.list.follow(m_run);
    parts.graph.setValuesCommand([&dm = parts.dm, &editor = parts.editor] {
        // The measurement number is read from the current StatMat row when the command runs, not
        // when it is set.
        editor.ShowFor(dm.TStatMat->value(QStringLiteral("Lnr")).toLongLong());
    });
    followEditor(parts.dm, parts.graph, parts.editor, parts.list);
}

void GraphCommands::followEditor(TDM &dm, TFormMain &graph, TFormMesswerte &editor, TFAuflistMessungen &list)
{
    QObject::connect(&editor, &TFormMesswerte::pointsDeleted, &graph, [&dm, &graph] {
        graph.PutDate();
        if (!postOrTell(*dm.TStatMat))
            dm.TStatMat->cancel();   // a refused stamp is not written by a later move either
        if (runModeOf(globals::CurKraftModus) == RunMode::km11LimitDepth)
            // The plan row stands on the current sample's plan: the session keeps it there.
            storeLimitDepth(dm, planSnapshotOf(*dm.TabMessArt));
    });
    QObject::connect(&editor, &TFormMesswerte::pointsChanged, &graph, [&graph, &editor, &list] {
        // The editor's points are handed over directly, so the graph does not read them again.
        graph.showEditedPoints(editor.editedPoints());
        list.ColorMAx();
    });
}
