#include "BusyOverlay.h"
#include "EnterClicksButton.h"
#include "FreeStandingWindow.h"
#include "TestRegistry.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

namespace {

// Counts the Show events a widget receives.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget *watched) : QObject(watched) { watched->installEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

class Probe : public FreeStandingWindow {
public:
    explicit Probe(int tag) : tag(tag) {}
    const int tag;
};

struct Area {
    QMdiArea area;
    Area()
    {
        area.resize(800, 600);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
    }
    QPoint globalCentre() const { return area.viewport()->mapToGlobal(area.viewport()->rect().center()); }
};

void letDeferredWorkRun()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class WindowKitTest : public QObject {
    Q_OBJECT
private slots:
    void childIsCentredOnceAfterItsFrameIsFitted();
    void frameBesideAMaximisedOneIsFittedForItsRestoring_data();
    void frameBesideAMaximisedOneIsFittedForItsRestoring();
    void maximisedFrameIsCentredForItsRestoring();
    void windowsOpenedInOneGoLeaveTheLastMaximised();
    void freeWindowIsCentredOverTheAreaOfThatMoment();
    void freeWindowWithoutAreaStaysWhereItIs();
    void singleInstanceUntilClosed();
    void waitCursorIsRestoredWhenAnExceptionLeaves();
    void busyOverlayIsCentredAndGoneWhenAnExceptionLeaves();
    void enterClicksTheFocusedButton_data();
    void enterClicksTheFocusedButton();
};

void WindowKitTest::childIsCentredOnceAfterItsFrameIsFitted()
{
    Area a;
    auto *child = new QWidget;
    CenterInMDIOnFirstShow(child);
    auto *shows = new ShowCounter(child);
    QMdiSubWindow *sub = a.area.addSubWindow(child);
    sub->show();
    sub->resize(300, 200); // as the main window fits the frame after showing it
    const QSize client = a.area.viewport()->size();
    QTRY_COMPARE(sub->pos(), QPoint((client.width() - 300) / 2, (client.height() - 200) / 2));

    sub->move(10, 20);
    sub->hide();
    sub->show();
    letDeferredWorkRun();
    QCOMPARE(shows->shows, 2);
    QCOMPARE(sub->pos(), QPoint(10, 20));
}

void WindowKitTest::frameBesideAMaximisedOneIsFittedForItsRestoring_data()
{
    QTest::addColumn<bool>("fixed");
    QTest::newRow("resizable") << false;
    QTest::newRow("fixed size") << true; // not maximised along with its neighbour at all
}

// Qt maximises a frame shown while the active one is maximised, before the frame has
// been sized: fitted, it stays maximised over the whole area, and restored it has the size
// its window asked for, not that of a bare title bar.
void WindowKitTest::frameBesideAMaximisedOneIsFittedForItsRestoring()
{
    QFETCH(bool, fixed);
    Area a;
    a.area.addSubWindow(new QWidget)->showMaximized();
    auto *child = new QWidget;
    if (fixed)
        child->setFixedSize(300, 200);
    QMdiSubWindow *sub = a.area.addSubWindow(child);
    sub->show();
    QVERIFY(sub->isMaximized());
    fitIntoArea(sub, QSize(300, 200));
    QCOMPARE(sub->isMaximized(), !fixed);
    if (!fixed) {
        QCOMPARE(sub->geometry(), a.area.viewport()->rect());
        sub->showNormal();
    }
    QCOMPARE(child->size(), QSize(300, 200));
    QVERIFY(a.area.viewport()->rect().contains(sub->geometry()));
}

// Centring a maximised frame leaves it maximised, and centred for when it is restored.
void WindowKitTest::maximisedFrameIsCentredForItsRestoring()
{
    Area a;
    auto *child = new QWidget;
    QMdiSubWindow *sub = a.area.addSubWindow(child);
    sub->setGeometry(10, 20, 300, 200);
    sub->showMaximized();
    CenterInMDI(child);
    QVERIFY(sub->isMaximized());
    QCOMPARE(sub->geometry(), a.area.viewport()->rect());
    sub->showNormal();
    const QSize client = a.area.viewport()->size();
    QCOMPARE(sub->geometry(), QRect(QPoint((client.width() - 300) / 2, (client.height() - 200) / 2), QSize(300, 200)));
}

// Two windows that maximise when activated, opened within one event-loop turn: the
// maximise left over for the first does not take activation back from the second, which
// ends maximised, and the frames settle.
void WindowKitTest::windowsOpenedInOneGoLeaveTheLastMaximised()
{
    Area a;
    a.area.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&a.area));
    QList<QMdiSubWindow *> frames;
    for (int i = 0; i < 2; ++i) {
        auto *window = new QWidget;
        maximiseWhenActivated(window);
        QMdiSubWindow *sub = a.area.addSubWindow(window);
        sub->resize(300, 200);
        sub->show();
        a.area.setActiveSubWindow(sub);
        frames << sub;
    }
    QSignalSpy changes(frames[0], &QMdiSubWindow::windowStateChanged);
    letDeferredWorkRun();
    QCOMPARE(a.area.activeSubWindow(), frames[1]);
    QVERIFY(frames[1]->isMaximized());
    const qsizetype settled = changes.count();
    letDeferredWorkRun();
    QCOMPARE(changes.count(), settled);
}

void WindowKitTest::freeWindowIsCentredOverTheAreaOfThatMoment()
{
    Area a;
    QMdiArea *target = nullptr;
    QWidget window;
    window.resize(200, 100);
    CenterInMDIOnFirstShow(&window, [&target] { return target; });
    target = &a.area; // known only by the time the window shows
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY((window.frameGeometry().center() - a.globalCentre()).manhattanLength() <= 2);
}

void WindowKitTest::freeWindowWithoutAreaStaysWhereItIs()
{
    QWidget window;
    window.setGeometry(30, 40, 200, 100);
    CenterInMDIOnFirstShow(&window, [] { return nullptr; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    letDeferredWorkRun();
    QCOMPARE(window.geometry(), QRect(30, 40, 200, 100));
}

void WindowKitTest::singleInstanceUntilClosed()
{
    Probe &first = singleInstance<Probe>(1);
    QCOMPARE(first.tag, 1);
    QCOMPARE(&singleInstance<Probe>(2), &first); // later arguments are not used
    const int tag = 3;
    QCOMPARE(&singleInstance<Probe>(tag), &first); // however they are passed

    QPointer<Probe> closed = &first;
    first.show();
    QVERIFY(first.close());
    QVERIFY(first.isClosed());
    Probe &second = singleInstance<Probe>(4);
    QVERIFY(closed); // still waiting for its deletion, and not handed out again
    QVERIFY(&second != closed.data());
    QCOMPARE(second.tag, 4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(closed.isNull());
    QCOMPARE(&singleInstance<Probe>(5), &second);

    delete &second;
    Probe &third = singleInstance<Probe>(6);
    QCOMPARE(third.tag, 6);
    delete &third;
}

void WindowKitTest::waitCursorIsRestoredWhenAnExceptionLeaves()
{
    QVERIFY(!QApplication::overrideCursor());
    try {
        const WaitCursor outer;
        {
            const WaitCursor inner;
        }
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw std::runtime_error("render failed");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(!QApplication::overrideCursor());
}

void WindowKitTest::busyOverlayIsCentredAndGoneWhenAnExceptionLeaves()
{
    QWidget over;
    over.resize(600, 400);
    over.show();
    QVERIFY(QTest::qWaitForWindowExposed(&over));
    try {
        const BusyOverlay busy(&over, QStringLiteral("Picture6"), QStringLiteral("正在提取凭证数据，请稍等......"),
                               QStringLiteral("Label4"));
        const QList<QWidget *> shown = over.findChildren<QWidget *>(QStringLiteral("Picture6"));
        QCOMPARE(shown.size(), 1);
        QWidget *notice = shown.first();
        QVERIFY(notice->isVisible());
        QVERIFY(qAbs(notice->geometry().center().x() - over.rect().center().x()) <= 1);
        QVERIFY(qAbs(notice->geometry().center().y() - over.rect().center().y()) <= 1);
        auto *text = notice->findChild<QLabel *>(QStringLiteral("Label4"));
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("正在提取凭证数据，请稍等......"));
        // The whole text shows, not clipped by the box.
        QVERIFY(notice->width() > text->sizeHint().width() && notice->height() > text->sizeHint().height());
        throw std::runtime_error("listing failed");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(over.findChildren<QWidget *>(QStringLiteral("Picture6")).isEmpty());
    QVERIFY(over.findChildren<QWidget *>(QStringLiteral("Label4")).isEmpty());
}

void WindowKitTest::enterClicksTheFocusedButton_data()
{
    // A work window is no dialog: Qt's buttons there let Enter pass; in a dialog Qt's own
    // handling must not click a second time.
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicks");
    QTest::newRow("work window, Return") << false << int(Qt::Key_Return) << int(Qt::NoModifier) << true << 1;
    QTest::newRow("work window, keypad Enter") << false << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << 1;
    QTest::newRow("dialog, Return") << true << int(Qt::Key_Return) << int(Qt::NoModifier) << true << 1;
    QTest::newRow("Ctrl+Return") << false << int(Qt::Key_Return) << int(Qt::ControlModifier) << true << 0;
    QTest::newRow("another key") << false << int(Qt::Key_A) << int(Qt::NoModifier) << true << 0;
    QTest::newRow("disabled button") << false << int(Qt::Key_Return) << int(Qt::NoModifier) << false << 0;
}

void WindowKitTest::enterClicksTheFocusedButton()
{
    QFETCH(bool, dialog);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, enabled);
    EnterClicksButton::install();
    EnterClicksButton::install(); // once is enough, twice still clicks once
    QDialog box;
    QWidget plain;
    QWidget *window = dialog ? static_cast<QWidget *>(&box) : &plain;
    auto *button = new QPushButton(QStringLiteral("确定"), window);
    auto *tick = new QCheckBox(QStringLiteral("选择"), window);
    tick->move(0, 40);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    button->setEnabled(enabled);
    const QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTEST(int(clicked.count()), "clicks");
    // A focused check box is no push button: Enter leaves it as it is.
    tick->setFocus();
    QTRY_VERIFY(tick->hasFocus());
    QTest::keyClick(tick, Qt::Key_Return);
    QVERIFY(!tick->isChecked());
}

NORVANE_TEST_CLASS(WindowKitTest)
#include "WindowKitTest.moc"
