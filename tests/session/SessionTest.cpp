/*
 * Tests how settings become a connection target and a super-user, and what a Session does with
 * that target. Most settings tests write INI text or keys into temporary folders and read them
 * back through AppSettings; the connection tests pass a target to Session::openConnection() and
 * look at the recorded prompt. Server tests run against loopback ports that refuse or drop the
 * connection, so no real database server is needed. The helpers at the top own the temporary
 * folders, the listening thread and the redirected settings paths, and undo their effects when
 * they go out of scope.
 */
#include "AppSettings.h"
#include "RecordingShell.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "SuperUser.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLibraryInfo>
#include <QPasswordDigestor>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <future>
#include <thread>

namespace {

// A loopback port that nobody listens on: the ODBC driver fails at once.
quint16 closedPort()
{
    // Listening without naming a port lets the system pick a free one; closing the probe leaves a
    // number that nothing answers on. A result of 0 means that listening failed.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// A loopback port whose listener hangs up on every connection at once, so that the
// driver's login fails quickly; the count tells whether the driver came to this port.
// The listener runs on a thread of its own: opening a connection blocks this one.
class HangUpPort {
public:
    // The constructor waits on the future until the thread has tried to listen, so port() has its
    // final value before anyone can call it.
    HangUpPort() : thread_([this] { serve(); }) { port_ = ready_.get_future().get(); }
    // The flag must be set before the join, or the loop would not end. The join itself is
    // required: destroying a std::thread that is still joinable terminates the program.
    ~HangUpPort()
    {
        stop_ = true;
        thread_.join();
    }
    quint16 port() const { return port_; }
    int connections() const { return connections_; }

private:
    void serve()
    {
        // Created inside the thread that uses it, since Qt sockets belong to the thread they were
        // made in.
        QTcpServer server;
        // The promise is fulfilled on failure as well, with 0; otherwise the constructor would
        // wait forever.
        ready_.set_value(server.listen(QHostAddress::LocalHost) ? server.serverPort() : 0);
        while (!stop_) {
            // Waits at most 20 ms and needs no event loop. A timeout just leads back to the check
            // of stop_, which keeps the destructor's wait short.
            if (!server.waitForNewConnection(20))
                continue;
            // One wait can leave several connections queued, so the queue is emptied before
            // waiting again.
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                // Counted before the hang-up, so a driver that has already seen its connection
                // drop is sure to be in the count.
                ++connections_;
                socket->abort();
                delete socket;
            }
        }
    }

    // Carries the port once from the listener thread to the constructor.
    std::promise<quint16> ready_;
    // Atomic, as is the count below, because one thread writes it while the other reads it. port_
    // needs no such care: only the constructing thread sets it.
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    quint16 port_ = 0;
    std::thread thread_; // last: it starts once the members above exist
};

// The settings of an INI file written by hand, as a user or an installer does.
AppSettings readIniText(const QString &text)
{
    // The folder is deleted on return, so the settings have to be read completely before that.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Norvane2011.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(text.toUtf8());
    // Closing flushes the text to disk; QSettings opens the path separately and could otherwise
    // find the file empty.
    file.close();
    QSettings store(path, QSettings::IniFormat);
    return AppSettings::read(store);
}

// The user's and the machine's INI stores moved into folders of the test's own, put
// back where Qt keeps them when the test ends.
class MovedStores {
public:
    MovedStores()
    {
        // setPath() affects only QSettings objects created later, so a MovedStores must exist
        // before AppSettings::load() is called.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, user_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, machine_.path());
    }
    ~MovedStores()
    {
        // The paths are global to the process, so later tests would inherit them. This body runs
        // before the members are destroyed, hence the paths are back before the folders vanish.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                           QLibraryInfo::path(QLibraryInfo::SettingsPath));
    }
    // Writes a super-user entry into the file the administrator (machine) or the user
    // edits by hand.
    void writeSuperUser(bool machine, const QString &name, const QString &hash)
    {
        const QTemporaryDir &dir = machine ? machine_ : user_;
        // Qt looks for an organization's folder with the application's file in it, hence the
        // repeated name. The object writes its values out when destroyed, so the entry is on disk
        // once this method returns.
        QSettings file(dir.filePath(QStringLiteral("Norvane2011/Norvane2011.ini")), QSettings::IniFormat);
        file.setValue(QStringLiteral("SuperUser/Name"), name);
        file.setValue(QStringLiteral("SuperUser/PasswordHash"), hash);
    }

private:
    QTemporaryDir user_, machine_;
};

// A hash in the stored form with the given strength.
QString storedHash(const QString &password, int iterations, int saltLength, int keyLength)
{
    // A constant salt is enough here: only its length matters to the rows that use it.
    const QByteArray salt(saltLength, 's');
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                                              iterations, quint64(keyLength));
    // The iteration count is filled in first, then salt and key together. Base64 contains neither
    // a colon nor a percent sign, so the fields stay separable and no inserted text is mistaken
    // for a placeholder.
    return QStringLiteral("pbkdf2-sha256:%1:%2:%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

} // namespace

class SessionTest : public QObject {
    Q_OBJECT
private slots:
    void superUserPasswordIsHashedAndSalted();
    void superUserNeedsBothSettings();
    void weakStoredHashMatchesNoPassword_data();
    void weakStoredHashMatchesNoPassword();
    void superUserComesFromTheMachinesStoreOnly_data();
    void superUserComesFromTheMachinesStoreOnly();
    void readsSettings();
    void readsIniFileAsWritten_data();
    void readsIniFileAsWritten();
    void readsTheEmbeddedFilesCacheSize_data();
    void readsTheEmbeddedFilesCacheSize();
    void serverAndPortReachTheDriver_data();
    void serverAndPortReachTheDriver();
    void opensEmbeddedDatabase();
    void serverFailureShowsReasonWithoutPassword_data();
    void serverFailureShowsReasonWithoutPassword();
};

void SessionTest::superUserPasswordIsHashedAndSalted()
{
    const QString a = SuperUser::hashPassword(QStringLiteral("abcdefghijkl1234"));
    const QString b = SuperUser::hashPassword(QStringLiteral("abcdefghijkl1234"));
    QVERIFY(a != b); // a fresh salt each time
    QVERIFY(!a.contains(QStringLiteral("abcdefghijkl1234")));
    const SuperUser su(QStringLiteral("zz"), a);
    QVERIFY(su.matches(QStringLiteral("zz"), QStringLiteral("abcdefghijkl1234")));
    // The name must match in case, and the password to the last character: a trailing blank or a
    // change of case is enough to fail.
    QVERIFY(!su.matches(QStringLiteral("ZZ"), QStringLiteral("abcdefghijkl1234")));
    QVERIFY(!su.matches(QStringLiteral("zz"), QStringLiteral("abcdefghijkl1234 ")));
    QVERIFY(!su.matches(QStringLiteral("zz"), QStringLiteral("ABCDEFGHIJKL1234")));
    QVERIFY(!SuperUser::verify(QStringLiteral("x"), QStringLiteral("plain-text-password")));
}

void SessionTest::superUserNeedsBothSettings()
{
    // An unconfigured super-user has nothing to compare with, and empty input must not count as
    // equal to that.
    QVERIFY(!SuperUser().matches(QString(), QString()));
    // A name without a stored hash must not let an empty password through.
    QVERIFY(!SuperUser(QStringLiteral("zz"), QString()).matches(QStringLiteral("zz"), QString()));
}

void SessionTest::weakStoredHashMatchesNoPassword_data()
{
    QTest::addColumn<int>("iterations");
    QTest::addColumn<int>("saltLength");
    QTest::addColumn<int>("keyLength");
    QTest::addColumn<bool>("accepted");
    // This row sits on the lower limit for iterations and key length: 119999 iterations or a
    // 31-byte key, each one less, are refused below. For the salt the rows show only that 16 bytes
    // pass and 1 does not.
    QTest::newRow("as the program writes it") << 120000 << 16 << 32 << true;
    QTest::newRow("stronger") << 150000 << 24 << 64 << true;
    QTest::newRow("fewer iterations") << 119999 << 16 << 32 << false;
    QTest::newRow("one iteration") << 1 << 16 << 32 << false;
    // A one-byte key is matched by about one wrong password in 256.
    QTest::newRow("one-byte key") << 120000 << 16 << 1 << false;
    QTest::newRow("shorter key") << 120000 << 16 << 31 << false;
    QTest::newRow("one-byte salt") << 120000 << 1 << 32 << false;
}

void SessionTest::weakStoredHashMatchesNoPassword()
{
    QFETCH(int, iterations);
    QFETCH(int, saltLength);
    QFETCH(int, keyLength);
    const QString password = QStringLiteral("abcdefghijkl2026");
    const QString hash = storedHash(password, iterations, saltLength, keyLength);
    // QTEST compares with the named column of the current row, so no QFETCH is needed for it.
    QTEST(SuperUser::verify(password, hash), "accepted");
    // Holds for each row: a hash that is strong enough must still reject a password that differs
    // in its last digit.
    QVERIFY(!SuperUser::verify(QStringLiteral("abcdefghijkl2027"), hash));
}

void SessionTest::superUserComesFromTheMachinesStoreOnly_data()
{
    QTest::addColumn<bool>("inUserStore");
    QTest::addColumn<bool>("inMachineStore");
    QTest::newRow("machine's store") << false << true;
    QTest::newRow("user's store") << true << false;
    QTest::newRow("both") << true << true;
}

void SessionTest::superUserComesFromTheMachinesStoreOnly()
{
    QFETCH(bool, inUserStore);
    QFETCH(bool, inMachineStore);
    MovedStores stores;
    const QString password = QStringLiteral("abcdefghijkl2026");
    // A user's own entry names another super-user with a password of the user's choice.
    if (inUserStore)
        stores.writeSuperUser(false, QStringLiteral("me"), SuperUser::hashPassword(QStringLiteral("mine-mine-mine")));
    // The plain password is kept in a variable because the check below needs it again; only its
    // hash goes into the store.
    if (inMachineStore)
        stores.writeSuperUser(true, QStringLiteral("zq"), SuperUser::hashPassword(password));

    // Loaded after both entries are written, since the result is a snapshot that the checks below
    // rely on.
    const SuperUser su = AppSettings::load().superUser;
    // The expectation follows the machine's column alone: with only a user's entry, the super-user
    // counts as not configured at all.
    QCOMPARE(su.isConfigured(), inMachineStore);
    QCOMPARE(su.matches(QStringLiteral("zq"), password), inMachineStore);
    // In the row with both entries this shows that the user's entry neither replaces the machine's
    // nor is accepted beside it.
    QVERIFY(!su.matches(QStringLiteral("me"), QStringLiteral("mine-mine-mine")));
}

void SessionTest::readsSettings()
{
    QTemporaryDir dir;
    // The same object is written and then read, so the values need not reach the disk in between.
    QSettings store(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    store.setValue(QStringLiteral("DBConfig/Svr"), QStringLiteral("db01,1433"));
    store.setValue(QStringLiteral("DBConfig/UID"), QStringLiteral("fin"));
    store.setValue(QStringLiteral("DBConfig/PWD"), QStringLiteral("p;w"));
    store.setValue(QStringLiteral("DBConfig/DBname"), QStringLiteral("wygl"));
    store.setValue(QStringLiteral("CompanyName/Name"), QStringLiteral("滨江物业"));
    AppSettings s = AppSettings::read(store);
    // Neither an edition nor a driver was stored, so these two checks pin the defaults.
    QCOMPARE(s.connection.engine, ConnectionTarget::Engine::SqlServer);
    QCOMPARE(s.connection.driver, QStringLiteral("FreeTDS"));
    QCOMPARE(s.connection.password, QStringLiteral("p;w"));
    QCOMPARE(s.connection.database, QStringLiteral("wygl"));
    QCOMPARE(s.companyName, QStringLiteral("滨江物业"));
    QVERIFY(!s.superUser.isConfigured());

    // The edition changes what DBname means: for SQLite it is taken as the path of the file, no
    // longer as the name of a database on a server.
    store.setValue(QStringLiteral("DBConfig/Edition"), QStringLiteral("SQLite"));
    store.setValue(QStringLiteral("DBConfig/DBname"), QStringLiteral("/data/finance.sqlite"));
    s = AppSettings::read(store);
    QCOMPARE(s.connection.engine, ConnectionTarget::Engine::Sqlite);
    QCOMPARE(s.connection.file, QStringLiteral("/data/finance.sqlite"));
}

void SessionTest::readsTheEmbeddedFilesCacheSize_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("cacheMB");
    // Taken from the constant, so the rows stay right if the default changes.
    const int fallback = ConnectionTarget::DefaultCacheMB;
    QTest::newRow("none") << "" << fallback;
    QTest::newRow("a size") << "CacheMB=1024" << 1024;
    QTest::newRow("blanks around it") << "CacheMB= 64 " << 64;
    // Zero and negative sizes are treated like a missing setting, not passed on.
    QTest::newRow("zero") << "CacheMB=0" << fallback;
    QTest::newRow("negative") << "CacheMB=-8" << fallback;
    QTest::newRow("not a number") << "CacheMB=lots" << fallback;
    // A fraction is not cut down to 1; the whole value is dropped in favour of the default.
    QTest::newRow("a fraction") << "CacheMB=1.5" << fallback;
}

void SessionTest::readsTheEmbeddedFilesCacheSize()
{
    QFETCH(QString, setting);
    // The setting is appended while the DBConfig section is still open, so it lands in that group.
    // The empty one adds just a blank line, which leaves the key missing.
    const AppSettings s =
        readIniText(QStringLiteral("[DBConfig]\nEdition=SQLite\nDBname=/data/finance.sqlite\n") + setting + u'\n');
    QCOMPARE(s.connection.engine, ConnectionTarget::Engine::Sqlite);
    QTEST(s.connection.cacheMB, "cacheMB");
}

void SessionTest::readsIniFileAsWritten_data()
{
    QTest::addColumn<QString>("dbConfig");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("password");
    // QSettings turns an unquoted comma into a list, so this value arrives as the two strings db01
    // and 1433, while the quoted row below arrives as one string. Both have to give the same host
    // and port.
    QTest::newRow("host and port") << "Svr=db01,1433\nPWD=secret" << "db01" << "1433" << "secret";
    QTest::newRow("blanks around the comma") << "Svr=db01 , 1433" << "db01" << "1433" << "";
    QTest::newRow("quoted host and port") << "Svr=\"db01,1433\"" << "db01" << "1433" << "";
    QTest::newRow("host alone") << "Svr=db01" << "db01" << "" << "";
    // Two levels of escaping: the C++ literal puts two backslashes into the file, and the INI
    // reader makes one of them, giving db01\SQL2000.
    QTest::newRow("instance") << "Svr=db01\\\\SQL2000" << "db01\\SQL2000" << "" << "";
    QTest::newRow("instance and port") << "Svr=\"10.0.0.5\\\\SQL2000,1433\"" << "10.0.0.5\\SQL2000" << "1433" << "";
    QTest::newRow("quoted semicolon") << "PWD=\"se;cret\"" << "" << "" << "se;cret";
    // The comma makes a list here too, but a password must be put together again instead of being
    // split like a server and port.
    QTest::newRow("comma in a password") << "PWD=a,b" << "" << "" << "a,b";
    // The file holds q\"x\\y between quotes, which reads as q, a quote, x, one backslash and y.
    QTest::newRow("quoted quote and backslash") << "PWD=\"q\\\"x\\\\y\"" << "" << "" << "q\"x\\y";
}

void SessionTest::readsIniFileAsWritten()
{
    QFETCH(QString, dbConfig);
    // The rows differ only in the first lines of the section; the company name has an unquoted
    // comma, so it too must survive being read as a list.
    const AppSettings s = readIniText(QStringLiteral("[DBConfig]\n") + dbConfig
                                      + QStringLiteral("\nUID=fin\nDBname=wygl\n\n[CompanyName]\nName=滨江物业,总公司\n"));
    QCOMPARE(s.connection.engine, ConnectionTarget::Engine::SqlServer);
    QTEST(s.connection.server, "server");
    QTEST(s.connection.port, "port");
    QTEST(s.connection.password, "password");
    QCOMPARE(s.connection.user, QStringLiteral("fin"));
    QCOMPARE(s.connection.database, QStringLiteral("wygl"));
    QCOMPARE(s.companyName, QStringLiteral("滨江物业,总公司"));
}

void SessionTest::serverAndPortReachTheDriver_data()
{
    QTest::addColumn<bool>("fromSettings");
    QTest::addColumn<QString>("text");
    // The port is known only once the listener runs, so %1 keeps its place until the test fills it
    // in.
    QTest::newRow("settings: host,port") << true << "Svr=127.0.0.1,%1";
    QTest::newRow("settings: blanks around the comma") << true << "Svr=127.0.0.1 , %1";
    QTest::newRow("settings: instance and port") << true << "Svr=\"127.0.0.1\\\\SQL2000,%1\"";
    QTest::newRow("hand-over: host,port") << false << "Provider=SQLOLEDB.1;Data Source='127.0.0.1,%1'";
    // A hand-over string has no INI escapes, so a single backslash is written here where the
    // settings row needs two.
    QTest::newRow("hand-over: instance and port") << false << "Provider=SQLOLEDB.1;Data Source=127.0.0.1\\SQL2000,%1";
}

// The FreeTDS driver really goes to the host and port written: the listener there
// sees it arrive.
void SessionTest::serverAndPortReachTheDriver()
{
    QFETCH(bool, fromSettings);
    QFETCH(QString, text);
    HangUpPort server;
    // Port 0 would mean that the listener did not start, and the checks below would then say
    // nothing about the driver.
    QVERIFY(server.port());
    const QString filled = text.arg(server.port());
    // Both routes carry a password with a semicolon in quotes, so a reader that splits at each
    // semicolon would damage the target.
    const ConnectionTarget target = fromSettings
        ? readIniText(QStringLiteral("[DBConfig]\n") + filled + QStringLiteral("\nUID=sa\nPWD=\"se;cret\"\nDBname=wygl\n"))
              .connection
        : ConnectionTarget::fromAdoString(filled + QStringLiteral(";User ID=sa;Password='se;cret'"));
    ScriptedPrompt prompt;
    RecordingShell shell;
    Session session(prompt, shell);
    // The listener drops the connection before any login, so opening has to fail. That alone
    // proves little, as a wrong port fails as well; the count below tells the two apart.
    QVERIFY(!session.openConnection(target));
    QVERIFY(server.connections() > 0);
}

void SessionTest::opensEmbeddedDatabase()
{
    TestDatabase t;
    ScriptedPrompt prompt;
    RecordingShell shell;
    // Declared last and so destroyed first, while the database, prompt and shell it was given
    // still exist.
    Session session(prompt, shell);
    QVERIFY(session.openConnection(t.target()));
    QVERIFY(session.hasDatabase());
    // A successful opening is silent: no box, not even an informative one.
    QVERIFY(prompt.shown().isEmpty());
}

void SessionTest::serverFailureShowsReasonWithoutPassword_data()
{
    QTest::addColumn<QString>("password");
    // Se also occurs in the driver's word Server. Blotting out the password wherever it appears
    // would spoil the message, which the test expects unchanged.
    QTest::newRow("short, inside the driver's words") << "Se";
    // The semicolon, equals sign and closing brace all have a meaning in an ODBC connection
    // string, so this value also tries the quoting.
    QTest::newRow("long and distinctive") << "Kq7;Distinct=Pass}word";
}

void SessionTest::serverFailureShowsReasonWithoutPassword()
{
    QFETCH(QString, password);
    ConnectionTarget target;
    target.server = QStringLiteral("127.0.0.1");
    // With nobody listening the connection is refused at once, so the failure comes without a long
    // timeout.
    target.port = QString::number(closedPort());
    target.database = QStringLiteral("wygl");
    target.user = QStringLiteral("sa");
    target.password = password;
    ScriptedPrompt prompt;
    RecordingShell shell;
    Session session(prompt, shell);
    QVERIFY(!session.openConnection(target));
    QVERIFY(!session.hasDatabase());
    // Checked before the box is indexed; it also rules out a second box for the same failure.
    QCOMPARE(prompt.shown().size(), 1);
    const QString text = prompt.shown()[0].text;
    QVERIFY(text.startsWith(QStringLiteral("错误信息：")));
    QCOMPARE(prompt.shown()[0].title, QStringLiteral("信息文本"));
    QCOMPARE(prompt.shown()[0].icon, Prompt::Icon::Information);
    // The driver's own words stay as they are ...
    QVERIFY2(text.contains(QStringLiteral("[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist")),
             qPrintable(text));
    // ... and carry no password field.
    QVERIFY(!text.contains(QStringLiteral("PWD"), Qt::CaseInsensitive));
    QVERIFY(!text.contains(QStringLiteral("Password"), Qt::CaseInsensitive));
    // The two-letter password is left out, since it is part of the driver's own text and would be
    // found there even though nothing leaked.
    if (password.size() > 2)
        QVERIFY(!text.contains(password));
}

NORVANE_TEST_CLASS(SessionTest)
#include "SessionTest.moc"
