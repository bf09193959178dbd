/*
 * Checks how the system information tool is found from two registry values, and what the user is
 * told when it cannot be started. The registry and the file check are passed in as functions, so a
 * hash and a list of paths stand in for the real machine.
 */
#include "AboutWindow.h"
#include "ScriptedPrompt.h"
#include "SystemInfoTool.h"
#include "TestRegistry.h"

#include <QHash>
#include <QTest>

namespace {

const QString PathKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO|PATH");
const QString FolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location|MSINFO");

// The registry and file list are copied into the functions, but checked is kept as a pointer and
// must outlive the returned tool. It records each path whose existence was asked about.
SystemInfoTool toolWith(const QHash<QString, QString> &registry, const QStringList &files, QStringList *checked)
{
    return SystemInfoTool(
        [registry](const QString &key, const QString &value) -> std::optional<QString> {
            const auto it = registry.constFind(key + u'|' + value);
            return it == registry.constEnd() ? std::nullopt : std::optional<QString>(*it);
        },
        [files, checked](const QString &path) {
            checked->append(path);
            return files.contains(path);
        });
}

} // namespace

class SystemInfoToolTest : public QObject {
    Q_OBJECT
private slots:
    void findsTool_data();
    void findsTool();
    void failedStartIsReported();
};

void SystemInfoToolTest::findsTool_data()
{
    QTest::addColumn<QString>("pathValue");
    QTest::addColumn<QString>("folderValue");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("found");
    QTest::addColumn<int>("existenceChecks");
    // The PATH value wins over the folder and is returned unchecked: the file list is empty, yet
    // the path is found with 0 checks.
    QTest::newRow("path given, not checked") << "C:\\x\\msinfo32.exe" << "C:\\y" << QStringList{} << "C:\\x\\msinfo32.exe" << 0;
    // The file name is appended to the folder, and the list compares by case, so it must be
    // spelled exactly like this.
    QTest::newRow("folder with the tool") << "" << "C:\\y" << QStringList{"C:\\y\\MSINFO32.EXE"} << "C:\\y\\MSINFO32.EXE" << 1;
    QTest::newRow("folder without the tool") << "" << "C:\\y" << QStringList{} << "" << 1;
    QTest::newRow("nothing recorded") << "" << "" << QStringList{} << "" << 0;
}

void SystemInfoToolTest::findsTool()
{
    QFETCH(QString, pathValue);
    QFETCH(QString, folderValue);
    QFETCH(QStringList, files);
    QFETCH(QString, found);
    QFETCH(int, existenceChecks);
    QHash<QString, QString> registry;
    // An empty column means the value is absent, so the reader returns nullopt and not an empty
    // string.
    if (!pathValue.isEmpty())
        registry.insert(PathKey, pathValue);
    if (!folderValue.isEmpty())
        registry.insert(FolderKey, folderValue);
    QStringList checked;
    const auto path = toolWith(registry, files, &checked).path();
    QCOMPARE(path.value_or(QString()), found);
    QCOMPARE(checked.size(), existenceChecks);
}

void SystemInfoToolTest::failedStartIsReported()
{
    ScriptedPrompt prompt;
    // Both lists are declared before the window because its functions write to them.
    QStringList checked, started;
    // The starter notes the path and returns false, which stands for a failed start.
    AboutWindow about(prompt, toolWith({{PathKey, QStringLiteral("C:\\x.exe")}}, {}, &checked),
                      [&started](const QString &p) { started << p; return false; });
    about.StartSysInfo();
    QCOMPARE(started, QStringList{QStringLiteral("C:\\x.exe")});
    QCOMPARE(prompt.texts(), QStringList{QStringLiteral("此时系统信息不可用")});
    QCOMPARE(prompt.shown()[0].icon, Prompt::Icon::None);
}

NORVANE_TEST_CLASS(SystemInfoToolTest)
#include "SystemInfoToolTest.moc"
