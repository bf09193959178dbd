#include "Application.h"
#include "DemoDatabase.h"
#include "FlexGrid.h"
#include "MainWindow.h"
#include "MenuTree.h"
#include "RecordingShell.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Whether a window shows something to work on: a grid with data rows, a tree or a list
// with entries, or a box to choose from.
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
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    RecordingShell shell;
    Session session{prompt, shell};
    AppSettings settings;
    settings.connection = ConnectionSpec::sqlite(DemoDatabase::ensure(dir.path()));
    Application app{session, [&settings] { return settings; }};
    QVERIFY(app.start(QStringLiteral("1003{}刘芳{}0101{}财务部{}CW01{}财务经理{}02{}职能部门{}01{}管理岗"
                                     "【】Provider=SQLite;Data Source='%1'【】滨江物业")
                          .arg(settings.connection.file)));
    QVERIFY(QTest::qWaitForWindowExposed(app.mainWindow()));
    int opened = 0;
    for (const MenuEntry &entry : MenuTree::entries()) {
        if (entry.action != MenuEntry::Action::OpenWindow || !app.windows().contains(entry.name))
            continue;
        QAction *item = app.mainWindow()->menuItem(entry.name);
        QVERIFY2(item->isEnabled(), qPrintable(entry.name));
        item->trigger();
        QMdiSubWindow *sub = app.mainWindow()->mdiArea()->activeSubWindow();
        QVERIFY2(sub, qPrintable(entry.name));
        QCOMPARE(sub->widget()->objectName(), entry.windowName);
        QVERIFY2(sub->widget()->isVisible(), qPrintable(entry.name));
        QVERIFY2(showsRows(sub->widget()), qPrintable(entry.name));
        QCOMPARE(prompt.texts(), QStringList());
        ++opened;
    }
    QVERIFY(opened > 0);
}

NORVANE_TEST_CLASS(DemoSmokeTest)
#include "DemoSmokeTest.moc"
