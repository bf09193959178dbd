#pragma once

#include "Application.h"
#include "DemoDatabase.h"
#include "MainWindow.h"
#include "RecordingShell.h"
#include "ScriptedPrompt.h"
#include "Session.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

// The real application on a fresh copy of the demo company, its user handed over by
// the main program. Header-only: the test executables that use it link the program's
// application library.
struct DemoApplicationRig {
    // The hand-over fields of the demo's finance manager, who holds every right.
    static QString financeManager()
    {
        return QStringLiteral("1003{}刘芳{}0101{}财务部{}CW01{}财务经理{}02{}职能部门{}01{}管理岗");
    }

    QTemporaryDir dir;
    ScriptedPrompt prompt;
    RecordingShell shell;
    Session session{prompt, shell};
    AppSettings settings;
    Application app{session, [this] { return settings; }};

    // Starts with the ten hand-over fields of a demo post; check `started`.
    explicit DemoApplicationRig(const QString &postFields = financeManager())
    {
        settings.connection = ConnectionTarget::sqlite(DemoDatabase::ensure(dir.path()));
        started = app.start(postFields + QStringLiteral("【】Provider=SQLite;Data Source='%1'【】滨江物业")
                                             .arg(settings.connection.file))
                  && QTest::qWaitForWindowExposed(app.mainWindow());
    }

    MainWindow &main() { return *app.mainWindow(); }
    // The main window at 1920 × 1080, as on a full-HD screen.
    void showOnFullHdScreen()
    {
        main().showNormal();
        main().resize(1920, 1080);
        QTRY_COMPARE(main().size(), QSize(1920, 1080));
    }
    // Triggers a menu item and gives the child frame then active (null when none).
    QMdiSubWindow *open(const QString &menuItem)
    {
        main().menuItem(menuItem)->trigger();
        return main().mdiArea()->activeSubWindow();
    }
    // Opens 收入凭证审核 and clicks the voucher of that number in its tree; the child
    // frame, or null when the voucher is not listed.
    QMdiSubWindow *showAuditedVoucher(const QString &number)
    {
        QMdiSubWindow *audit = open(QStringLiteral("收入凭证审核"));
        auto *tree = audit ? audit->widget()->findChild<QTreeWidget *>(QStringLiteral("TreeView1")) : nullptr;
        const QList<QTreeWidgetItem *> found =
            tree ? tree->findItems(number, Qt::MatchStartsWith | Qt::MatchRecursive) : QList<QTreeWidgetItem *>();
        if (found.isEmpty())
            return nullptr;
        tree->setCurrentItem(found.first());
        emit tree->itemClicked(found.first(), 0);
        return audit;
    }

    bool started = false;
};
