// The print command of the graph window, which the measured-values editor runs as well:
// asks right 2; a current measurement without curve points (or none) is told and leaves
// every window as it is; otherwise makes room for the preview (closes the list windows
// that are showing and the sample header, minimises the graph window), previews the
// protocol of the current measurement (THVProt, made for this one preview), then shows the
// closed windows again, restores the graph window, returns to the sample and measurement
// that were current and shows the sample header.
#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class Session;
class TDM;
class TFormMain;
class TFormMesswerte;

class ProtocolPrintCommand
{
public:
    struct Parts {
        TDM &dm;
        // Returns to the sample that was current.
        Session &session;
        TFormMain &graph;
        TFormMesswerte &editor;
        // Closed while the preview shows and shown again when they were showing: the
        // sample list, the per-sample plan limits, the measured-values editor and the
        // measurement list.
        std::vector<QWidget *> listWindows;
        QWidget &sampleHeader;
    };

    // Sets the print commands of the graph window and the editor; the parts must outlive
    // this object.
    explicit ProtocolPrintCommand(Parts parts);

    // ButtonPrintGrClick, run from `caller` (the graph window or the modal editor, which
    // stays open under the preview).
    void run(QWidget &caller);

private:
    Parts m_parts;
};
