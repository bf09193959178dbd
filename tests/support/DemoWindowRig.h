#pragma once

#include "DemoDatabase.h"
#include "RecordingShell.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestDatabase.h"
#include "Widgets.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <optional>
#include <utility>

// The rows a window test brings along, run into an empty schema, and the login the
// window opens under (none by default).
struct Fixture {
    QString sql;
    LoginFields login = {};
};

// The rig's data when it is the demo company and the window takes arguments.
struct DemoCompany {};

// A work window, shown, with the test's prompt and shell: on a fresh copy of the demo
// company (for the smoke test of a window), or on an empty schema with the test's own
// rows (for tests of behaviour, which must not change when the demo company grows).
// The window is made from the session and whatever arguments follow the data.
template <class Window>
struct DemoWindowRig {
    QTemporaryDir dir;
    std::optional<TestDatabase> fixtureDb;
    ScriptedPrompt prompt;
    RecordingShell shell;
    Session session{prompt, shell};
    std::unique_ptr<Window> window;

    DemoWindowRig() : DemoWindowRig(DemoCompany{}) {}
    template <class... Args>
    explicit DemoWindowRig(DemoCompany, Args &&...windowArgs)
    {
        start(ConnectionTarget::sqlite(DemoDatabase::ensure(dir.path())), std::forward<Args>(windowArgs)...);
    }
    template <class... Args>
    explicit DemoWindowRig(const Fixture &fixture, Args &&...windowArgs)
    {
        fixtureDb.emplace(fixture.sql);
        session.context().setFields(fixture.login);
        start(fixtureDb->target(), std::forward<Args>(windowArgs)...);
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

private:
    template <class... Args>
    void start(const ConnectionTarget &target, Args &&...windowArgs)
    {
        QVERIFY(session.openConnection(target));
        window = std::make_unique<Window>(session, std::forward<Args>(windowArgs)...);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
};
