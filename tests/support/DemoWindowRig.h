#pragma once

#include "DemoDatabase.h"
#include "RecordingShell.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "Widgets.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

// A work window on a fresh copy of the demo company, shown, with the test's prompt
// and shell.
template <class Window>
struct DemoWindowRig {
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    RecordingShell shell;
    Session session{prompt, shell};
    std::unique_ptr<Window> window;

    DemoWindowRig()
    {
        QVERIFY(session.openConnection(ConnectionSpec::sqlite(DemoDatabase::ensure(dir.path()))));
        window = std::make_unique<Window>(session);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    template <class T>
    T *get(const char *name) { return byName<T>(window.get(), QString::fromUtf8(name)); }
    void click(const char *button) { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }
    // The first node of a tree with that text, at any depth.
    QTreeWidgetItem *node(const char *tree, const QString &text)
    {
        const auto found = get<QTreeWidget>(tree)->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    QVariant scalar(const QString &sql, const QVariantList &params = {}) { return session.db().scalar(sql, params); }
};
