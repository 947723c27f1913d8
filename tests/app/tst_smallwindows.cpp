// The yes/no dialog, the info window and the help window.
#include "finfo.h"
#include "formhtmlhelp.h"
#include "okrightdlg.h"
#include "plaintext.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextBrowser>
#include <QTimer>

namespace {

// A failed open is recorded as a failure of the running test, but QVERIFY only returns from this
// helper, so the calling test goes on and checks the resulting window.
void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Clicks `button` of the dialog once it runs modally.
void clickWhenShown(TOKRightDlg &dialog, QPushButton *button)
{
    // The click is posted with no delay, so it runs only once the event loop turns again, which is
    // inside the dialog's own modal loop started by ask or exec. With the dialog as context, the
    // call is dropped if the dialog is freed first.
    QTimer::singleShot(0, &dialog, [button] { QTest::mouseClick(button, Qt::LeftButton); });
}

} // namespace

class TestSmallWindows : public QObject
{
    Q_OBJECT

private slots:
    void databaseTextsStayPlain_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("markup") << "<b>Kraft</b> & Weg";
        QTest::newRow("line break") << "erste Zeile\nzweite Zeile";
        QTest::newRow("entity") << "&lt;1&gt;";
    }
    // Rendering the output of plaintext::hint as HTML must give back exactly the input, so markup,
    // line breaks and entities from the database show as written. caption doubles each '&' so that
    // Qt shows an ampersand rather than a mnemonic, and a hint made only of blanks is empty.
    void databaseTextsStayPlain()
    {
        QFETCH(QString, text);
        QTextDocument hint;
        hint.setHtml(plaintext::hint(text));
        QCOMPARE(hint.toPlainText(), text);
        QCOMPARE(plaintext::caption(QStringLiteral("A & B")), QStringLiteral("A && B"));
        QVERIFY(plaintext::hint(QStringLiteral(" ")).isEmpty());
    }

    void yesNoDialogResults_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        // ask must return the number given in each row: 6 after a click on dxButton2 and 7 after a
        // click on dxButton3.
        QTest::newRow("OK is yes (6)") << "dxButton2" << 6;
        QTest::newRow("x is no (7)") << "dxButton3" << 7;
    }
    void yesNoDialogResults()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        TOKRightDlg dialog;
        clickWhenShown(dialog, dialog.findChild<QPushButton *>(button));
        // ask blocks until the posted click ends the dialog. The question then stands in dxButton1
        // and dxButton3 is hidden again.
        QCOMPARE(dialog.ask(QStringLiteral("Wirklich?")), result);
        QCOMPARE(dialog.dxButton1->text(), QStringLiteral("Wirklich?"));
        QVERIFY(dialog.dxButton3->isHidden());
    }

    void yesNoDialogClosedCountsAsNo()
    {
        TOKRightDlg dialog;
        // Closing by reject(), with no button pressed, must give ResultNo.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
        QCOMPARE(dialog.ask(QStringLiteral("?")), TOKRightDlg::ResultNo);
    }

    void informingHidesTheNoButton()
    {
        TOKRightDlg dialog;
        dialog.dxButton1->setText(QStringLiteral("Hinweis"));
        clickWhenShown(dialog, dialog.dxButton2);
        // Running exec directly, without ask, and clicking dxButton2 still gives ResultYes, and
        // dxButton3 stays hidden.
        QCOMPARE(dialog.exec(), TOKRightDlg::ResultYes);
        QVERIFY(dialog.dxButton3->isHidden());
    }

    void infoWindowClosesOnEsc()
    {
        TFInfo info;
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        // A single Esc key press must hide the info window; the window must be exposed first so
        // that the key reaches it.
        QTest::keyClick(&info, Qt::Key_Escape);
        QVERIFY(!info.isVisible());
    }

    void showHtml_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("1") << 1 << "H0001.htm" << false;
        QTest::newRow("2") << 2 << "H0002.htm" << false;
        QTest::newRow("3") << 3 << "H0003.htm" << false;
        QTest::newRow("4 maximised") << 4 << "WINS.htm" << true;
        QTest::newRow("5 maximised") << 5 << "graph.htm" << true;
    }
    // Each page number from 1 to 5 opens its own file, and only 4 and 5 maximise the window. More
    // than 200 characters of plain text shows that the page content from VG_HELP_DIR was loaded.
    void showHtml()
    {
        QFETCH(int, page);
        QFETCH(QString, file);
        QFETCH(bool, maximised);
        TFormHTMLHelp help;
        help.setHelpFolder(QStringLiteral(VG_HELP_DIR));
        help.show();
        help.ShowHTML(page);
        QCOMPARE(QFileInfo(help.currentFile()).fileName(), file);
        QCOMPARE(help.isMaximized(), maximised);
        QVERIFY(help.WebBrowser1->toPlainText().size() > 200);
    }

    // After page 2 is shown, the numbers 6 and 0 leave the file, the HTML and the window size
    // exactly as page 2 left them.
    void pageSixDoesNothing()
    {
        TFormHTMLHelp help;
        help.setHelpFolder(QStringLiteral(VG_HELP_DIR));
        help.show();
        help.ShowHTML(2);
        const QString before = help.WebBrowser1->toHtml();
        help.ShowHTML(6);
        help.ShowHTML(0);
        QCOMPARE(QFileInfo(help.currentFile()).fileName(), QStringLiteral("H0002.htm"));
        QCOMPARE(help.WebBrowser1->toHtml(), before);
        QVERIFY(!help.isMaximized());
    }

    void linksStayInsideTheHelpFolder_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("shown");
        QTest::newRow("local page is followed") << "b.htm" << "b.htm";
        QTest::newRow("external link is not followed") << "https://example.com/" << "a.htm";
        QTest::newRow("file outside the folder is not followed") << "../outside.htm" << "a.htm";
    }
    // a.htm holds one link to `link`. b.htm sits beside it in the help folder, and outside.htm
    // sits one level above that folder. The first emit opens a.htm, so each row starts from the
    // same page.
    void linksStayInsideTheHelpFolder()
    {
        QFETCH(QString, link);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("help"));
        const QString folder = dir.filePath(QStringLiteral("help"));
        writeFile(dir.filePath(QStringLiteral("outside.htm")), QStringLiteral("<p>outside</p>"));
        writeFile(QDir(folder).filePath(QStringLiteral("b.htm")), QStringLiteral("<p>page b</p>"));
        writeFile(QDir(folder).filePath(QStringLiteral("a.htm")), QStringLiteral("<a href=\"%1\">go</a>").arg(link));
        TFormHTMLHelp help;
        help.setHelpFolder(folder);
        help.show();
        // Emitting anchorClicked runs the window's link handling with this URL, as a click on a
        // link would.
        emit help.WebBrowser1->anchorClicked(QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("a.htm"))));
        QCOMPARE(QFileInfo(help.currentFile()).fileName(), QStringLiteral("a.htm"));

        // The link is handed over exactly as written in a.htm. Only the local "b.htm" may change
        // currentFile, while the web address and the path out of the folder leave a.htm shown.
        emit help.WebBrowser1->anchorClicked(QUrl(link));

        QCOMPARE(QFileInfo(help.currentFile()).fileName(), shown);
    }

    // The empty temporary folder has no H0001.htm. ShowHTML(1) must then name that file in the
    // browser text and leave currentFile empty.
    void missingPageSaysSo()
    {
        QTemporaryDir dir;
        TFormHTMLHelp help;
        help.setHelpFolder(dir.path());
        help.ShowHTML(1);
        QVERIFY(help.WebBrowser1->toPlainText().contains(QStringLiteral("H0001.htm")));
        QVERIFY(help.currentFile().isEmpty());
    }
};

QTEST_MAIN(TestSmallWindows)
#include "tst_smallwindows.moc"
