/*
 * Drives the login window with real key and mouse events on the fixture database. The Rig adds a
 * shown window to LoginRig and looks its controls up by object name; most tests call logIn() and
 * then read the dialog's result, the visibility of the post list and the session's context. A user
 * with one post is accepted at once, one with several has to choose from the list first. One test
 * goes through Application::start() instead, to cover the program's own way into this window.
 */
#include "Application.h"
#include "LoginFixture.h"
#include "LoginWindow.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

struct Rig : LoginRig {
    // Takes the login of the base class, which is complete by now. The pointers below are looked
    // up in this window, so it has to stay declared before them.
    LoginWindow window{login};
    QLineEdit *user = byName<QLineEdit>(&window, QStringLiteral("TxtUser"));
    QLineEdit *password = byName<QLineEdit>(&window, QStringLiteral("txtPassword"));
    QPushButton *ok = byName<QPushButton>(&window, QStringLiteral("cmdOK"));
    QListWidget *list = byName<QListWidget>(&window, QStringLiteral("List1"));
    QLabel *listLabel = byName<QLabel>(&window, QStringLiteral("Label2"));

    Rig()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Keyboard focus belongs to the active window; without this, QApplication::focusWidget()
        // in the tests could be null.
        window.activateWindow();
    }
    // Sets the texts directly and clicks OK, so the handling of Enter in the two fields plays no
    // part in the tests that use it.
    void logIn(const QString &u, const QString &p)
    {
        user->setText(u);
        password->setText(p);
        QTest::mouseClick(ok, Qt::LeftButton);
    }
};

} // namespace

class LoginWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithVersionAndNoPostList();
    void enterMovesOnLikeTab();
    void enterAtEachStepLogsIn();
    void singlePostIsTakenAtOnce();
    void severalPostsAreChosenByDoubleClick();
    void doubleClickWithoutSelectionDoesNothing();
    void enterTakesTheHighlightedPost();
    void failedLoginStaysOpen();
    void cancelAndEscapeEndTheProgram();
    void switchModeClearsPassword();
};

void LoginWindowTest::startsWithVersionAndNoPostList()
{
    Rig r;
    QCOMPARE(byName<QLabel>(&r.window, QStringLiteral("Label1"))->text(), QStringLiteral("V1.0版"));
    QCOMPARE(r.listLabel->text(), QStringLiteral("请您选择要登录的岗位"));
    QVERIFY(r.list->isHidden());
    QVERIFY(r.listLabel->isHidden());
    QCOMPARE(r.password->echoMode(), QLineEdit::Password);
    QVERIFY(!r.window.isSwitchMode());
}

void LoginWindowTest::enterMovesOnLikeTab()
{
    Rig r;
    r.user->setFocus();
    QTest::keyClick(r.user, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), r.password);
    // Key_Enter is the key on the number pad and Key_Return the main one; both have to move the
    // focus on.
    QTest::keyClick(r.password, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), r.ok);
    QVERIFY(r.window.isVisible());
    QVERIFY(r.prompt.shown().isEmpty()); // OK was not pressed
}

void LoginWindowTest::enterAtEachStepLogsIn()
{
    // The program's own start: user, Enter, password, Enter, Enter on the focused OK.
    LoginRig rig;
    Application app(rig.session, [&rig] { return rig.settings; });
    // start() does not come back while the login window is open. The typing is therefore queued
    // beforehand and runs inside that window's event loop.
    QTimer::singleShot(0, [&app] {
        LoginWindow &window = app.loginWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *user = byName<QLineEdit>(&window, QStringLiteral("TxtUser"));
        auto *password = byName<QLineEdit>(&window, QStringLiteral("txtPassword"));
        QTest::keyClicks(user, QStringLiteral("1001"));
        QTest::keyClick(user, Qt::Key_Return);
        QTest::keyClicks(password, QStringLiteral("pw"));
        QTest::keyClick(password, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), byName<QPushButton>(&window, QStringLiteral("cmdOK")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Should OK not have taken it, the login would wait for ever.
        if (window.isVisible())
            window.reject();
    });
    // The empty text is no hand-over line, so the program asks for a login. User 1001 has a single
    // post, which ends the dialog without a choice.
    QVERIFY(app.start(QString()));
    QCOMPARE(rig.session.context().gPostCode, QStringLiteral("CW02"));
    QVERIFY(rig.prompt.shown().isEmpty());
}

void LoginWindowTest::singlePostIsTakenAtOnce()
{
    Rig r;
    r.logIn(QStringLiteral("1001"), QStringLiteral("pw"));
    QCOMPARE(r.window.result(), int(QDialog::Accepted));
    QVERIFY(r.list->isHidden());
    QCOMPARE(r.session.context().gPostCode, QStringLiteral("CW02"));
}

void LoginWindowTest::severalPostsAreChosenByDoubleClick()
{
    Rig r;
    r.logIn(QStringLiteral("1002"), QStringLiteral("Pw2"));
    QVERIFY(r.window.isVisible());
    QVERIFY(r.list->isVisible());
    QVERIFY(r.listLabel->isVisible());
    QCOMPARE(r.list->count(), 2);
    // Showing the list takes no post yet; the context stays empty until one is chosen.
    QVERIFY(r.session.context().gPostCode.isEmpty());

    // Going back to the user name hides the list until OK is pressed again.
    r.user->setFocus();
    // Waits with the event loop running, so the list need not be hidden within setFocus() itself.
    QTRY_VERIFY(r.list->isHidden());
    QTest::mouseClick(r.ok, Qt::LeftButton);
    QVERIFY(r.list->isVisible());

    // The row is searched by its text, as the order of the posts is not fixed. -1 stands for not
    // found and keeps first() from being called on an empty list.
    const int row = r.list->findItems(QStringLiteral("江南花园管理处 收费员(兼职)"), Qt::MatchExactly)
                        .isEmpty() ? -1 : r.list->row(r.list->findItems(QStringLiteral("江南花园管理处 收费员(兼职)"),
                                                                        Qt::MatchExactly).first());
    QVERIFY(row >= 0);
    QListWidgetItem *item = r.list->item(row);
    const QRect rect = r.list->visualItemRect(item);
    // The single click selects the row, as the first half of a user's double-click would. Both go
    // to the viewport, where an item view receives its mouse events.
    QTest::mouseClick(r.list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(r.list->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(r.window.result(), int(QDialog::Accepted));
    QCOMPARE(r.session.context().gPostCode, QStringLiteral("JN02"));
    QCOMPARE(r.session.context().gDeptName, QStringLiteral("江南花园管理处"));
}

void LoginWindowTest::doubleClickWithoutSelectionDoesNothing()
{
    Rig r;
    r.logIn(QStringLiteral("1002"), QStringLiteral("Pw2"));
    r.list->clearSelection();
    r.list->setCurrentRow(-1);
    // The signal is sent by hand because a real double-click would select the row first, and this
    // case could not arise.
    emit r.list->itemDoubleClicked(r.list->item(0));
    QVERIFY(r.window.isVisible());
    QVERIFY(r.session.context().gPostCode.isEmpty());
}

void LoginWindowTest::enterTakesTheHighlightedPost()
{
    Rig r;
    r.logIn(QStringLiteral("1002"), QStringLiteral("Pw2"));
    QCOMPARE(QApplication::focusWidget(), r.list);
    // Nothing highlighted yet: Enter takes nothing.
    r.list->clearSelection();
    // clearSelection() leaves the current row as it was, so Enter has to go by the selection and
    // not by the current row.
    QTest::keyClick(r.list, Qt::Key_Return);
    QVERIFY(r.window.isVisible());
    QVERIFY(r.session.context().gPostCode.isEmpty());

    const QList<QListWidgetItem *> found =
        r.list->findItems(QStringLiteral("江南花园管理处 收费员(兼职)"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    // Making an item current also selects it in a list that allows selection, so Enter now has a
    // post to take.
    r.list->setCurrentItem(found.first());
    QTest::keyClick(r.list, Qt::Key_Enter);
    QCOMPARE(r.window.result(), int(QDialog::Accepted));
    QCOMPARE(r.session.context().gPostCode, QStringLiteral("JN02"));
}

void LoginWindowTest::failedLoginStaysOpen()
{
    Rig r;
    r.logIn(QStringLiteral("1001"), QStringLiteral("bad"));
    QVERIFY(r.window.isVisible());
    QCOMPARE(r.prompt.texts(), QStringList{QStringLiteral("用户名或密码不正确,请重新输入!")});
    QCOMPARE(r.user->text(), QStringLiteral("1001"));
}

void LoginWindowTest::cancelAndEscapeEndTheProgram()
{
    {
        Rig r;
        QTest::mouseClick(byName<QPushButton>(&r.window, QStringLiteral("cmdCancel")), Qt::LeftButton);
        QCOMPARE(r.window.result(), int(QDialog::Rejected));
        // A dialog nobody has finished also has the result Rejected, so it is the visibility that
        // shows the window was closed.
        QVERIFY(!r.window.isVisible());
    }
    {
        Rig r;
        QTest::keyClick(r.user, Qt::Key_Escape);
        QVERIFY(!r.window.isVisible());
        QCOMPARE(r.window.result(), int(QDialog::Rejected));
    }
}

void LoginWindowTest::switchModeClearsPassword()
{
    Rig r;
    // User 1002 has two posts, so the window stays open with the list showing and the password
    // filled in: all that prepareForSwitch() has to clear is there.
    r.logIn(QStringLiteral("1002"), QStringLiteral("Pw2"));
    r.window.prepareForSwitch();
    QVERIFY(r.window.isSwitchMode());
    QVERIFY(r.password->text().isEmpty());
    QVERIFY(r.list->isHidden());
}

NORVANE_TEST_CLASS(LoginWindowTest)
#include "LoginWindowTest.moc"
