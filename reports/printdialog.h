// The print menu: four print jobs for the current sample, each printing straight to the
// printer without preview. The batch list and the histogram report come from the batch
// window, whose show handler runs without showing it (the histogram job always computes the
// statistics of the plan's main result first, whatever the plan's histogram option says);
// the multi-curve statistics need a current measurement; the protocols job prints one
// single-measurement protocol per measurement that has curve points and tells how many it
// printed. Every job asks right 2. The jobs close the measurement list and the graph window;
// closing the menu shows them again.
//
// The three report jobs are hooks the start-up sets; a job whose hook is empty keeps its
// button disabled.
#pragma once

#include "programwide.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class TDM;
class TFChargen;
class TFormMain;

class TPrintDialog : public QDialog
{
    Q_OBJECT
public:
    struct Jobs {
        // Prints the batch list of the batch window as it stands, without preview.
        std::function<void()> batchList;
        // Prints the histogram report of the batch window as it stands, without preview.
        std::function<void()> histogram;
        // From the current measurement: runs the multi-curve window's show handler without
        // showing it, computes statistic 1, prints the multi-curve statistics without
        // preview and closes the multi-curve window.
        std::function<void()> multiCurveStatistics;
    };

    struct Parts {
        TDM &dm;
        TFormMain &graph;           // the protocols copy its chart; closed by the report jobs
        TFChargen &batch;           // shown hidden, so the batch list and histogram print its charts
        QWidget &measurementList;   // closed by the report jobs
        Jobs jobs;
    };

    // The parts must outlive the menu.
    explicit TPrintDialog(Parts parts, QWidget *parent = nullptr);

    // Captions and colour in the current language.
    void FormShow();
    // The batch list job.
    void BitBtn1Click();
    // The histogram report job.
    void BitBtn2Click();
    // The multi-curve statistics job; nothing when the measurement table stands at its end.
    void BitBtn3Click();
    // The single-measurement protocols job.
    void BitBtn4Click();
    void BtBackClick();

    QLabel *Label1;
    QToolButton *BitBtn1;
    QToolButton *BitBtn2;
    QToolButton *BitBtn3;
    QToolButton *BitBtn4;
    QPushButton *BtBack;

public slots:
    // Closing shows the windows the jobs closed.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The frame of the batch window's jobs: right 2, the windows out of the way, the batch
    // window's show handler, `prepare`, the report, the batch window closed.
    void runBatchJob(const std::function<void()> &print, const std::function<void()> &prepare);
    void closeDataWindows();

    Parts m_parts;
    std::vector<QPointer<QWidget>> m_closed;
};

inline ProgramWide<TPrintDialog> PrintDialog;
