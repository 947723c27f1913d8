// The help window: a browser over the program's local help pages. Only files inside the
// help folder are shown; links that lead anywhere else are not followed.
#pragma once

#include "programwide.h"

#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

class TFormHTMLHelp : public QWidget
{
    Q_OBJECT
public:
    explicit TFormHTMLHelp(QWidget *parent = nullptr);

    // The folder of the help pages; by default "help" beside the program file.
    void setHelpFolder(const QString &folder) { m_folder = folder; }
    QString helpFolder() const { return m_folder; }

    // Shows page `p`: 1..3 H0001.htm..H0003.htm in normal size, 4 WINS.htm and
    // 5 graph.htm maximised. Any other number does nothing.
    void ShowHTML(int p);

    // The file name of page `p`; empty for a number without a page.
    static QString pageFile(int p);
    // The local file shown now; empty before the first page.
    QString currentFile() const { return m_current; }

    QTextBrowser *WebBrowser1;

private:
    void navigate(const QUrl &url);

    QString m_folder;
    QString m_current;
};

inline ProgramWide<TFormHTMLHelp> FormHTMLHelp;

// The help pages of the main window and the graph window (the plan editor asks for its own).
enum HelpPage : int { WindowsHelpPage = 4, GraphHelpPage = 5 };

// Shows the help window in front on page `p`. Opened over a modal dialog it is modal
// itself, so that its links and scroll bars can be used before it is closed.
void openHelpPage(int p);
