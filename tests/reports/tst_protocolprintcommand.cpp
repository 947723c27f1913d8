// The graph window's print command and the measured-values editor's: right 2 first, the
// list windows and the sample header out of the way while the preview shows, the graph
// window minimised, everything back afterwards, the current sample and measurement kept,
// and the modal editor left open under it; a measurement without points is told and moves
// no window.
#include "formmesswerte.h"
#include "messages.h"
#include "protocolfixture.h"
#include "protocolprintcommand.h"
#include "session.h"
#include "storedevaluation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// What the screen showed while the command ran, taken inside the preview's event loop.
struct DuringPreview {
    bool opened = false;
    int pages = -1;
    QList<bool> listWindowsVisible;
    bool headerVisible = true;
    bool graphMinimised = false;
    bool editorVisible = false;
};

class CommandFixture : public ProtocolFixture
{
public:
    explicit CommandFixture(const ProtocolOptions &options = {})
        : ProtocolFixture(options)
        , editor(*dm, session, evaluation)
        , command({.dm = *dm,
                   .session = session,
                   .graph = *graph,
                   .editor = editor,
                   .listWindows = {&sampleList, &planLimits, &editor, &measurementList},
                   .sampleHeader = header})
    {
        for (QWidget *w : {static_cast<QWidget *>(&sampleList), static_cast<QWidget *>(&measurementList),
                           static_cast<QWidget *>(&header), static_cast<QWidget *>(graph.get())})
            w->show();
    }

    // Presses `button` and records the screen once the preview is up (or, when none opens,
    // once the command has ended), then closes the preview.
    DuringPreview press(QAbstractButton &button)
    {
        DuringPreview seen;
        bool looked = false;
        QTimer::singleShot(0, &header, [this, &seen, &looked] {
            look(seen);
            looked = true;
        });
        button.click();
        if (!QTest::qWaitFor([&looked] { return looked; }))
            qFatal("the command never returned to the event loop");
        return seen;
    }

    void look(DuringPreview &seen)
    {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        seen.opened = preview != nullptr;
        if (preview)
            seen.pages = preview->findChild<QPrintPreviewWidget *>()->pageCount();
        seen.listWindowsVisible = {sampleList.isVisible(), planLimits.isVisible(), measurementList.isVisible()};
        seen.headerVisible = header.isVisible();
        seen.graphMinimised = graph->isMinimized();
        seen.editorVisible = editor.isVisible();
        if (preview)
            preview->reject();
    }

    Session session{*dm};
    StoredEvaluation evaluation{[] { return PlanSnapshot{}; }};
    TFormMesswerte editor;
    QWidget sampleList;
    QWidget planLimits;  // not showing: stays hidden
    QWidget measurementList;
    QWidget header;
    ProtocolPrintCommand command;
};

// Counts the hide events and minimisations of the windows it filters.
class WindowMoves : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool minimised = event->type() == QEvent::WindowStateChange
                               && static_cast<QWidget *>(watched)->isMinimized();
        if (event->type() == QEvent::Hide || minimised)
            ++count;
        return false;
    }
};

QAbstractButton &graphPrintButton(TFormMain &graph)
{
    return *graph.findChild<QAbstractButton *>(QStringLiteral("ButtonPrintGr"));
}

} // namespace

class TestProtocolPrintCommand : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { globals::resetAll(); }

    void graphWindowPreviewsAndRestores();
    void noPointsToldNoWindowMoves();
    void rightRefusedTouchesNothing();
    void editorRunsTheSamePreviewAndStaysOpen();
};

void TestProtocolPrintCommand::graphWindowPreviewsAndRestores()
{
    CommandFixture f;
    QVERIFY(graphPrintButton(*f.graph).isEnabled());
    const DuringPreview seen = f.press(graphPrintButton(*f.graph));
    QVERIFY(seen.opened);
    QCOMPARE(seen.pages, 1);
    QCOMPARE(seen.listWindowsVisible, (QList<bool>{false, false, false}));
    QVERIFY(!seen.headerVisible);
    QVERIFY(seen.graphMinimised);
    // Afterwards: what was showing shows again, the graph window is restored.
    QVERIFY(f.sampleList.isVisible() && f.measurementList.isVisible() && f.header.isVisible());
    QVERIFY(!f.planLimits.isVisible());
    QVERIFY(!f.graph->isMinimized());
    QCOMPARE(f.dm->Table1->asInt(QStringLiteral("MainID")), 1);
    QCOMPARE(f.dm->TStatMat->asInt(QStringLiteral("Lnr")), 1);
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestProtocolPrintCommand::noPointsToldNoWindowMoves()
{
    CommandFixture f({.points = 0});
    WindowMoves moves;
    for (QWidget *w : {static_cast<QWidget *>(&f.sampleList), static_cast<QWidget *>(&f.measurementList),
                       static_cast<QWidget *>(&f.header), static_cast<QWidget *>(f.graph.get())})
        w->installEventFilter(&moves);
    const DuringPreview seen = f.press(graphPrintButton(*f.graph));
    QVERIFY(!seen.opened);
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown[0].text, msgText(Msg::NothingToPrint));
    // Not hidden or minimised even for a moment: a minimise and a restore sent together may
    // leave the graph window minimised for good.
    QCOMPARE(moves.count, 0);
    QVERIFY(f.sampleList.isVisible() && f.measurementList.isVisible() && f.header.isVisible());
    QVERIFY(!f.graph->isMinimized());
}

void TestProtocolPrintCommand::rightRefusedTouchesNothing()
{
    CommandFixture f;
    f.tester.emplace(LoggedOnTester::allRightsBut(rights::Print));
    const DuringPreview seen = f.press(graphPrintButton(*f.graph));
    QVERIFY(!seen.opened);
    QCOMPARE(seen.listWindowsVisible, (QList<bool>{true, false, true}));
    QVERIFY(seen.headerVisible);
    QVERIFY(!seen.graphMinimised);
    QCOMPARE(f.dialogs.shown.size(), 1);
}

void TestProtocolPrintCommand::editorRunsTheSamePreviewAndStaysOpen()
{
    CommandFixture f;
    DuringPreview seen;
    QTimer::singleShot(0, &f.header, [&f, &seen] {
        // In the modal editor: its print button runs the preview over it.
        auto *print = f.editor.findChild<QToolButton *>(QStringLiteral("ToolButtonPrint"));
        QVERIFY(print);
        QVERIFY(!print->toolTip().isEmpty() && !print->accessibleName().isEmpty());
        seen = f.press(*print);
        f.editor.reject();
    });
    QVERIFY(f.editor.ShowFor(1));
    QVERIFY(seen.opened);
    QCOMPARE(seen.pages, 1);
    QVERIFY(seen.editorVisible);
    QCOMPARE(seen.listWindowsVisible, (QList<bool>{false, false, false}));
    QVERIFY(!f.graph->isMinimized());
}

QTEST_MAIN(TestProtocolPrintCommand)
#include "tst_protocolprintcommand.moc"
