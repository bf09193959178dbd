#include "ConnectionSpec.h"
#include "TestRegistry.h"

#include <QTest>

class ConnectionSpecTest : public QObject {
    Q_OBJECT
private slots:
    void parsesAdoString_data();
    void parsesAdoString();
    void sqliteProvider();
    void odbcValuesCannotAddProperties();
    void redactsPassword();
};

void ConnectionSpecTest::parsesAdoString_data()
{
    QTest::addColumn<QString>("ado");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("as the settings build it")
        << "Provider=SQLOLEDB.1;Password=s3cret;Persist Security Info=False;User ID=sa;"
           "Initial Catalog='wygl';Data Source='db01'"
        << "db01" << "" << "wygl" << "sa" << "s3cret";
    QTest::newRow("port and instance") << "provider=sqloledb;data source=10.0.0.5\\SQL2000,1433;uid=fin;pwd=x"
                                       << "10.0.0.5\\SQL2000" << "1433" << "" << "fin" << "x";
    QTest::newRow("quoted semicolon") << "Password='a;b''c';User ID=u;Data Source=s"
                                      << "s" << "" << "" << "u" << "a;b'c";
    QTest::newRow("double quotes") << "Password=\"p=1\";Data Source=\"srv\"" << "srv" << "" << "" << "" << "p=1";
    QTest::newRow("empty") << "" << "" << "" << "" << "" << "";
}

void ConnectionSpecTest::parsesAdoString()
{
    QFETCH(QString, ado);
    const ConnectionSpec spec = ConnectionSpec::fromAdoString(ado);
    QCOMPARE(spec.engine, ConnectionSpec::Engine::SqlServer);
    QTEST(spec.server, "server");
    QTEST(spec.port, "port");
    QTEST(spec.database, "database");
    QTEST(spec.user, "user");
    QTEST(spec.password, "password");
    QCOMPARE(spec.driver, QStringLiteral("FreeTDS"));
}

void ConnectionSpecTest::sqliteProvider()
{
    const ConnectionSpec spec = ConnectionSpec::fromAdoString(QStringLiteral("Provider=SQLite;Data Source='/srv/财务.sqlite'"));
    QCOMPARE(spec.engine, ConnectionSpec::Engine::Sqlite);
    QCOMPARE(spec.file, QStringLiteral("/srv/财务.sqlite"));
}

void ConnectionSpecTest::odbcValuesCannotAddProperties()
{
    ConnectionSpec spec;
    spec.server = QStringLiteral("db;DRIVER={Evil}");
    spec.database = QStringLiteral("it's");
    spec.user = QStringLiteral("u");
    spec.password = QStringLiteral("p}w;UID=sa");
    QCOMPARE(spec.odbcString(),
             QStringLiteral("DRIVER={FreeTDS};SERVER={db;DRIVER={Evil}}};DATABASE={it's};UID={u};"
                            "PWD={p}}w;UID=sa};ClientCharset={UTF-8}"));
}

void ConnectionSpecTest::redactsPassword()
{
    QCOMPARE(redactSecrets(QStringLiteral("login failed for pw hunter2!"), {QStringLiteral("hunter2")}),
             QStringLiteral("login failed for pw ***!"));
    QCOMPARE(redactSecrets(QStringLiteral("text"), {QString()}), QStringLiteral("text"));
}

NORVANE_TEST_CLASS(ConnectionSpecTest)
#include "ConnectionSpecTest.moc"
