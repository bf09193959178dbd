#include "AppSettings.h"
#include "RecordingShell.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "SuperUser.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

class SessionTest : public QObject {
    Q_OBJECT
private slots:
    void superUserPasswordIsHashedAndSalted();
    void superUserNeedsBothSettings();
    void readsSettings();
    void opensEmbeddedDatabase();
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
    QVERIFY(!su.matches(QStringLiteral("ZZ"), QStringLiteral("abcdefghijkl1234")));
    QVERIFY(!su.matches(QStringLiteral("zz"), QStringLiteral("abcdefghijkl1234 ")));
    QVERIFY(!su.matches(QStringLiteral("zz"), QStringLiteral("ABCDEFGHIJKL1234")));
    QVERIFY(!SuperUser::verify(QStringLiteral("x"), QStringLiteral("plain-text-password")));
}

void SessionTest::superUserNeedsBothSettings()
{
    QVERIFY(!SuperUser().matches(QString(), QString()));
    QVERIFY(!SuperUser(QStringLiteral("zz"), QString()).matches(QStringLiteral("zz"), QString()));
}

void SessionTest::readsSettings()
{
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    store.setValue(QStringLiteral("DBConfig/Svr"), QStringLiteral("db01,1433"));
    store.setValue(QStringLiteral("DBConfig/UID"), QStringLiteral("fin"));
    store.setValue(QStringLiteral("DBConfig/PWD"), QStringLiteral("p;w"));
    store.setValue(QStringLiteral("DBConfig/DBname"), QStringLiteral("wygl"));
    store.setValue(QStringLiteral("CompanyName/Name"), QStringLiteral("滨江物业"));
    AppSettings s = AppSettings::read(store);
    QCOMPARE(s.connection.engine, ConnectionSpec::Engine::SqlServer);
    QCOMPARE(s.connection.driver, QStringLiteral("FreeTDS"));
    QCOMPARE(s.connection.password, QStringLiteral("p;w"));
    QCOMPARE(s.connection.database, QStringLiteral("wygl"));
    QCOMPARE(s.companyName, QStringLiteral("滨江物业"));
    QVERIFY(!s.superUser.isConfigured());

    store.setValue(QStringLiteral("DBConfig/Edition"), QStringLiteral("SQLite"));
    store.setValue(QStringLiteral("DBConfig/DBname"), QStringLiteral("/data/finance.sqlite"));
    s = AppSettings::read(store);
    QCOMPARE(s.connection.engine, ConnectionSpec::Engine::Sqlite);
    QCOMPARE(s.connection.file, QStringLiteral("/data/finance.sqlite"));
}

void SessionTest::opensEmbeddedDatabase()
{
    TestDatabase t;
    ScriptedPrompt prompt;
    RecordingShell shell;
    Session session(prompt, shell);
    QVERIFY(session.openConnection(t.target()));
    QVERIFY(session.hasDatabase());
    QVERIFY(prompt.shown().isEmpty());
}

void SessionTest::serverFailureShowsReasonWithoutPassword()
{
    // A loopback port that nobody listens on: the ODBC driver fails at once.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();

    ConnectionSpec target;
    target.server = QStringLiteral("127.0.0.1");
    target.port = QString::number(port);
    target.database = QStringLiteral("wygl");
    target.user = QStringLiteral("sa");
    target.password = QStringLiteral("Sup3r-Secret");
    ScriptedPrompt prompt;
    RecordingShell shell;
    Session session(prompt, shell);
    QVERIFY(!session.openConnection(target));
    QVERIFY(!session.hasDatabase());
    QCOMPARE(prompt.shown().size(), 1);
    QVERIFY(prompt.shown()[0].text.startsWith(QStringLiteral("错误信息：")));
    QVERIFY(prompt.shown()[0].text.size() > QStringLiteral("错误信息：").size());
    QCOMPARE(prompt.shown()[0].title, QStringLiteral("信息文本"));
    QCOMPARE(prompt.shown()[0].icon, Prompt::Icon::Information);
    QVERIFY(!prompt.shown()[0].text.contains(target.password));
}

NORVANE_TEST_CLASS(SessionTest)
#include "SessionTest.moc"
