// The single-measurement protocol: one A4 page on the current measurement of the current
// sample with the common header (title MessprotokollTitel, measurement number, date, time,
// instrument, tester, verdict), the sample fields, the point count, Max/Mittelwert/Min
// against the limits stored with the measurement (its plan copy, not the plan's current
// limits), the plan's run settings, the motor block when a motor is connected, the
// remarks, and a copy of the graph window's first 32 series. Without curve points it makes
// no page. Created by the command that prints it and freed afterwards, so every use starts
// from the layout's design state.
#pragma once

#include "reportcommon.h"
#include "reportmodel.h"

class QWidget;
class TDM;
class TFormMain;

class THVProt
{
public:
    // `dm` and `graph` must outlive the protocol; the graph window's chart is the one the
    // protocol copies.
    THVProt(TDM &dm, TFormMain &graph);

    // The before-print event: fills the protocol from what the data module's tables and
    // the graph window show now (no cursor moves). The report stays valid until the next
    // call or the protocol's end.
    const Report &QuickRep1BeforePrint();
    // Fills the protocol and shows its preview over `parent` (right 2 first).
    void preview(QWidget *parent);

    // Series of the graph window the protocol's chart copies (the first 32).
    static constexpr int ChartSeries = 32;

private:
    TDM &m_dm;
    TFormMain &m_graph;
    ReportLogo m_logo;
    Report m_report;
};
