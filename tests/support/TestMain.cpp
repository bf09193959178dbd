#include "Database.h"
#include "OfficeLocale.h"
#include "ServerTexts.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QTest>

#include <cstring>
#include <vector>

namespace TestRegistry {

std::vector<Entry> &entries()
{
    static std::vector<Entry> all;
    return all;
}

} // namespace TestRegistry

int main(int argc, char *argv[])
{
    // "--class Name" picks one class; every other argument goes to Qt Test.
    QString only;
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--class") == 0 && i + 1 < argc)
            only = QString::fromLocal8Bit(argv[++i]);
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    OfficeLocale::prepareEnvironment();
    QApplication app(count, args.data());
    QApplication::setOrganizationName(QStringLiteral("NorvaneTest"));
    QApplication::setApplicationName(QStringLiteral("norvane-finance-test"));
    // Windows under test see the office's locale, as the program's do.
    OfficeLocale::install(app);
    // Every connection any test or window opens builds and checks SQL Server's statements.
    Database::onEveryOpenForTest(ServerTexts::watch);
    int failures = 0;
    int ran = 0;
    for (const auto &entry : TestRegistry::entries()) {
        if (!only.isEmpty() && entry.name != only)
            continue;
        const std::unique_ptr<QObject> test = entry.make();
        failures += QTest::qExec(test.get(), count, args.data());
        ++ran;
    }
    if (ran == 0) {
        qWarning("no test class named %s", qPrintable(only));
        return 1;
    }
    for (const QString &text : ServerTexts::refused()) {
        qWarning("a statement SQL Server 2000 refuses: %s", qPrintable(text));
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
