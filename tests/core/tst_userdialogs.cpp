// The Qt message boxes behind the dialogs seam: a box shown without waiting returns at once
// and leaves the other windows usable.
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
};

QTEST_MAIN(TestUserDialogs)
#include "tst_userdialogs.moc"
