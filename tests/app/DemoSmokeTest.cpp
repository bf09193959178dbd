#include "DemoApplicationRig.h"
#include "FlexGrid.h"
#include "MenuTree.h"
#include "TestRegistry.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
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

} // namespace

// The finance manager of the demo company holds every right: every built window opens
// from its menu item through the real main window, with rows and without a message.
class DemoSmokeTest : public QObject {
    Q_OBJECT
private slots:
    void everyBuiltWindowOpensWithRows();
};

void DemoSmokeTest::everyBuiltWindowOpensWithRows()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    int opened = 0;
    for (const MenuEntry &entry : MenuTree::entries()) {
        if (entry.action != MenuEntry::Action::OpenWindow || !r.app.windows().contains(entry.name))
            continue;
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

NORVANE_TEST_CLASS(DemoSmokeTest)
#include "DemoSmokeTest.moc"
