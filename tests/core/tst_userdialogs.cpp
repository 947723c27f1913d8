// The Qt message boxes behind the dialogs seam: a box shown without waiting returns at once
// and leaves the other windows usable. What is told once: a lasting fault the program finds
// by itself; the answer to what the user did is always shown.
#include "scripteddialogs.h"
#include "toldfaults.h"
#include "userdialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class TestUserDialogs : public QObject
{
    Q_OBJECT

private slots:
    void shownWithoutWaitingLeavesTheWindowsUsable()
    {
        QPushButton window(QStringLiteral("Stop"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        UserDialogs::instance().showWithoutWaiting(UserDialogs::Kind::Warning, QStringLiteral("speed fitted"));

        QMessageBox *box = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                box = b;
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("speed fitted"));
        QCOMPARE(box->windowModality(), Qt::NonModal);
        // Nothing blocks input to the window behind.
        QVERIFY(!QApplication::activeModalWidget());
        // Closing the box frees it.
        QPointer<QMessageBox> closed(box);
        box->close();
        QTRY_VERIFY(!closed);
    }

    // A damaged file found by the check is told once; found again by a read it is left out.
    // A refused START or save answers with its message though it repeats the damage, and a
    // finding after it that only repeats the damage is left out.
    void findingsAreToldOnceAnswersAlways()
    {
        toldfaults::reset();
        ScriptedDialogs dialogs;
        const QString damaged = QStringLiteral("Die Datenbank \"x.abs\" ist beschädigt.");
        const QString refusedStart = damaged + QStringLiteral("\nDie Messung wurde nicht gestartet.");
        toldfaults::noteLasting(damaged);
        showFinding(damaged);
        showFinding(damaged);
        showError(refusedStart);
        showError(damaged);
        QCOMPARE(dialogs.shown.size(), 3);
        QCOMPARE(dialogs.shown.at(1).text, refusedStart);

        toldfaults::reset();
        toldfaults::noteLasting(damaged);
        showError(refusedStart);
        showFinding(damaged);
        QCOMPARE(dialogs.shown.size(), 4);
        toldfaults::reset();
    }
};

QTEST_MAIN(TestUserDialogs)
#include "tst_userdialogs.moc"
