#include "DemoApplicationRig.h"
#include "FlexGrid.h"
#include "MenuTree.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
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

// What is wrong with where a top-level window (a dialog, a free-standing window) shows:
// its frame must lie inside the main window's work area, below the menus and banner.
QString workAreaFault(const QWidget *window, const QMdiArea *area)
{
    const QRect work(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
    const QRect at = window->frameGeometry();
    if (work.contains(at))
        return {};
    return QStringLiteral("%1 at %2,%3 %4x%5 outside %6,%7 %8x%9")
        .arg(window->objectName())
        .arg(at.x())
        .arg(at.y())
        .arg(at.width())
        .arg(at.height())
        .arg(work.x())
        .arg(work.y())
        .arg(work.width())
        .arg(work.height());
}

// The shown top-level window of that name, or null.
QWidget *shownWindow(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name)
            return w;
    return nullptr;
}

// Runs `open`, which shows a modal window; once that has shown, `inside` runs in it and
// the window closes. False when no modal window showed.
bool withModal(const std::function<void()> &open, const std::function<void(QWidget *)> &inside)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || seen)
            return;
        seen = true;
        poll.stop();
        QTest::qWait(50); // placed one event-loop turn after showing
        inside(modal);
        modal->close();
    });
    poll.start();
    open(); // returns once the window has closed, or at once for a window opened with open()
    return QTest::qWaitFor([&seen] { return seen; });
}

// Shows the main window at the size it has on a 1920 x 1080 screen.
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
    void windowsOpenedFromWindowsOpenInsideTheWorkArea();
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
    r.showOnFullHdScreen();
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
    r.showOnFullHdScreen();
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

// The windows that work windows open (dialogs, free-standing windows, child windows
// cascaded over others) open inside the work area of a 1920 x 1080 screen too.
void DemoSmokeTest::windowsOpenedFromWindowsOpenInsideTheWorkArea()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    r.showOnFullHdScreen();
    QMdiArea *area = r.main().mdiArea();
    QStringList faults;
    const auto checkShown = [&](const QString &name) {
        QWidget *w = nullptr;
        QTRY_VERIFY2((w = shownWindow(name)), qPrintable(name));
        QTest::qWait(50);
        if (const QString fault = workAreaFault(w, area); !fault.isEmpty())
            faults << fault;
        w->close();
    };
    const auto checkModal = [&](QWidget *modal) {
        if (const QString fault = workAreaFault(modal, area); !fault.isEmpty())
            faults << fault;
    };

    // Cascaded over the windows before them, the issue window and its records window.
    for (const char *before : {"票据管理人员设置", "税控机设置", "票据簿共用设置", "票据入库"})
        r.open(QString::fromUtf8(before));
    QMdiSubWindow *issue = r.open(QStringLiteral("票据领用"));
    for (QMdiSubWindow *sub : area->subWindowList())
        sub->showNormal(); // each where it was opened
    QTest::qWait(20);
    clickButton(issue->widget(), "Command3");
    QTest::qWait(20);
    QMdiSubWindow *records = area->activeSubWindow();
    QCOMPARE(records->widget()->objectName(), QStringLiteral("Frm票据领用记录"));
    records->showNormal();
    for (QMdiSubWindow *sub : {issue, records})
        if (const QString fault = placementFault(sub, area); !fault.isEmpty())
            faults << sub->widget()->objectName() + u' ' + fault;
    // Its preview of a record.
    auto *recordList = records->widget()->findChild<FlexGrid *>(QStringLiteral("MSFlexGrid1"));
    QVERIFY(recordList && recordList->rows() > 1);
    clickCell(recordList, 1, 1);
    clickButton(records->widget(), "Command6");
    checkShown(QStringLiteral("frm打印预览"));
    r.main().closeChildren();

    // The records of tax cancellations.
    QMdiSubWindow *cancel = r.open(QStringLiteral("税务注销"));
    clickButton(cancel->widget(), "Command3");
    checkShown(QStringLiteral("frm票据税务注销记录"));
    r.main().closeChildren();

    // A book's detail, its receipt list and that list's export.
    QMdiSubWindow *stock = r.open(QStringLiteral("票据入库"));
    clickButton(stock->widget(), "Command7"); // the query, as it stands
    clickButton(stock->widget(), "Command6");
    auto *books = stock->widget()->findChild<FlexGrid *>(QStringLiteral("MSFlexGrid1"));
    QVERIFY(books && books->rows() > 1);
    const int view = [books] {
        for (int c = 0; c < books->cols(); ++c)
            if (books->text(0, c).trimmed() == QStringLiteral("查看"))
                return c;
        return -1;
    }();
    QVERIFY(view >= 0);
    QVERIFY(withModal([&] { clickCell(books, 1, view); }, [&](QWidget *detail) {
        checkModal(detail);
        clickButton(detail, "Command3");
        clickButton(detail, "Command6");
        checkShown(QStringLiteral("frmToExcel"));
    }));
    r.main().closeChildren();

    // The receipt voucher print window of the three-page demo voucher.
    QMdiSubWindow *audit = r.showAuditedVoucher(QStringLiteral("SR-2026-3000"));
    QVERIFY(audit);
    QVERIFY(withModal([&] { clickButton(audit->widget(), "Command5"); }, [&](QWidget *print) {
        checkModal(print);
        // Its page buttons are in view, under the paper or at the foot of the view.
        auto *paper = print->findChild<QAbstractScrollArea *>(QStringLiteral("Picture1"));
        for (int i = 0; i < 4; ++i) {
            auto *button = print->findChild<QPushButton *>(QStringLiteral("Command4(%1)").arg(i));
            const QRect at(button->mapTo(paper->viewport(), QPoint(0, 0)), button->size());
            if (!paper->viewport()->rect().contains(at))
                faults << button->objectName() + QStringLiteral(" out of view");
        }
    }));
    r.main().closeChildren();

    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

NORVANE_TEST_CLASS(DemoSmokeTest)
#include "DemoSmokeTest.moc"
