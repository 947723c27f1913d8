// Help window: the browser never opens links itself; navigate() checks that every
// target is a file inside the help folder.
#include "formhtmlhelp.h"

#include "messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <array>

namespace {

// Page numbers start at 1: page p is PageFiles[p - 1].
constexpr std::array<const char *, 5> PageFiles = {"H0001.htm", "H0002.htm", "H0003.htm", "WINS.htm", "graph.htm"};
// Pages from this number on, WINS.htm and graph.htm, open maximised.
constexpr int FirstMaximisedPage = 4;

// True when `path` lies inside `folder` (both resolved, so ".." and links cannot leave it).
bool insideFolder(const QString &path, const QString &folder)
{
    // canonicalFilePath is empty for a missing path, so a missing folder or file never counts as
    // inside; the appended slash keeps a sibling such as "help2" from matching "help".
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    return !root.isEmpty() && !file.isEmpty() && file.startsWith(root + QLatin1Char('/'));
}

} // namespace

TFormHTMLHelp::TFormHTMLHelp(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , WebBrowser1(new QTextBrowser(this))
    , m_folder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help")))
{
    setObjectName(QStringLiteral("FormHTMLHelp"));
    setWindowTitle(QStringLiteral("Info"));
    resize(720, 560);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // With link opening off, each click arrives at anchorClicked and so goes through navigate.
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setOpenExternalLinks(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, &TFormHTMLHelp::navigate);
}

QString TFormHTMLHelp::pageFile(int p)
{
    return p >= 1 && p <= int(PageFiles.size()) ? QLatin1String(PageFiles[std::size_t(p - 1)]) : QString();
}

void TFormHTMLHelp::ShowHTML(int p)
{
    const QString file = pageFile(p);
    if (file.isEmpty())
        return;
    // Each call sets the window state again, so page 1 after a maximised page returns the window
    // to normal size.
    setWindowState(p >= FirstMaximisedPage ? Qt::WindowMaximized : Qt::WindowNoState);
    navigate(QUrl::fromLocalFile(QDir(m_folder).filePath(file)));
}

void TFormHTMLHelp::navigate(const QUrl &url)
{
    QUrl target = url;
    // Relative links resolve against the page shown now; before any page is shown a relative link
    // stays without scheme and is dropped by the local-file test.
    if (target.isRelative() && !m_current.isEmpty())
        target = QUrl::fromLocalFile(m_current).resolved(url);
    if (!target.isLocalFile())
        return;
    const QString path = target.toLocalFile();
    // A missing file shows a message naming it and clears m_current, so the next relative link has
    // nothing to resolve against.
    if (!QFileInfo::exists(path)) {
        m_current.clear();
        WebBrowser1->setPlainText(msgText(Msg::HelpPageMissing).arg(QFileInfo(path).fileName()));
        return;
    }
    if (!insideFolder(path, m_folder))
        return;
    // The canonical path is stored so that later relative links resolve from the file's real
    // location.
    m_current = QFileInfo(path).canonicalFilePath();
    WebBrowser1->setSource(QUrl::fromLocalFile(m_current));
    if (!target.fragment().isEmpty())
        WebBrowser1->scrollToAnchor(target.fragment());
}

void openHelpPage(int p)
{
    if (!FormHTMLHelp || TFormHTMLHelp::pageFile(p).isEmpty())
        return;
    // Over another modal dialog the help window must be application-modal to take input; elsewhere
    // it stays non-modal.
    const Qt::WindowModality modality = QApplication::activeModalWidget() && QApplication::activeModalWidget() != FormHTMLHelp
        ? Qt::ApplicationModal
        : Qt::NonModal;
    // Qt applies a modality change only to a hidden window, so it is hidden before the change and
    // shown again below.
    if (FormHTMLHelp->windowModality() != modality) {
        FormHTMLHelp->hide();
        FormHTMLHelp->setWindowModality(modality);
    }
    FormHTMLHelp->show();
    FormHTMLHelp->ShowHTML(p);
    FormHTMLHelp->raise();
    FormHTMLHelp->activateWindow();
}
