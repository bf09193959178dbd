#include "DemoApplicationRig.h"
#include "FlexGrid.h"
#include "MenuTree.h"
#include "TestRegistry.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {

// Whether a window shows something to work on: a grid with data rows, a tree or a list
// with entries, a box to choose from, or a report box with its opening text (a window
// that reports on what the user types in).
bool showsRows(const QWidget *window)
{
    for (const FlexGrid *grid : window->findChildren<FlexGrid *>())
        if (grid->rows() > grid->fixedRows())
            return true;
    for (const QTreeWidget *tree : window->findChildren<QTreeWidget *>())
        if (tree->topLevelItemCount() > 0)
            return true;
    for (const QListWidget *list : window->findChildren<QListWidget *>())
        if (list->count() > 0)
            return true;
    for (const QComboBox *box : window->findChildren<QComboBox *>())
        if (box->count() > 0)
            return true;
    for (const QPlainTextEdit *report : window->findChildren<QPlainTextEdit *>())
        if (!report->toPlainText().isEmpty())
            return true;
    return false;
}

// Whether the widget lies in the content of a scrolled view (a grid's cells, a scrolled
// panel), where it may be out of sight by design.
bool insideScrolledContent(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto *view = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()); view && view->viewport() == p)
            return true;
    return false;
}

// The controls of the window that it shows but that lie, wholly or in part, outside it.
QStringList controlsOutside(const QWidget *window)
{
    QStringList out;
    const QRect inside = window->rect();
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(window) || insideScrolledContent(w, window))
            continue;
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!inside.contains(at))
            out << QStringLiteral("%1 %2 at %3,%4 %5x%6")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                       .arg(at.x())
                       .arg(at.y())
                       .arg(at.width())
                       .arg(at.height());
    }
    return out;
}

// What is wrong with where a child frame shows (nothing when all is well): the frame lies
// inside the area, its window fills it and shows every control whole.
QString placementFault(const QMdiSubWindow *sub, const QMdiArea *area)
{
    if (!area->viewport()->rect().contains(sub->geometry()))
        return QStringLiteral("at %1,%2 %3x%4 in %5x%6")
            .arg(sub->x())
            .arg(sub->y())
            .arg(sub->width())
            .arg(sub->height())
            .arg(area->viewport()->width())
            .arg(area->viewport()->height());
    // No controls crowded into a corner of an empty frame.
    if (sub->widget()->geometry() != sub->contentsRect())
        return QStringLiteral("does not fill its frame");
    if (const QStringList outside = controlsOutside(sub->widget()); !outside.isEmpty())
        return outside.join(QStringLiteral("; "));
    return {};
}

// The date boxes whose text is not digits and separators (a month's English name).
QStringList datesInWords(const QWidget *window)
{
    QStringList out;
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]"));
    for (const QDateTimeEdit *box : window->findChildren<QDateTimeEdit *>())
        if (box->text().contains(letters))
            out << box->objectName() + u' ' + box->text();
    return out;
}

// The menu entries whose window is built, in menu order.
QList<MenuEntry> builtWindows(DemoApplicationRig &r)
{
    QList<MenuEntry> out;
    for (const MenuEntry &entry : MenuTree::entries())
        if (entry.action == MenuEntry::Action::OpenWindow && r.app.windows().contains(entry.name))
            out << entry;
    return out;
}

// Shows the main window at the size it has on a 1920 x 1080 screen.
void showOnFullHdScreen(DemoApplicationRig &r)
{
    r.main().showNormal();
    r.main().resize(1920, 1080);
    QTRY_COMPARE(r.main().size(), QSize(1920, 1080));
}

} // namespace

// The finance manager of the demo company holds every right: every built window opens
// from its menu item through the real main window, with rows and without a message.
class DemoSmokeTest : public QObject {
    Q_OBJECT
private slots:
    void everyBuiltWindowOpensWithRows();
    void everyWindowOpensInsideTheWorkArea();
    void everyDateBoxStartsAtTheFirstStoredDay();
    void everyWindowOpensBesideAMaximisedWindow_data();
    void everyWindowOpensBesideAMaximisedWindow();
};

void DemoSmokeTest::everyBuiltWindowOpensWithRows()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    int opened = 0;
    for (const MenuEntry &entry : builtWindows(r)) {
        QVERIFY2(r.main().menuItem(entry.name)->isEnabled(), qPrintable(entry.name));
        QMdiSubWindow *sub = r.open(entry.name);
        QVERIFY2(sub, qPrintable(entry.name));
        QCOMPARE(sub->widget()->objectName(), entry.windowName);
        QVERIFY2(sub->widget()->isVisible(), qPrintable(entry.name));
        QVERIFY2(showsRows(sub->widget()), qPrintable(entry.name));
        QCOMPARE(r.prompt.texts(), QStringList());
        ++opened;
    }
    QVERIFY(opened > 0);
}

// On a work area of a 1920 x 1080 screen, every window's frame lies inside the area and
// shows every control of the window whole; its date boxes show dates in figures.
void DemoSmokeTest::everyWindowOpensInsideTheWorkArea()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    showOnFullHdScreen(r);
    QMdiArea *area = r.main().mdiArea();
    for (const MenuEntry &entry : builtWindows(r)) {
        QMdiSubWindow *sub = r.open(entry.name);
        QVERIFY2(sub, qPrintable(entry.name));
        QTest::qWait(20); // centring and maximising run one event-loop turn after showing
        const QString fault = placementFault(sub, area);
        QVERIFY2(fault.isEmpty(), qPrintable(entry.name + QStringLiteral(": ") + fault));
        const QStringList words = datesInWords(sub->widget());
        QVERIFY2(words.isEmpty(), qPrintable(entry.name + QStringLiteral(": ") + words.join(QStringLiteral("; "))));
        sub->close();
    }
}

// No date box offers a day the server cannot store (Qt's own boxes start at 1752-09-14).
void DemoSmokeTest::everyDateBoxStartsAtTheFirstStoredDay()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    int boxes = 0;
    for (const MenuEntry &entry : builtWindows(r)) {
        QMdiSubWindow *sub = r.open(entry.name);
        QVERIFY2(sub, qPrintable(entry.name));
        for (QDateTimeEdit *box : sub->widget()->findChildren<QDateTimeEdit *>()) {
            const QString where = entry.name + u' ' + box->objectName();
            QVERIFY2(box->minimumDate() == QDate(1753, 1, 1), qPrintable(where));
            box->setDate(QDate(1752, 12, 31));
            QVERIFY2(box->date() == QDate(1753, 1, 1), qPrintable(where));
            ++boxes;
        }
        sub->close();
    }
    QVERIFY(boxes > 0);
}

void DemoSmokeTest::everyWindowOpensBesideAMaximisedWindow_data()
{
    QTest::addColumn<QString>("neighbour");
    for (const char *neighbour : {"收入凭证审核", "税务注销"})
        QTest::newRow(neighbour) << QString::fromUtf8(neighbour);
}

// Qt maximises a window opened while the active one is maximised. On the work area of a
// 1920 x 1080 screen every window opened beside a maximised one shows whole: maximised
// over the whole area, or inside it; a maximised one restored shows whole too, not shrunk
// to its title bar.
void DemoSmokeTest::everyWindowOpensBesideAMaximisedWindow()
{
    QFETCH(QString, neighbour);
    DemoApplicationRig r;
    QVERIFY(r.started);
    showOnFullHdScreen(r);
    QMdiArea *area = r.main().mdiArea();
    for (const MenuEntry &entry : builtWindows(r)) {
        if (entry.name == neighbour)
            continue;
        QMdiSubWindow *maximised = r.open(neighbour);
        QTRY_VERIFY2(maximised->isMaximized(), qPrintable(entry.name));
        QMdiSubWindow *sub = r.open(entry.name);
        QTest::qWait(20); // centring and maximising run one event-loop turn after showing
        QCOMPARE(area->activeSubWindow(), sub);
        if (sub->isMaximized()) {
            const QString fault = placementFault(sub, area);
            QVERIFY2(sub->geometry() == area->viewport()->rect() && fault.isEmpty(),
                     qPrintable(entry.name + QStringLiteral(" maximised: ") + fault));
            sub->showNormal();
        }
        const QString fault = placementFault(sub, area);
        QVERIFY2(fault.isEmpty(), qPrintable(entry.name + QStringLiteral(": ") + fault));
        sub->close();
    }
}

NORVANE_TEST_CLASS(DemoSmokeTest)
#include "DemoSmokeTest.moc"
