/*
 * Tests the main window as the whole application shows it: menus, work windows, log-off, the about
 * window and the banner. Most tests build a Rig, start the application with the Cashier hand-over
 * line, which logs in without a dialog, and then work through main(). Log-off opens a modal login,
 * so logInAtLogOff() queues the answers before it calls logOff(). The last test leaves the Rig
 * aside and holds the README's table against the demo database and the real work windows.
 */
#include "AboutWindow.h"
#include "AppInfo.h"
#include "Application.h"
#include "BannerStrip.h"
#include "DemoDatabase.h"
#include "LoginFixture.h"
#include "MainWindow.h"
#include "RecordingShell.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Widgets.h"
#include "WindowHelpers.h"
#include "WindowRegistry.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Two groups without a common item: G1 belongs to post CW02 and G2 to CW03. Changing from one post
// to the other therefore has to turn each of these items round.
const char *const Privileges = R"sql(
INSERT INTO "GroupPrivilege" ("GroupID", "FormName", "Popedom") VALUES
    ('G1', '票据管理', 1), ('G1', '票据入库', 1), ('G1', '税务注销', 1),
    ('G2', '财务处理C', 1), ('G2', '报销支付确认', 1);
INSERT INTO "岗位权限设置" ("组代号", "岗位代号", "授权") VALUES ('G1', 'CW02', 1), ('G2', 'CW03', 1);
)sql";

// A complete hand-over line for 1001 in post CW02; %1 takes the path of the test's database file.
const QString Cashier = QStringLiteral("1001{}陈静{}0101{}财务部{}CW02{}出纳{}02{}职能部门{}02{}专业技术岗【】"
                                       "Provider=SQLite;Data Source='%1'【】滨江物业");

// The application on the fixture, with two work windows registered: 票据入库 and
// 报销支付确认 (税务注销 stays unbuilt).
struct Rig {
    TestDatabase t{loginFixture() + QString::fromUtf8(Privileges)};
    ScriptedPrompt prompt;
    RecordingShell shell;
    Session session{prompt, shell};
    AppSettings settings;
    // The settings are read when the application asks for them, so a test can still change them
    // after the Rig is built.
    Application app{session, [this] { return settings; }};
    // Counts the windows built by both factories below. Showing one that is already open must not
    // raise it.
    int created = 0;

    Rig()
    {
        settings.connection = t.target();
        settings.superUser = SuperUser(QStringLiteral("zq"), SuperUser::hashPassword(QStringLiteral("abcdefghijkl2026")));
        for (const char *item : {"票据入库", "报销支付确认"})
            app.windows().add(QString::fromUtf8(item), [this, item](Session &) {
                ++created;
                auto *w = new QWidget;
                w->setObjectName(QStringLiteral("frm") + QString::fromUtf8(item));
                return w;
            });
    }
    MainWindow &main() { return *app.mainWindow(); }
    bool enabled(const char *name) { return main().menuItem(QString::fromUtf8(name))->isEnabled(); }
    // Answers the login window that log-off opens.
    // Answers the login window that log-off opens; with several posts, double-clicks
    // the given line.
    void logInAtLogOff(const QString &user, const QString &password, const QString &postLine = {})
    {
        // logOff() waits in the login window, so this has to be queued before the call; it runs
        // once that window's event loop does.
        QTimer::singleShot(0, [this, user, password, postLine] {
            LoginWindow &w = app.loginWindow();
            byName<QLineEdit>(&w, QStringLiteral("TxtUser"))->setText(user);
            byName<QLineEdit>(&w, QStringLiteral("txtPassword"))->setText(password);
            QTest::mouseClick(byName<QPushButton>(&w, QStringLiteral("cmdOK")), Qt::LeftButton);
            if (postLine.isEmpty())
                return;
            QListWidget *list = byName<QListWidget>(&w, QStringLiteral("List1"));
            const auto items = list->findItems(postLine, Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            const QPoint at = list->visualItemRect(items[0]).center();
            // The click selects the post and the double-click takes it, since the login window
            // ignores a double-click without a selection.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
        app.logOff();
    }
};

// The rows of the README's demo table: user, name, post, windows.
QList<QStringList> readmeDemoRows()
{
    // The folder of the sources comes from the environment. If the file cannot be read, the list
    // stays empty and the test that uses it fails on that.
    QFile f(QDir(qEnvironmentVariable("NORVANE_SOURCE_DIR")).filePath(QStringLiteral("README.md")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    // Takes the text from this heading to the next one of the same level. Without the heading the
    // section is empty and no rows come out.
    const QString section = text.section(QStringLiteral("## The demo database"), 1).section(QStringLiteral("\n## "), 0, 0);
    QList<QStringList> rows;
    for (const QString &line : section.split(u'\n')) {
        QStringList cells = line.split(u'|');
        // A table line with four columns splits into six cells, because the bars at its two ends
        // leave an empty cell each.
        if (cells.size() != 6)
            continue;
        for (QString &c : cells)
            c = c.trimmed();
        // User numbers begin with a digit, which leaves out the heading row and the line of
        // dashes. mid(1, 4) then drops the two empty outer cells.
        if (!cells[1].isEmpty() && cells[1][0].isDigit())
            rows << cells.mid(1, 4);
    }
    return rows;
}

// "menu / item, …" for the items a post can open: granted, registered, under a
// granted menu.
QString openableWindows(MainWindow &main)
{
    QStringList items;
    QString menu;
    bool menuOn = false;
    for (const MenuEntry &e : MenuTree::entries()) {
        if (e.kind == MenuEntry::Kind::TopMenu) {
            menu = e.caption;
            // The entries come in menu order, so this state holds for the items that follow until
            // the next top menu. An item can be enabled under a disabled menu, where no one can
            // reach it.
            menuOn = main.menuItem(e.name)->isEnabled();
        } else if (e.action == MenuEntry::Action::OpenWindow && menuOn && main.menuItem(e.name)->isEnabled()) {
            items << menu + QStringLiteral(" / ") + e.caption;
        }
    }
    return items.join(QStringLiteral(", "));
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void everyEntryCarriesItsName();
    void postSeesItsGrantedBuiltItems();
    void windowOpensOnce();
    void logOffSwitchesPostAndClosesChildren();
    void logOffAfterHandOverKeepsItsDatabase();
    void superUserAtLogOffGetsEveryBuiltItem();
    void privilegeFailureIsReported();
    void aboutWindowIsSingleAndSurvivesLogOff();
    void aboutWindowClosesOnEnterAndEscape_data();
    void aboutWindowClosesOnEnterAndEscape();
    void contactOpensMakersPage();
    void bannerRepeatsSliceOnlyWhenWide();
    void opensWithinScreenAndResizes();
    void childLargerThanWorkAreaIsScrolledTo();
    void childIsSizedAndPlacedInsideTheWorkArea();
    void titleAfterLogOffIsThatOfAFreshLogin();
    void readmeDemoTableSaysWhatEachPostOpens();
};

void MainWindowTest::everyEntryCarriesItsName()
{
    Rig r;
    QVERIFY(r.app.start(Cashier.arg(r.t.path())));
    for (const MenuEntry &e : MenuTree::entries()) {
        QAction *a = r.main().menuItem(e.name);
        QVERIFY2(a && a->objectName() == e.name, qPrintable(e.name));
        // Separators are actions with a name of their own too, so the walk covers the complete
        // tree.
        QCOMPARE(a->isSeparator(), e.isSeparator());
    }
    QVERIFY(r.main().findChild<QMenu *>(QStringLiteral("财务处理C")));
    // The name and the caption of an entry can differ: privileges and tests go by the name, the
    // user sees the caption.
    QCOMPARE(r.main().menuItem(QStringLiteral("统计报表CW"))->text(), QStringLiteral("统计报表"));
    QCOMPARE(r.main().windowTitle(), QStringLiteral("Norvane财务系统"));
}

void MainWindowTest::postSeesItsGrantedBuiltItems()
{
    Rig r;
    QVERIFY(r.app.start(Cashier.arg(r.t.path())));
    QVERIFY(r.enabled("票据管理"));
    QVERIFY(r.enabled("票据入库"));
    // Granted, but the Rig registers no window for it: whether an item is enabled does not depend
    // on its window being there.
    QVERIFY(r.enabled("税务注销"));
    QVERIFY(!r.enabled("财务处理C"));
    QVERIFY(!r.enabled("报销支付确认")); // built, not granted
    // This item and the next two have no privilege row at all; they are open to every post.
    QVERIFY(r.enabled("注销"));
    QVERIFY(r.enabled("联系我们"));
    QVERIFY(r.enabled("h24"));
}

void MainWindowTest::windowOpensOnce()
{
    Rig r;
    QVERIFY(r.app.start(Cashier.arg(r.t.path())));
    r.main().menuItem(QStringLiteral("票据入库"))->trigger();
    r.main().menuItem(QStringLiteral("票据入库"))->trigger();
    // The third request for the same window. It returns the one already open, so created stays at
    // 1 and the area holds one child.
    QWidget *w = r.main().openWindow(QStringLiteral("票据入库"));
    QCOMPARE(r.created, 1);
    QCOMPARE(r.main().mdiArea()->subWindowList().size(), 1);
    QCOMPARE(w->objectName(), QStringLiteral("frm票据入库"));
    QCOMPARE(r.main().mdiArea()->activeSubWindow()->widget(), w);
    // No override cursor, such as a busy one, may be left behind once the window is open.
    QVERIFY(!QApplication::overrideCursor());
}

void MainWindowTest::logOffSwitchesPostAndClosesChildren()
{
    Rig r;
    QVERIFY(r.app.start(Cashier.arg(r.t.path())));
    r.main().openWindow(QStringLiteral("票据入库"));
    // User 1002 holds two posts, so the login needs the line of the one to take; CW03 is the post
    // that group G2 covers.
    r.logInAtLogOff(QStringLiteral("1002"), QStringLiteral("Pw2"), QStringLiteral("财务部 会计(主要)"));
    QVERIFY(r.main().mdiArea()->subWindowList().isEmpty());
    QCOMPARE(r.session.context().gPostCode, QStringLiteral("CW03"));
    QVERIFY(!r.enabled("票据管理"));
    QVERIFY(!r.enabled("票据入库"));
    QVERIFY(r.enabled("财务处理C"));
    QVERIFY(r.enabled("报销支付确认"));
    // The window opens anew, with a fresh load.
    r.main().openWindow(QStringLiteral("报销支付确认"));
    // This item is now disabled, yet openWindow() builds its window: the privileges act on the
    // menu, not on this call.
    r.main().openWindow(QStringLiteral("票据入库"));
    // One window before log-off and two after it. The first 票据入库 was closed with the old post, so
    // it is built a second time.
    QCOMPARE(r.created, 3);
}

// The settings of this machine name no database at all: the login after log-off
// still works on the one the hand-over gave, under the hand-over's company name.
void MainWindowTest::logOffAfterHandOverKeepsItsDatabase()
{
    Rig r;
    // Emptied before the start, so that a login which went back to the settings could not find a
    // database.
    r.settings = AppSettings();
    QVERIFY(r.app.start(Cashier.arg(r.t.path())));
    r.logInAtLogOff(QStringLiteral("1002"), QStringLiteral("Pw2"), QStringLiteral("财务部 会计(主要)"));
    // A failed connection or a refused login would have left a box here.
    QVERIFY(r.prompt.shown().isEmpty());
    QVERIFY(r.session.hasDatabase());
    QCOMPARE(r.session.db().target().file, r.t.path());
    QCOMPARE(r.session.context().gPostCode, QStringLiteral("CW03"));
    QCOMPARE(r.session.context().gCompanyName, QStringLiteral("滨江物业"));
    QVERIFY(r.enabled("报销支付确认"));
}

void MainWindowTest::superUserAtLogOffGetsEveryBuiltItem()
{
    Rig r;
    QVERIFY(r.app.start(Cashier.arg(r.t.path())));
    r.logInAtLogOff(QStringLiteral("zq"), QStringLiteral("abcdefghijkl2026"));
    QVERIFY(r.session.context().isSuperUser());
    // The items of both groups are enabled, although the super-user holds no post that either
    // group is tied to.
    QVERIFY(r.enabled("财务处理C"));
    QVERIFY(r.enabled("报销支付确认"));
    QVERIFY(r.enabled("票据入库"));
    QVERIFY(r.enabled("税务注销"));
}

void MainWindowTest::privilegeFailureIsReported()
{
    Rig r;
    // Puts a text where a number is expected, in one of the three rows of the cashier's group.
    r.t.run(QStringLiteral("UPDATE \"GroupPrivilege\" SET \"Popedom\" = 'ja' WHERE \"FormName\" = '税务注销'"));
    // The start still succeeds: the user is logged in and is told about the privileges in a single
    // box.
    QVERIFY(r.app.start(Cashier.arg(r.t.path())));
    QCOMPARE(r.prompt.texts(), QStringList{QStringLiteral("错误号：13\n错误描述：类型不匹配")});
    QCOMPARE(r.prompt.shown()[0].title, QStringLiteral("提示"));
    // The row for this menu is in order, but one unreadable row is enough to leave it disabled.
    // Items that need no privilege stay usable.
    QVERIFY(!r.enabled("票据管理"));
    QVERIFY(r.enabled("注销"));
}

void MainWindowTest::aboutWindowIsSingleAndSurvivesLogOff()
{
    Rig r;
    QVERIFY(r.app.start(Cashier.arg(r.t.path())));
    AboutWindow *about = r.main().showAbout();
    // A second request returns the same window instead of opening another.
    QCOMPARE(r.main().showAbout(), about);
    QCOMPARE(about->windowTitle(), QStringLiteral("关于Norvane系统2011版"));
    QCOMPARE(byName<QLabel>(about, QStringLiteral("lblTitle"))->text(), QStringLiteral("Norvane系统2011版的一部分"));
    QCOMPARE(byName<QLabel>(about, QStringLiteral("lblVersion"))->text(), QStringLiteral("版本"));
    QCOMPARE(byName<QLabel>(about, QStringLiteral("Label7"))->text(), QStringLiteral("Norvane财务系统1.0.0"));
    QVERIFY(about->isVisible());
    // Log-off closes the work windows inside the main window; this one is not among them and has
    // to stay visible.
    r.logInAtLogOff(QStringLiteral("1001"), QStringLiteral("pw"));
    QVERIFY(about->isVisible());
    QTest::mouseClick(byName<QPushButton>(about, QStringLiteral("cmdSysInfo")), Qt::LeftButton);
    QCOMPARE(r.prompt.texts().last(), QStringLiteral("此时系统信息不可用"));
    // Shown again, it comes back over the middle of the main window's client area.
    about->move(0, 0);
    QCOMPARE(r.main().showAbout(), about);
    QMdiArea *area = r.main().mdiArea();
    const QPoint areaCentre = area->viewport()->mapToGlobal(area->viewport()->rect().center());
    // The centres may lie up to two pixels apart in total, which leaves room for the rounding when
    // odd sizes are halved.
    QVERIFY((about->frameGeometry().center() - areaCentre).manhattanLength() <= 2);
    delete about; // the next test's prompt is another one
}

void MainWindowTest::aboutWindowClosesOnEnterAndEscape_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void MainWindowTest::aboutWindowClosesOnEnterAndEscape()
{
    QFETCH(int, key);
    Rig r;
    QVERIFY(r.app.start(Cashier.arg(r.t.path())));
    // The QPointer turns null when the window is deleted, which lets the test tell closed from
    // deleted.
    QPointer<AboutWindow> about = r.main().showAbout();
    QVERIFY(QTest::qWaitForWindowActive(about));
    QTest::keyClick(about.data(), Qt::Key(key));
    // The object still exists at this point: closing hides it at once, and the deletion follows
    // later from the event loop.
    QVERIFY(!about->isVisible());
    // The closed one is not shown again, even before it is deleted.
    AboutWindow *next = r.main().showAbout();
    // The old window is still alive here, so a different address can only mean a new one.
    QVERIFY(next != about.data());
    QTRY_VERIFY(about.isNull());
    // Closed windows delete themselves, but this one is still open and is removed by hand.
    delete next;
}

void MainWindowTest::contactOpensMakersPage()
{
    Rig r;
    QVERIFY(r.app.start(Cashier.arg(r.t.path())));
    r.main().menuItem(QStringLiteral("联系我们"))->trigger();
    QCOMPARE(r.shell.opened.size(), 1);
    QVERIFY(r.shell.opened[0].startsWith(QStringLiteral("https://")));
    // From here on the shell reports failure; the box counted below is the first of this test, so
    // the successful call showed none.
    r.shell.succeed = false;
    r.main().menuItem(QStringLiteral("联系我们"))->trigger();
    QCOMPARE(r.prompt.shown().size(), 1); // reported; the program goes on
}

void MainWindowTest::bannerRepeatsSliceOnlyWhenWide()
{
    const int picture = 15420; // 1028 pixels at 15 twips each
    // Widths are in twips. The strip is 13150 wide, and its one piece is drawn at 8850 + 300 =
    // 9150 and fills the remaining 4000.
    auto narrow = BannerStrip::layout(8850 + 300 + 4000, picture);
    QCOMPARE(narrow.size(), 1);
    // A piece reads as source position, source width, target position and target width. The source
    // is the rest of the picture, 15420 - 8850 = 6570, fitted into 4000.
    QCOMPARE(narrow[0], (BannerStrip::Piece{8850, picture - 8850, 8850 + 300, 4000}));
    auto wide = BannerStrip::layout(20000, picture);
    // Slices at 9150, 9450, … while below 16000.
    QCOMPARE(wide.size(), 23 + 1);
    QCOMPARE(wide[0], (BannerStrip::Piece{8850, 300, 9150, 300}));
    // The 23rd slice starts at 9150 + 22 * 300 = 15750, the last start below 16000. It reaches to
    // 16050, while the closing piece begins at 16000 and covers 20000 - 16000 = 4000.
    QCOMPARE(wide[22].targetX, 15750);
    QCOMPARE(wide.last(), (BannerStrip::Piece{8850, picture - 8850, 16000, 4000}));
}

void MainWindowTest::opensWithinScreenAndResizes()
{
    Rig r;
    QVERIFY(r.app.start(Cashier.arg(r.t.path())));
    MainWindow &main = r.main();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(main.isMaximized());
    const QRect available = main.screen()->availableGeometry();
    // The frame is compared, not just the inside, so title bar and borders have to fit on the
    // screen as well.
    QVERIFY2(available.contains(main.frameGeometry()), qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                                                      .arg(main.frameGeometry().width())
                                                                      .arg(main.frameGeometry().height())
                                                                      .arg(available.width())
                                                                      .arg(available.height())));
    // Equal limits would mean a window of fixed size, which the user could not adjust to a smaller
    // screen.
    QVERIFY(main.minimumWidth() < main.maximumWidth());
    QVERIFY(main.minimumHeight() < main.maximumHeight());
    // Leaves the maximised state first, so that the size set next applies to the normal window.
    main.showNormal();
    main.resize(640, 480);
    // The window system may apply a new size with a delay, so the comparison is repeated until it
    // holds or time runs out.
    QTRY_COMPARE(main.size(), QSize(640, 480));
}

void MainWindowTest::childLargerThanWorkAreaIsScrolledTo()
{
    Rig r;
    // Its controls need more room than the area has.
    r.app.windows().add(QStringLiteral("票据管理人员设置"), [](Session &) {
        auto *w = new QWidget;
        // The minimum size keeps the window from being shrunk to fit, which makes the scroll bars
        // the one way to reach its edges. The next test has no minimum.
        w->setMinimumSize(1500, 1100);
        w->resize(1500, 1100);
        return w;
    });
    QVERIFY(r.app.start(Cashier.arg(r.t.path())));
    QVERIFY(QTest::qWaitForWindowExposed(&r.main()));
    QWidget *child = r.main().openWindow(QStringLiteral("票据管理人员设置"));
    QMdiArea *area = r.main().mdiArea();
    // openWindow() returns the content; its parent is the subwindow with the frame, which is what
    // the area places and scrolls.
    QWidget *frame = child->parentWidget();
    QVERIFY(frame->width() > area->viewport()->width());
    QVERIFY(frame->height() > area->viewport()->height());
    QTRY_VERIFY(area->horizontalScrollBar()->maximum() > 0 && area->verticalScrollBar()->maximum() > 0);
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    // The frame's position is relative to the viewport and moves as the area scrolls. With both
    // bars at their end, its lower right corner must have come into view.
    QVERIFY(area->viewport()->rect().contains(frame->geometry().bottomRight()));
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->minimum());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
    QVERIFY(area->viewport()->rect().contains(frame->geometry().topLeft()));
}

// A window asking for more than the area has is fitted to it with its title bar in view;
// one placed beyond the area's edge is moved back in.
void MainWindowTest::childIsSizedAndPlacedInsideTheWorkArea()
{
    Rig r;
    r.app.windows().add(QStringLiteral("票据管理人员设置"), [](Session &) {
        auto *w = new QWidget;
        // A wished size without a minimum, so the window can be made smaller; compare the test
        // above.
        w->resize(3000, 2000);
        return w;
    });
    QVERIFY(r.app.start(Cashier.arg(r.t.path())));
    QVERIFY(QTest::qWaitForWindowExposed(&r.main()));
    QMdiArea *area = r.main().mdiArea();
    QWidget *frame = r.main().openWindow(QStringLiteral("票据管理人员设置"))->parentWidget();
    QVERIFY(area->viewport()->rect().contains(frame->geometry()));
    // The window wanted more in both directions, so it ends up exactly as large as the area and
    // not merely inside it.
    QCOMPARE(frame->size(), area->viewport()->size());

    QWidget *small = r.main().openWindow(QStringLiteral("票据入库"));
    // Leaves ten pixels of the window in view at the lower right corner.
    small->parentWidget()->move(area->viewport()->width() - 10, area->viewport()->height() - 10);
    // Called directly with the size the window already has, so its position is what needs
    // correcting.
    fitIntoArea(qobject_cast<QMdiSubWindow *>(small->parentWidget()), small->size());
    QVERIFY(area->viewport()->rect().contains(small->parentWidget()->geometry()));
}

// A maximised child shows its title in the main window's; after log-off the main window
// is titled as after a fresh login, however many children were maximised.
void MainWindowTest::titleAfterLogOffIsThatOfAFreshLogin()
{
    Rig r;
    // Neither item is granted to the cashier; openWindow() below opens them by name all the same.
    for (const char *item : {"奖金财务处理", "工资财务处理"})
        r.app.windows().add(QString::fromUtf8(item), [item](Session &) {
            auto *w = new QWidget;
            w->setWindowTitle(QString::fromUtf8(item));
            return w;
        });
    QVERIFY(r.app.start(Cashier.arg(r.t.path())));
    QVERIFY(QTest::qWaitForWindowExposed(&r.main()));
    const QString fresh = r.main().windowTitle();
    QCOMPARE(fresh, AppInfo::title());
    // The second round starts from the title that the first log-off left, so a remainder of a
    // child's title would show at the latest there.
    for (int round = 0; round < 2; ++round) {
        for (const char *item : {"奖金财务处理", "工资财务处理"}) {
            QWidget *w = r.main().openWindow(QString::fromUtf8(item));
            w->parentWidget()->showMaximized();
            QTRY_VERIFY(w->parentWidget()->isMaximized());
        }
        // Both children are maximised, and the title names the one opened last.
        QTRY_VERIFY(r.main().windowTitle().contains(QStringLiteral("工资财务处理")));
        r.logInAtLogOff(QStringLiteral("1001"), QStringLiteral("pw"));
        QCOMPARE(r.main().windowTitle(), fresh);
    }
}

void MainWindowTest::readmeDemoTableSaysWhatEachPostOpens()
{
    const QList<QStringList> rows = readmeDemoRows();
    QVERIFY(!rows.isEmpty());
    QTemporaryDir dir;
    // The demo database is made in a temporary folder, so the test works on a fresh one that goes
    // away with it.
    const QString demo = DemoDatabase::ensure(dir.path());
    WindowRegistry windows;
    registerWorkWindows(windows);
    QHash<QString, QSet<QString>> held, listed; // a row for every post of every user
    for (const QStringList &row : rows) {
        // The post's cell may hold a remark after a comma; the part before it has to equal the
        // line the login offers.
        const QString user = row[0], post = row[2].section(u',', 0, 0), opens = row[3];
        // Prompt, shell and session are new for each row, so that no message or login value of the
        // previous user carries over.
        ScriptedPrompt prompt;
        RecordingShell shell;
        Session session{prompt, shell};
        Login login(session, [&demo] {
            AppSettings settings;
            settings.connection = ConnectionTarget::sqlite(demo);
            return settings;
        });
        const Login::Outcome outcome = login.ok(user, QStringLiteral("123456"));
        if (post.startsWith(QStringLiteral("none"))) {
            // A user listed without a post must be turned away for just that reason. A wrong
            // password would also give no posts, which is why the message is checked next.
            QVERIFY2(outcome.posts.isEmpty(), qPrintable(user));
            QCOMPARE(prompt.texts(), QStringList{QStringLiteral("对不起，您没有岗位，请选择系统管理员")});
            QCOMPARE(opens, QStringLiteral("none"));
            continue;
        }
        QVERIFY2(outcome.kind == Login::Outcome::Kind::ChoosePost, qPrintable(user));
        const auto chosen = std::find_if(outcome.posts.begin(), outcome.posts.end(),
                                         [&post](const PostChoice &c) { return c.line == post; });
        QVERIFY2(chosen != outcome.posts.end(), qPrintable(user + u' ' + post));
        for (const PostChoice &c : outcome.posts)
            held[user] << c.line;
        listed[user] << post;
        // Comes before the main window is built and its privileges applied, since these depend on
        // the post in the session's context.
        login.takePost(*chosen);
        MainWindow main(session, windows);
        // The window is built here without Application, so its privileges have to be applied by
        // hand.
        main.applyPrivileges();
        QVERIFY(prompt.texts().isEmpty());
        const QString expected = openableWindows(main);
        if (expected.isEmpty())
            QVERIFY2(opens.startsWith(QStringLiteral("none")), qPrintable(user + u' ' + post));
        else
            QCOMPARE(opens, expected);
    }
    // Works in both directions: a post that the login offers but the table leaves out fails here,
    // while a listed post that is not offered has already failed above.
    QVERIFY(held == listed);
}

NORVANE_TEST_CLASS(MainWindowTest)
#include "MainWindowTest.moc"
