// Window-level objects whose behaviour later work builds: empty windows with their names
// and global instances, so that the start-up sequence creates all of them in order. The
// main window never shows a pending window. Each class leaves this file when its window
// is built.
#pragma once

#include "programwide.h"

#include <QWidget>

class PendingWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PendingWindow(QWidget *parent = nullptr) : QWidget(parent) {}
};



class TQRListForm1 final : public PendingWindow { using PendingWindow::PendingWindow; };
inline ProgramWide<TQRListForm1> QRListForm1;

class TFAudit final : public PendingWindow { using PendingWindow::PendingWindow; };
inline ProgramWide<TFAudit> FAudit;

class TFormSteps final : public PendingWindow { using PendingWindow::PendingWindow; };
inline ProgramWide<TFormSteps> FormSteps;

class TQRMultiStatFrict final : public PendingWindow { using PendingWindow::PendingWindow; };
inline ProgramWide<TQRMultiStatFrict> QRMultiStatFrict;

class TQRArbeitProt final : public PendingWindow { using PendingWindow::PendingWindow; };
inline ProgramWide<TQRArbeitProt> QRArbeitProt;

class TArbeitStat final : public PendingWindow { using PendingWindow::PendingWindow; };
inline ProgramWide<TArbeitStat> ArbeitStat;

class TFQRFrictionProt final : public PendingWindow { using PendingWindow::PendingWindow; };
inline ProgramWide<TFQRFrictionProt> FQRFrictionProt;

class TQRTestBild final : public PendingWindow { using PendingWindow::PendingWindow; };
inline ProgramWide<TQRTestBild> QRTestBild;

class TQRFrictionOneChan final : public PendingWindow { using PendingWindow::PendingWindow; };
inline ProgramWide<TQRFrictionOneChan> QRFrictionOneChan;

class TPendrixRep final : public PendingWindow { using PendingWindow::PendingWindow; };
inline ProgramWide<TPendrixRep> PendrixRep;

class TFAllMessages final : public PendingWindow { using PendingWindow::PendingWindow; };
inline ProgramWide<TFAllMessages> FAllMessages;
