// Log-on and tester window: a tester with a password must type it, the stored value is a
// hash, only Enter and Esc close the dialog, the rights follow the log-on, and the
// password change stores a new hash.
#include "bididbnavigator.h"
#include "datamodulefixture.h"
#include "formpruef.h"
#include "passworddlg.h"
#include "plaintext.h"
#include "passwordhash.h"
#include "rights.h"
#include "standin.h"
#include "table.h"
#include "uitexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Anna's row gets the print right (YNDrucken) in init, and Bernd's gets tester management;
// choose() and the ActiveUserCode checks compare against these codes.
constexpr int Anna = 1;   // password "geheim", may print
constexpr int Bernd = 2;  // no password, may manage testers

// Anna's password as the database holds it once converted, but with few iterations: the
// stored text names its count, and the program's own count would make every case wait on it.
const QString &annasStoredPassword()
{
    // PasswordHash::make writes the count 1000 into the stored text, so matches() checks with that
    // count; the function-local static computes the hash once for every case in the run.
    static const QString stored = PasswordHash::make(QStringLiteral("geheim"), 1000);
    return stored;
}

} // namespace

// init() gives each test function a fresh fixture and dialog, and cleanup() drops them and resets
// the rights, so no log-on carries over into the next case.
class TestLogOn : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // LogonText is global and several checks read it as the sign of a log-on; clearing it
        // first keeps an earlier case's log-on from passing a later check.
        globals::LogonText.clear();
        m_fixture = std::make_unique<DataModuleFixture>(QStringLiteral("logon.abs"));
        // The case of the conversion starts from the plain password of an older database.
        const bool plain = QTest::currentTestFunction() == QLatin1String("storedPasswordIsAHash");
        // Only storedPasswordIsAHash gets the plain text, so openAll has something to convert;
        // every other case gets a ready hash.
        m_fixture->insert(QStringLiteral("PRUEFER"),
                          {{"Pruefer", "Anna"}, {"Level", 0},
                           {"Passwort", plain ? QStringLiteral("geheim") : annasStoredPassword()}, {"YNDrucken", 1}});
        // Bernd's row sets no Passwort field, and logOn treats that as a tester without a
        // password.
        m_fixture->insert(QStringLiteral("PRUEFER"), {{"Pruefer", "Bernd"}, {"Level", 1}, {"YNBenutzerverwaltung", 1}});
        // ActiveUserCode starts at 0, the value the cases expect while nobody is logged on.
        m_fixture->insert(QStringLiteral("SetUpSt"), {{"ActiveUserCode", 0}});
        // The rows must be inserted before openAll, because the conversion runs there.
        m_fixture->openAll();  // converts a plain password
        // The dialog is built after openAll, so its list is filled from the opened tables.
        m_dialog = std::make_unique<TPasswordDlg>();
    }
    void cleanup()
    {
        // The dialog goes before the fixture whose tables it shows.
        m_dialog.reset();
        m_fixture.reset();
        // The rights state is global; resetting it keeps Anna's print right out of the next case.
        rights::reset();
    }

    void gridRows_data()
    {
        QTest::addColumn<int>("testers");
        QTest::addColumn<int>("rows");
        // Worked values: 0, 1 and 2 testers need one row, 3 and 4 need two, and from 5 testers on
        // the result stays at 3, as 99 and 150 show.
        for (const auto &[testers, rows] : {std::pair{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {99, 3}, {150, 3}})
            QTest::addRow("%d testers", testers) << testers << rows;
    }
    void gridRows()
    {
        QFETCH(int, testers);
        QFETCH(int, rows);
        // gridRows is static, so it is checked without showing the dialog.
        QCOMPARE(TPasswordDlg::gridRows(testers), rows);
    }

    void logOn_data()
    {
        QTest::addColumn<int>("tester");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("loggedOn");
        QTest::newRow("right password") << Anna << "geheim" << true;
        QTest::newRow("wrong password") << Anna << "Geheim" << false;
        QTest::newRow("empty password") << Anna << "" << false;
        // The marker is replaced in logOn by the hash read from the database, so typing the stored
        // hash itself must be refused.
        QTest::newRow("the stored hash typed") << Anna << "<stored>" << false;
        QTest::newRow("no password set, nothing typed") << Bernd << "" << true;
        // A tester without a password is refused as soon as any text is typed.
        QTest::newRow("no password set, text typed") << Bernd << "x" << false;
    }
    void logOn()
    {
        QFETCH(int, tester);
        QFETCH(QString, typed);
        QFETCH(bool, loggedOn);
        if (typed == QLatin1String("<stored>"))
            typed = storedPassword(Anna);
        m_dialog->show();
        // choose() leaves the focus on Password, so the Return below goes to that edit.
        choose(tester);
        m_dialog->Password->setText(typed);
        QTest::keyClick(m_dialog->Password, Qt::Key_Return);

        // A log-on closes the dialog; a refusal leaves it open.
        QCOMPARE(m_dialog->isVisible(), !loggedOn);
        // The typed text is cleared in both outcomes.
        QVERIFY(m_dialog->Password->text().isEmpty());
        Table &setup = *m_fixture->dm->TabSetUp;
        // SetUpSt's ActiveUserCode takes the tester's code on success and stays 0 after a refusal.
        QCOMPARE(setup.asInt(QStringLiteral("ActiveUserCode")), loggedOn ? tester : 0);
        QCOMPARE(globals::LogonText.isEmpty(), !loggedOn);
        QCOMPARE(rights::activeTester(), loggedOn ? tester : 0);
        QCOMPARE(m_fixture->dialogs.shown.size(), loggedOn ? 0 : 1);
        // A refusal shows exactly one message, the wrong-password text. A success shows none, and
        // ActiveUserName must equal LogonText.
        if (!loggedOn)
            QCOMPARE(m_fixture->dialogs.shown.first().text, numberedUiText(TextSlot::WrongPassword));
        else
            QCOMPARE(setup.asText(QStringLiteral("ActiveUserName")), globals::LogonText);
    }

    void storedPasswordIsAHash()
    {
        // The value is read straight from the table, not through the program's log-on path.
        const QString stored = storedPassword(Anna);
        QVERIFY(PasswordHash::isHash(stored));
        // Guards against the plain text surviving next to the hash.
        QVERIFY(!stored.contains(QStringLiteral("geheim")));
        QVERIFY(PasswordHash::matches(stored, QStringLiteral("geheim")));
    }

    void rightsFollowTheLogOn()
    {
        m_dialog->show();
        choose(Anna);
        m_dialog->Password->setText(QStringLiteral("geheim"));
        // A click on dxButton1 logs on as Return does. The rights then come from Anna's row: print
        // is set and measure is not.
        m_dialog->dxButton1->click();
        QVERIFY(CheckRight(rights::Print));
        QVERIFY(!CheckRight(rights::Measure));
        // The right to manage testers belongs to Bernd's row, so Anna's log-on must not grant it.
        QVERIFY(!CheckManageTesters());  // Bernd manages the testers
    }

    void clickOnANameWithoutPasswordLogsOn()
    {
        m_dialog->show();
        // Row 1 is Bernd's. A single left click on a tester without a password logs on without
        // Enter.
        QListWidgetItem *bernd = m_dialog->DBCtrlGrid1->item(1);
        QTest::mouseClick(m_dialog->DBCtrlGrid1->viewport(), Qt::LeftButton, {},
                          m_dialog->DBCtrlGrid1->visualItemRect(bernd).center());
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(globals::LogonText, QStringLiteral("Bernd"));
    }

    void onlyEnterAndEscClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("letter") << int(Qt::Key_A) << false;
        QTest::newRow("space") << int(Qt::Key_Space) << false;
        QTest::newRow("F4") << int(Qt::Key_F4) << false;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << true;
    }
    void onlyEnterAndEscClose()
    {
        QFETCH(int, key);
        QFETCH(bool, closes);
        m_dialog->show();
        choose(Bernd);
        // The key goes to the list, not to the password edit.
        QTest::keyClick(m_dialog->DBCtrlGrid1, Qt::Key(key));
        QCOMPARE(m_dialog->isVisible(), !closes);
        // No key but Enter logs on: Esc leaves the active tester as it was.
        QVERIFY(globals::LogonText.isEmpty());
        QCOMPARE(m_fixture->dm->TabSetUp->asInt(QStringLiteral("ActiveUserCode")), 0);
    }

    void linkToTheTesterWindow_data()
    {
        QTest::addColumn<int>("tester");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("messageSlot");  // -1: the window opens
        QTest::newRow("manager without password") << Bernd << "" << -1;
        // The password is right, but Anna lacks tester management, so the refusal text replaces
        // the window.
        QTest::newRow("right password, not a manager") << Anna << "geheim" << int(TextSlot::RightRefused);
        QTest::newRow("wrong password") << Anna << "falsch" << int(TextSlot::WrongPassword);
    }
    void linkToTheTesterWindow()
    {
        QFETCH(int, tester);
        QFETCH(QString, typed);
        QFETCH(int, messageSlot);
        StandIn<TFormPruef> window{FormPruef};
        bool opened = false;
        // The zero timer runs once an event loop turns. If the window opens modally, that loop is
        // the window's own, so the timer records that the window was visible and rejects it,
        // letting Label6Click return.
        QTimer::singleShot(0, &window, [&window, &opened] {
            opened = window.isVisible();
            window.reject();
        });
        m_dialog->show();
        choose(tester);
        m_dialog->Password->setText(typed);
        // Label6Click checks the chosen tester and the typed password before it opens the tester
        // window.
        m_dialog->Label6Click();

        QCOMPARE(opened, messageSlot < 0);
        QCOMPARE(m_fixture->dialogs.shown.size(), messageSlot < 0 ? 0 : 1);
        if (messageSlot >= 0)
            QCOMPARE(m_fixture->dialogs.shown.first().text, QStringLiteral("text %1").arg(messageSlot));
        QVERIFY(m_dialog->isVisible());  // the link logs nobody on
        QVERIFY(globals::LogonText.isEmpty());
    }

    void quitEndsWithTheQuitText()
    {
        m_dialog->show();
        // dxButton2 closes the dialog without a log-on, leaving QuitText in LogonText instead of a
        // tester name.
        m_dialog->dxButton2->click();
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(globals::LogonText, QLatin1String(TPasswordDlg::QuitText));
    }

    void passwordChange_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("messageSlot");  // -1: no message
        QTest::addColumn<QString>("password"); // Anna's password afterwards
        QTest::newRow("both equal") << "neu" << "neu" << int(TextSlot::PasswordChanged) << "neu";
        QTest::newRow("different") << "neu" << "neuer" << int(TextSlot::PasswordsDiffer) << "geheim";
        // An empty first entry changes nothing and shows no message.
        QTest::newRow("first empty") << "" << "neu" << -1 << "geheim";
    }
    void passwordChange()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, messageSlot);
        QFETCH(QString, password);
        TFormPruef window;
        window.show();
        // The window edits the current TPruef row, so Anna's row has to be current first.
        QVERIFY(m_fixture->dm->TPruef->locate(QStringLiteral("Code"), Anna));
        window.NewPassword1->setText(first);
        window.NewPassword2->setText(second);
        window.dxButton1->click();

        // Both edits are emptied in all three cases.
        QVERIFY(window.NewPassword1->text().isEmpty() && window.NewPassword2->text().isEmpty());
        QCOMPARE(m_fixture->dialogs.shown.size(), messageSlot < 0 ? 0 : 1);
        if (messageSlot >= 0)
            QCOMPARE(m_fixture->dialogs.shown.first().text, QStringLiteral("text %1").arg(messageSlot));
        const QString stored = storedPassword(Anna);
        QVERIFY(PasswordHash::isHash(stored));
        // After a refused change the hash still matches "geheim"; after a change it matches "neu".
        // In both cases it stays a hash.
        QVERIFY(PasswordHash::matches(stored, password));
    }

    void testerWindowNeverShowsThePassword()
    {
        TFormPruef window;
        window.show();
        const QAbstractItemModel *model = window.DBGrid1->model();
        int shown = 0;
        // Every visible column must carry the Pruefer label, and exactly one may be visible, so
        // the password column is hidden.
        for (int column = 0; column < model->columnCount(); ++column)
            if (!window.DBGrid1->isColumnHidden(column)) {
                ++shown;
                QCOMPARE(model->headerData(column, Qt::Horizontal).toString(),
                         m_fixture->dm->TPruef->label(QStringLiteral("Pruefer")));
            }
        QCOMPARE(shown, 1);
    }

    void testerWindowNavigatorHasItsHints()
    {
        TFormPruef window;
        window.show();
        for (int n = 0; n < TBiDiDBNavigator::ButtonCount; ++n)
            QCOMPARE(window.DBNavigator->button(TBiDiDBNavigator::Button(n))->toolTip(),
                     plaintext::hint(QStringLiteral("text %1").arg(403 + n)));
    }

    // Every navigator button first moves the focus to the name edit.
    void testerWindowNavigatorFocusesTheName()
    {
        TFormPruef window;
        window.show();
        window.activateWindow();
        // Focus changes are only reported for an active window, so the case waits for activation
        // first.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(m_fixture->dm->TPruef->locate(QStringLiteral("Code"), Anna));
        // Starting with the focus on the grid makes the move to EditPruefer visible.
        window.DBGrid1->setFocus();
        QCOMPARE(QApplication::focusWidget(), window.DBGrid1);
        window.DBNavigator->button(TBiDiDBNavigator::Button::Last)->click();
        QCOMPARE(QApplication::focusWidget(), window.EditPruefer);
    }

    void closingTheTesterWindowRenewsTheRights()
    {
        TFormPruef window;
        window.show();
        // Bernd is made the active tester, so a change to his row concerns the rights in force.
        rights::setActiveTester(Bernd);
        QVERIFY(m_fixture->dm->TPruef->locate(QStringLiteral("Code"), Bernd));
        // DBCheckBox is indexed by the right minus one. The click stores YNDatenExport = 1, but
        // the active rights keep the old value until BtBack closes the window.
        window.DBCheckBox[rights::Export - 1]->click();
        QVERIFY(!rights::holds(rights::Export));
        window.BtBack->click();
        QVERIFY(rights::holds(rights::Export));
        QCOMPARE(m_fixture->dm->a5.queryValue(QStringLiteral("SELECT YNDatenExport FROM PRUEFER WHERE Code = ?"), {Bernd}).toInt(), 1);
    }

private:
    void choose(int code)
    {
        // Every row whose UserRole code matches becomes current. When no row matches, the current
        // row stays as it was.
        for (int row = 0; row < m_dialog->DBCtrlGrid1->count(); ++row)
            if (m_dialog->DBCtrlGrid1->item(row)->data(Qt::UserRole).toInt() == code)
                m_dialog->DBCtrlGrid1->setCurrentRow(row);
        // The focus goes to Password, so later key clicks and Return land in that edit.
        m_dialog->Password->setFocus();
    }
    QString storedPassword(int code)
    {
        // The query reads Passwort through a5 directly, independent of TPruef's current record.
        return m_fixture->dm->a5.queryValue(QStringLiteral("SELECT Passwort FROM PRUEFER WHERE Code = ?"), {code}).toString();
    }

    std::unique_ptr<DataModuleFixture> m_fixture;
    std::unique_ptr<TPasswordDlg> m_dialog;
};

QTEST_MAIN(TestLogOn)
#include "tst_logon.moc"
