#include "AppInfo.h"
#include "AppSettings.h"
#include "DemoDatabase.h"
#include "OfficeLocale.h"
#include "Application.h"
#include "QtPrompt.h"
#include "Session.h"
#include "Shell.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>

namespace {

// `--hash-password`: reads a password from standard input and prints the value of
// the "SuperUser"/"PasswordHash" setting of the machine's store for it.
int printPasswordHash()
{
    QTextStream in(stdin);
    const QString password = in.readLine();
    if (password.isEmpty()) {
        std::fputs("no password given\n", stderr);
        return 1;
    }
    QTextStream(stdout) << SuperUser::hashPassword(password) << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    OfficeLocale::prepareEnvironment();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Norvane"));
    QApplication::setApplicationName(QStringLiteral("norvane-finance"));
    OfficeLocale::install(app);

    QStringList args = QApplication::arguments().mid(1);
    if (args == QStringList{QStringLiteral("--hash-password")})
        return printPasswordHash();

    QtPrompt prompt;
    Login::SettingsSource settings = [] { return AppSettings::load(); };
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    if (demo) {
        QString file;
        try {
            file = DemoDatabase::ensure(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        } catch (const DbError &e) {
            prompt.message(e.message(), AppInfo::title(), Prompt::Icon::Critical);
            return 1;
        }
        // The demo company, whatever the user's own settings say about databases.
        settings = [file] {
            AppSettings s = AppSettings::load();
            s.connection = ConnectionTarget::sqlite(file);
            s.companyName = DemoDatabase::companyName();
            return s;
        };
    }

    DesktopShell shell;
    Session session(prompt, shell);
    Application application(session, settings);
    // The command line is read here only, so a later log-off can switch user and post.
    if (!application.start(demo ? QString() : args.join(u' ')))
        return 0;
    return QApplication::exec();
}
