#include "FlexGrid.h"
#include "TestRegistry.h"
#include "WheelRowScroll.h"
#include "WindowHelpers.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

void turnWheel(QWidget *target, int delta)
{
    QWheelEvent e(QPointF(10, 10), target->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

// A grid of 20 rows of which about five are in view.
struct Grid {
    QStandardItemModel model{20, 2};
    QTableView view;
    Grid()
    {
        view.setModel(&model);
        view.verticalHeader()->setDefaultSectionSize(20);
        view.resize(200, 5 * 20 + view.horizontalHeader()->sizeHint().height() + 2 * view.frameWidth());
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    int top() const { return view.verticalScrollBar()->value(); }
    void wheel(int delta) { turnWheel(view.viewport(), delta); }
};

// Turns the wheel over the rows of a grid when the grid loses the focus, and notes
// whether the rows moved.
class WheelOnFocusOut : public QObject {
public:
    explicit WheelOnFocusOut(QAbstractItemView *grid) : bar_(grid->verticalScrollBar()), viewport_(grid->viewport())
    {
        grid->installEventFilter(this);
    }
    bool turned = false, moved = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const int before = bar_->value();
            turnWheel(viewport_, -120);
            turnWheel(viewport_, -120);
            turned = true;
            moved = bar_->value() != before;
        }
        return false;
    }

private:
    QScrollBar *bar_;
    QWidget *viewport_;
};

} // namespace

class WindowHelpersTest : public QObject {
    Q_OBJECT
private slots:
    void wheelScrollsOneRowAfterClick();
    void wheelIsLeftAloneUntilClickedAndAfterFocusLoss();
    void wheelStopsAtTheEnds();
    void wheelLeavesGridInDestructionAlone();
    void centresChildAndFreeWindow();
    void everyFlexGridScrollsByRows();
};

void WindowHelpersTest::wheelScrollsOneRowAfterClick()
{
    Grid g;
    WheelRowScroll::attach(&g.view);
    QTest::mouseClick(g.view.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    g.wheel(-120);
    QCOMPARE(g.top(), 1);
    g.wheel(-360); // one row whatever the size of the turn
    QCOMPARE(g.top(), 2);
    g.wheel(120);
    QCOMPARE(g.top(), 1);
}

void WindowHelpersTest::wheelIsLeftAloneUntilClickedAndAfterFocusLoss()
{
    Grid g;
    WheelRowScroll::attach(&g.view);
    g.view.verticalScrollBar()->setValue(3);
    QFocusEvent out(QEvent::FocusOut);
    QTest::mouseClick(g.view.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QApplication::sendEvent(&g.view, &out);
    g.wheel(-120);
    QCOMPARE(g.top(), 3 + QApplication::wheelScrollLines()); // the view's own scrolling
    g.view.verticalScrollBar()->setValue(3);
    QTest::mouseClick(g.view.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    g.wheel(120);
    QCOMPARE(g.top(), 2);
}

void WindowHelpersTest::wheelStopsAtTheEnds()
{
    Grid g;
    WheelRowScroll::attach(&g.view);
    QTest::mouseClick(g.view.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    g.wheel(120);
    QCOMPARE(g.top(), 0);
    const int last = g.view.verticalScrollBar()->maximum();
    QVERIFY(last > 0);
    for (int i = 0; i < 40; ++i)
        g.wheel(-120);
    QCOMPARE(g.top(), last);
    // Uncovering the last row moves by two: from two short of the end straight to it.
    g.view.verticalScrollBar()->setValue(last - 2);
    g.wheel(-120);
    QCOMPARE(g.top(), last - 1);
}

void WindowHelpersTest::wheelLeavesGridInDestructionAlone()
{
    // A grid taken over by the wheel and holding the focus when it is destroyed: the
    // focus leaves it from the destructor, and a wheel turned then must not reach it.
    QWidget window;
    QStandardItemModel model(20, 2);
    auto *grid = new QTableView(&window);
    grid->setModel(&model);
    grid->resize(200, 120);
    WheelRowScroll::attach(grid);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(grid->hasFocus());
    turnWheel(grid->viewport(), -120);
    QCOMPARE(grid->verticalScrollBar()->value(), 1); // taken over
    WheelOnFocusOut probe(grid);
    delete grid;
    QVERIFY(probe.turned);
    QVERIFY(!probe.moved);
    turnWheel(&window, -120); // the window goes on without its grid
}

void WindowHelpersTest::centresChildAndFreeWindow()
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    auto *child = new QWidget;
    QMdiSubWindow *sub = area.addSubWindow(child);
    sub->resize(200, 100);
    sub->show();
    CenterInMDI(child);
    const QSize client = area.viewport()->size();
    QCOMPARE(sub->pos(), QPoint((client.width() - 200) / 2, (client.height() - 100) / 2));

    auto *big = new QWidget;
    QMdiSubWindow *bigSub = area.addSubWindow(big);
    bigSub->resize(client.width() + 100, 50);
    bigSub->show();
    CenterInMDI(big, &area);
    // A window wider than the area keeps its left edge, and its title bar, in view.
    QCOMPARE(bigSub->pos(), QPoint(0, (client.height() - 50) / 2));
}

void WindowHelpersTest::everyFlexGridScrollsByRows()
{
    FlexGrid grid;
    QList<QStringList> rows;
    for (int i = 0; i < 100; ++i)
        rows << QStringList{QString::number(i), QStringLiteral("x")};
    grid.setRows(rows);
    grid.resize(300, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(20, grid.viewport()->height() - 10));
    const int before = grid.verticalScrollBar()->value();
    QWheelEvent e(QPointF(20, 60), grid.viewport()->mapToGlobal(QPointF(20, 60)), QPoint(), QPoint(0, -120),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &e);
    QCOMPARE(grid.verticalScrollBar()->value(), before + 1);
}

NORVANE_TEST_CLASS(WindowHelpersTest)
#include "WindowHelpersTest.moc"
