/*
 * Builds the print menu's widgets and runs its four print jobs. The constructor makes a heading
 * label, four large job buttons and a red-lettered back button, enables the first three buttons
 * only when their hooks are set, and wires every button to its click handler. FormShow refills the
 * captions and the window colour each time the dialog is shown. The batch list and histogram jobs
 * share runBatchJob, while the multi-curve and protocol jobs run on their own. closeDataWindows
 * records each window it closes in m_closed, and done shows the ones still alive again before the
 * dialog closes.
 */
#include "printdialog.h"

#include "controlhint.h"
#include "cursorhelpers.h"
#include "fchargen.h"
#include "formmain.h"
#include "globals.h"
#include "hvprot.h"
#include "messages.h"
#include "planoptions.h"
#include "planrow.h"
#include "plaintext.h"
#include "reportoutput.h"
#include "rights.h"
#include "statisticfield.h"
#include "table.h"
#include "tdm.h"
#include "textslots.h"
#include "userdialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QSize JobButtonSize(420, 96);
constexpr QSize JobIconSize(40, 40);

// Makes one job button with the style's standard icon above its text, at least 420 by 96 pixels;
// it stretches with the dialog's width but not in height.
QToolButton *jobButton(const char *name, QStyle::StandardPixmap picture, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setIconSize(JobIconSize);
    button->setMinimumSize(JobButtonSize);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// The statistic number of the current sample's plan's main result.
int mainResultNumber(TDM &dm)
{
    // When the sample table is closed or no plan row is found for its MessArtCode, the options
    // keep their defaults, so the number comes from the default ActiveField.
    PlanOptions options;
    if (PlanRow plan(dm); dm.Table1->isOpen() && plan.show(dm.Table1->value(QStringLiteral("MessArtCode"))))
        options.load(plan.row().asText(QStringLiteral("KurveNach")));
    return StatisticField::forMainResult(options.value(PlanOptions::Option::ActiveField));
}

} // namespace

TPrintDialog::TPrintDialog(Parts parts, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_parts(std::move(parts))
{
    setObjectName(QStringLiteral("PrintDialog"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    BitBtn1 = jobButton("BitBtn1", QStyle::SP_FileDialogDetailedView, this);
    BitBtn2 = jobButton("BitBtn2", QStyle::SP_FileDialogInfoView, this);
    BitBtn3 = jobButton("BitBtn3", QStyle::SP_FileDialogContentsView, this);
    BitBtn4 = jobButton("BitBtn4", QStyle::SP_FileIcon, this);
    BtBack = new QPushButton(this);
    BtBack->setObjectName(QStringLiteral("BtBack"));
    BtBack->setAutoDefault(false);
    // Only the back button's text colour changes; the copied palette keeps every other role.
    QPalette red = BtBack->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    BtBack->setPalette(red);

    const Jobs &jobs = m_parts.jobs;
    // BitBtn4 is left out: the protocols job needs no hook and its button stays enabled.
    const std::pair<QToolButton *, bool> hooked[] = {
        {BitBtn1, bool(jobs.batchList)}, {BitBtn2, bool(jobs.histogram)}, {BitBtn3, bool(jobs.multiCurveStatistics)}};
    for (const auto &[button, set] : hooked)
        button->setEnabled(set);
    connect(BitBtn1, &QToolButton::clicked, this, &TPrintDialog::BitBtn1Click);
    connect(BitBtn2, &QToolButton::clicked, this, &TPrintDialog::BitBtn2Click);
    connect(BitBtn3, &QToolButton::clicked, this, &TPrintDialog::BitBtn3Click);
    connect(BitBtn4, &QToolButton::clicked, this, &TPrintDialog::BitBtn4Click);
    connect(BtBack, &QPushButton::clicked, this, &TPrintDialog::BtBackClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    for (QToolButton *button : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        layout->addWidget(button);
    layout->addSpacing(8);
    layout->addWidget(BtBack, 0, Qt::AlignRight);
}

void TPrintDialog::showEvent(QShowEvent *event)
{
    // FormShow runs before the base show handling, so the captions in the current language are in
    // place when the dialog appears.
    FormShow();
    QDialog::showEvent(event);
}

void TPrintDialog::FormShow()
{
    setWindowTitle(uiText(TextSlot::PrintHint));
    BtBack->setText(plaintext::caption(uiText(TextSlot::BackButton)));
    const std::pair<QToolButton *, QString> captions[] = {
        {BitBtn1, uiText(TextSlot::BatchPrintHint)},
        {BitBtn2, uiText(TextSlot::HistogramPrintHint) + QStringLiteral(" - ") + uiText(TextSlot::StatisticsMaxCaption)},
        {BitBtn3, uiText(TextSlot::MultiCurveStatisticsJob)},
        {BitBtn4, uiText(TextSlot::ProtocolsJob)},
    };
    for (const auto &[button, caption] : captions) {
        button->setText(plaintext::caption(caption));
        setHintAndName(button, caption);
    }
    Label1->setText(uiText(TextSlot::PrintMenuHeading));
    // An invalid FormColor leaves the style's own window colour untouched.
    if (globals::FormColor.isValid()) {
        QPalette window = palette();
        window.setColor(QPalette::Window, globals::FormColor);
        setPalette(window);
        setAutoFillBackground(true);
    }
}

void TPrintDialog::closeDataWindows()
{
    // The graph is cast so that both entries of the braced list have the common type QWidget *.
    for (QWidget *window : {&m_parts.measurementList, static_cast<QWidget *>(&m_parts.graph)}) {
        if (window->isVisible()) {
            // Only windows that were visible are remembered, so done shows back just those.
            m_closed.emplace_back(window);
            window->close();
        }
    }
}

void TPrintDialog::runBatchJob(const std::function<void()> &print, const std::function<void()> &prepare)
{
    // Without a hook or the print right, nothing is closed or printed.
    if (!print || !CheckRight(rights::Print))
        return;
    closeDataWindows();
    TFChargen &batch = m_parts.batch;
    // The batch window's FormShow is called directly, so its setup is done before `prepare` and
    // the print, and the window is closed once printing returns.
    batch.FormShow();
    if (prepare)
        prepare();
    print();
    batch.close();
}

void TPrintDialog::BitBtn1Click()
{
    runBatchJob(m_parts.jobs.batchList, {});
}

void TPrintDialog::BitBtn2Click()
{
    // The batch window computes a histogram only when the plan shows one; the report must
    // never print an earlier sample's figures.
    runBatchJob(m_parts.jobs.histogram, [this] { m_parts.batch.GetStat(mainResultNumber(m_parts.dm)); });
}

void TPrintDialog::BitBtn3Click()
{
    // A measurement table at its end means there is no current measurement, so the job stops
    // before it closes any window.
    if (!m_parts.jobs.multiCurveStatistics || !CheckRight(rights::Print) || m_parts.dm.TStatMat->atEnd())
        return;
    closeDataWindows();
    m_parts.jobs.multiCurveStatistics();
}

void TPrintDialog::BitBtn4Click()
{
    if (!CheckRight(rights::Print))
        return;
    Table &measurements = *m_parts.dm.TStatMat;
    int printed = 0;
    {
        // The busy cursor and the protocol exist only inside this block, so both are gone before
        // the count message appears.
        const BusyCursor busy;
        THVProt protocol(m_parts.dm, m_parts.graph);
        // One page per measurement with curve points; a measurement without any has no page
        // and is not counted. A failed print ends the job.
        for (measurements.first(); !measurements.atEnd(); measurements.next()) {
            // The graph is redrawn for each measurement before the protocol builds its report from
            // the graph window.
            m_parts.graph.ShowGraph();
            const Report &report = protocol.QuickRep1BeforePrint();
            if (report.dataSetEmpty())
                continue;
            if (!reportoutput::print(report))
                break;
            // Only pages that printed are counted; for example, with five measurements where the
            // second has no points and the fourth fails to print, the count is 2.
            ++printed;
        }
    }
    showMessage(msgText(Msg::ProtocolsPrinted).arg(printed));
}

void TPrintDialog::BtBackClick()
{
    close();
}

void TPrintDialog::done(int result)
{
    // A QPointer to a window deleted in the meantime is null and is skipped.
    for (const QPointer<QWidget> &window : m_closed)
        if (window)
            window->show();
    // Cleared so that a later close does not show windows again that the user has since closed.
    m_closed.clear();
    QDialog::done(result);
}
