/*
 * Wraps Qt's print preview around a high-resolution A4 portrait printer set to full page with no
 * margins, so the painter's millimetres start at the paper's corner. The dialog asks for pages
 * through paintRequested, which is answered by painting every page with the ReportPainter.
 * addSaveCommands finds the dialog's tool bar, may reroute its print command, and adds save
 * buttons that ask for a file and pass it to reportoutput. Members are built in declaration order,
 * so the printer exists before the dialog is given its address.
 */
#include "reportpreview.h"

#include "controlhint.h"
#include "globals.h"
#include "messages.h"
#include "reportoutput.h"
#include "userdialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr double ScreenShare = 0.85;  // of the available screen the preview opens at

// Qt's own print command of the preview's tool bar.
QAction *printAction(QToolBar &bar)
{
    // The action is matched by its translated text, so nothing is found when that text differs,
    // and print then keeps Qt's own behaviour.
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction *action : bar.actions())
        if (action->text() == print)
            return action;
    return nullptr;
}

} // namespace

ReportPreview::ReportPreview(const Report &report, QWidget *parent)
    : m_report(report)
    , m_painter(report)
    , m_printer(QPrinter::HighResolution)
    , m_dialog(&m_printer, parent)
{
    m_printer.setFullPage(true);
    m_printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    m_printer.setDocName(report.name);
    m_dialog.setObjectName(QStringLiteral("ReportPreview"));
    QObject::connect(&m_dialog, &QPrintPreviewDialog::paintRequested, &m_dialog,
                     [this](QPrinter *printer) { m_painter.paintAll(*printer); });
    addSaveCommands();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_dialog.resize(screen->availableSize() * ScreenShare);
}

void ReportPreview::addSaveCommands()
{
    auto *bar = m_dialog.findChild<QToolBar *>();
    if (!bar)
        return;
    if (!reportoutput::pdfPrintFolder().isEmpty()) {
        if (QAction *print = printAction(*bar)) {
            // Cutting the action's links to the dialog stops Qt's own printing from running as
            // well as the folder print.
            print->disconnect(&m_dialog);
            QObject::connect(print, &QAction::triggered, &m_dialog, [this] { printToPdfFolder(); });
        }
    }
    bar->addSeparator();
    const QIcon saveIcon = m_dialog.style()->standardIcon(QStyle::SP_DialogSaveButton);
    const struct {
        const char *name;
        Msg text;
        void (ReportPreview::*command)();
    } commands[] = {{"ReportSavePdf", Msg::ReportSavePdf, &ReportPreview::savePdf},
                    {"ReportSaveJpeg", Msg::ReportSaveJpeg, &ReportPreview::saveJpeg}};
    for (const auto &command : commands) {
        QAction *action = bar->addAction(saveIcon, msgText(command.text));
        action->setObjectName(QLatin1String(command.name));
        // The lambda holds its own copy of the member pointer and calls it on this preview.
        QObject::connect(action, &QAction::triggered, &m_dialog,
                         [this, method = command.command] { (this->*method)(); });
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action))) {
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            setHintAndName(button, msgText(command.text));
        }
    }
}

void ReportPreview::printToPdfFolder()
{
    // The dialog closes only when the print succeeded.
    if (reportoutput::print(m_report))
        m_dialog.accept();
}

QString ReportPreview::chooseFile(const QString &title, const QString &filter, const QString &suffix) const
{
    QString path = UserDialogs::instance().chooseSaveFile(title, globals::ExportDir, filter);
    // A name that already has a suffix keeps it: "report" becomes "report.pdf", while "report.txt"
    // stays as it is.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u'.' + suffix;
    return path;
}

void ReportPreview::savePdf()
{
    const QString path = chooseFile(msgText(Msg::ReportSavePdf), msgText(Msg::ReportPdfFilter), QStringLiteral("pdf"));
    if (!path.isEmpty())
        reportoutput::writePdf(m_report, path);
}

void ReportPreview::saveJpeg()
{
    const QString path =
        chooseFile(msgText(Msg::ReportSaveJpeg), msgText(Msg::ReportJpegFilter), QStringLiteral("jpg"));
    if (!path.isEmpty())
        reportoutput::writeJpeg(m_report, path);
}
