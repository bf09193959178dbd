#include "DragByBackground.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace {

// A window with a floating panel holding a button in its top-left corner.
struct PanelWindow {
    QWidget window;
    QWidget *panel = new QWidget(&window);
    QPushButton *button = new QPushButton(QStringLiteral("关闭"), panel);
    PanelWindow()
    {
        window.resize(600, 400);
        panel->setGeometry(100, 100, 200, 120);
        button->setGeometry(0, 0, 60, 24);
        DragByBackground::attach(panel);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // A press at `from`, a move to `to` with the button held, a release there.
    void drag(QWidget *on, const QPoint &from, const QPoint &to)
    {
        QTest::mousePress(on, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), on->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(on, &move);
        QTest::mouseRelease(on, Qt::LeftButton, {}, to);
    }
};

} // namespace

// A floating panel dragged by its background.
class PanelDragTest : public QObject {
    Q_OBJECT
private slots:
    void thePointHeldFollowsThePointer();
    void aControlOfThePanelDoesNotDragIt();
};

void PanelDragTest::thePointHeldFollowsThePointer()
{
    PanelWindow w;
    w.drag(w.panel, QPoint(150, 80), QPoint(90, 130));
    QCOMPARE(w.panel->pos(), QPoint(40, 150));
    // Once released, a move leaves the panel where it is; out of the window is allowed.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), w.panel->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                     Qt::NoButton, {});
    QApplication::sendEvent(w.panel, &move);
    QCOMPARE(w.panel->pos(), QPoint(40, 150));
    w.drag(w.panel, QPoint(150, 80), QPoint(-100, 80));
    QCOMPARE(w.panel->pos(), QPoint(-210, 150));
}

void PanelDragTest::aControlOfThePanelDoesNotDragIt()
{
    PanelWindow w;
    w.drag(w.button, QPoint(10, 10), QPoint(50, 60));
    QCOMPARE(w.panel->pos(), QPoint(100, 100));
}

NORVANE_TEST_CLASS(PanelDragTest)
#include "PanelDragTest.moc"
