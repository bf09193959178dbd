/*
 * Checks how ConnectionSpec turns an ADO connection string into its fields and writes them out as
 * an ODBC string, and how redactSecrets blanks given secrets in a text. Parsing is tested from a
 * table, with engine and driver expected alike in every row. The ODBC test sets the fields
 * directly, so it does not depend on the parser.
 */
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
    // Names match in any case, and uid and pwd serve as short forms. The comma splits the port
    // from the server, while the instance after the backslash stays with the server.
    QTest::newRow("port and instance") << "provider=sqloledb;data source=10.0.0.5\\SQL2000,1433;uid=fin;pwd=x"
                                       << "10.0.0.5\\SQL2000" << "1433" << "" << "fin" << "x";
    // Inside quotes a semicolon belongs to the value and a doubled quote stands for one, so
    // 'a;b''c' reads as a;b'c.
    QTest::newRow("quoted semicolon") << "Password='a;b''c';User ID=u;Data Source=s"
                                      << "s" << "" << "" << "u" << "a;b'c";
    QTest::newRow("double quotes") << "Password=\"p=1\";Data Source=\"srv\"" << "srv" << "" << "" << "" << "p=1";
    QTest::newRow("empty pairs and a word without value")
        << ";Persist Security Info;Password=p;;User ID=u;Data Source=s;" << "s" << "" << "" << "u" << "p";
    // Even an empty string yields the SQL Server engine and the FreeTDS driver, as the test
    // expects both for every row.
    QTest::newRow("empty") << "" << "" << "" << "" << "" << "";
}

void ConnectionSpecTest::parsesAdoString()
{
    QFETCH(QString, ado);
    const ConnectionSpec target = ConnectionSpec::fromAdoString(ado);
    QCOMPARE(target.engine, ConnectionSpec::Engine::SqlServer);
    // QTEST compares with the current row's cell of that name, without a QFETCH.
    QTEST(target.server, "server");
    QTEST(target.port, "port");
    QTEST(target.database, "database");
    QTEST(target.user, "user");
    QTEST(target.password, "password");
    QCOMPARE(target.driver, QStringLiteral("FreeTDS"));
}

void ConnectionSpecTest::sqliteProvider()
{
    const ConnectionSpec target = ConnectionSpec::fromAdoString(QStringLiteral("Provider=SQLite;Data Source='/srv/财务.sqlite'"));
    QCOMPARE(target.engine, ConnectionSpec::Engine::Sqlite);
    // For this provider the data source is a file, so it goes to the file field and not to the
    // server.
    QCOMPARE(target.file, QStringLiteral("/srv/财务.sqlite"));
}

void ConnectionSpecTest::odbcValuesCannotAddProperties()
{
    ConnectionSpec target;
    target.server = QStringLiteral("db;DRIVER={Evil}");
    target.database = QStringLiteral("it's");
    target.user = QStringLiteral("u");
    target.password = QStringLiteral("p}w;UID=sa");
    // Each value is braced and a closing brace inside it doubled, so p}w;UID=sa becomes
    // {p}}w;UID=sa} and stays one value. No port was set, so no PORT part appears.
    QCOMPARE(target.odbcString(),
             QStringLiteral("DRIVER={FreeTDS};SERVER={db;DRIVER={Evil}}};DATABASE={it's};UID={u};"
                            "PWD={p}}w;UID=sa};ClientCharset={UTF-8}"));
}

void ConnectionSpecTest::redactsPassword()
{
    QCOMPARE(redactSecrets(QStringLiteral("login failed for pw hunter2!"), {QStringLiteral("hunter2")}),
             QStringLiteral("login failed for pw ***!"));
    // An empty secret must be passed over: an empty search text matches at every position and
    // would scatter asterisks through the message.
    QCOMPARE(redactSecrets(QStringLiteral("text"), {QString()}), QStringLiteral("text"));
}

NORVANE_TEST_CLASS(ConnectionSpecTest)
#include "ConnectionSpecTest.moc"
