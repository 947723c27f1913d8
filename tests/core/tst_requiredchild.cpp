// A window's named controls: found where they are, and a clear failure naming the window
// and the control where one is missing or of another type.
#include "requiredchild.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <array>
#include <memory>
#include <stdexcept>

// Finds named controls by type below a window. A failure is a std::logic_error whose text names
// the window and the control.
class TestRequiredChild : public QObject
{
    Q_OBJECT

private slots:
    // A small window as a window builds itself: a caption on a panel, an edit beside it.
    void init()
    {
        // init() runs before every test function and data row, so each one gets a fresh window.
        // Assigning to the unique_ptr deletes the old window, and Qt deletes its child widgets
        // with it.
        m_window = std::make_unique<QWidget>();
        m_window->setObjectName(QStringLiteral("FormSample"));
        // The label sits on a panel, not directly on the window, so the lookup has to search below
        // the first level.
        auto *panel = new QWidget(m_window.get());
        panel->setObjectName(QStringLiteral("Panel1"));
        auto *caption = new QLabel(panel);
        caption->setObjectName(QStringLiteral("Label1"));
        auto *edit = new QLineEdit(m_window.get());
        edit->setObjectName(QStringLiteral("Edit1"));
    }

    void presentControlIsFound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("child of the window") << QStringLiteral("Edit1");
        QTest::newRow("on a panel of the window") << QStringLiteral("Label1");
    }
    void presentControlIsFound()
    {
        QFETCH(QString, name);
        // The result is compared with findChild, so the test holds wherever the control sits in
        // the tree.
        QWidget &found = requiredChild<QWidget>(*m_window, name);
        QCOMPARE(&found, m_window->findChild<QWidget *>(name));
    }

    void missingControlFailsNamingIt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // The message has this form: the window's object name, its class in brackets, the
        // requested type, and the name in quotes.
        QTest::newRow("renamed control")
            << QStringLiteral("Label2") << QStringLiteral("FormSample (QWidget) has no QLabel named \"Label2\"");
        // Edit1 exists, but it is a QLineEdit. Asking for a QLabel fails with the same message as
        // a name that does not exist.
        QTest::newRow("control of another type")
            << QStringLiteral("Edit1") << QStringLiteral("FormSample (QWidget) has no QLabel named \"Edit1\"");
    }
    void missingControlFailsNamingIt()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        try {
            // The returned reference is thrown away; only the throw matters. QFAIL is reached only
            // when nothing was thrown.
            requiredChild<QLabel>(*m_window, name);
            QFAIL("a missing control was not reported");
        } catch (const std::logic_error &fault) {
            QCOMPARE(QString::fromStdString(fault.what()), message);
        }
    }

    void listIsFoundInItsOrder()
    {
        // Two names give two pointers in the order they were named. Label1 comes first even though
        // it is nested deeper than Edit1.
        const std::array<QWidget *, 2> found = requiredChildren<QWidget>(*m_window, {"Label1", "Edit1"});
        QCOMPARE(found[0], m_window->findChild<QWidget *>(QStringLiteral("Label1")));
        QCOMPARE(found[1], m_window->findChild<QWidget *>(QStringLiteral("Edit1")));
    }

    void listFailsNamingItsMissingControl()
    {
        try {
            // Panel2 is the second of three names, and the message names Panel2 alone.
            requiredChildren<QWidget>(*m_window, {"Label1", "Panel2", "Edit1"});
            QFAIL("a missing control was not reported");
        } catch (const std::logic_error &fault) {
            QCOMPARE(QString::fromStdString(fault.what()), QStringLiteral("FormSample (QWidget) has no QWidget named \"Panel2\""));
        }
    }

private:
    // Rebuilt by init() before each test, so no test sees another test's changes.
    std::unique_ptr<QWidget> m_window;
};

QTEST_MAIN(TestRequiredChild)
#include "tst_requiredchild.moc"
