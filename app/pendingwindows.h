// Window-level objects whose behaviour later work builds: empty windows with their names
// and global instances, so that the start-up sequence creates all of them in order. The
// main window never shows a pending window. Each class leaves this file when its window
// is built.
#pragma once

#include <QWidget>

class PendingWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PendingWindow(QWidget *parent = nullptr) : QWidget(parent) {}
};



class TQRListForm1 final : public PendingWindow { using PendingWindow::PendingWindow; };
inline TQRListForm1 *QRListForm1 = nullptr;

class TFAudit final : public PendingWindow { using PendingWindow::PendingWindow; };
inline TFAudit *FAudit = nullptr;

class TFormSteps final : public PendingWindow { using PendingWindow::PendingWindow; };
inline TFormSteps *FormSteps = nullptr;

class TQRMultiStatFrict final : public PendingWindow { using PendingWindow::PendingWindow; };
inline TQRMultiStatFrict *QRMultiStatFrict = nullptr;

class TQRArbeitProt final : public PendingWindow { using PendingWindow::PendingWindow; };
inline TQRArbeitProt *QRArbeitProt = nullptr;

class TArbeitStat final : public PendingWindow { using PendingWindow::PendingWindow; };
inline TArbeitStat *ArbeitStat = nullptr;

class TFQRFrictionProt final : public PendingWindow { using PendingWindow::PendingWindow; };
inline TFQRFrictionProt *FQRFrictionProt = nullptr;

class TQRTestBild final : public PendingWindow { using PendingWindow::PendingWindow; };
inline TQRTestBild *QRTestBild = nullptr;

class TQRFrictionOneChan final : public PendingWindow { using PendingWindow::PendingWindow; };
inline TQRFrictionOneChan *QRFrictionOneChan = nullptr;

class TPendrixRep final : public PendingWindow { using PendingWindow::PendingWindow; };
inline TPendrixRep *PendrixRep = nullptr;

class TFAllMessages final : public PendingWindow { using PendingWindow::PendingWindow; };
inline TFAllMessages *FAllMessages = nullptr;
