/*
 * Checks how ConnectionTarget reads an ADO connection string, how it writes an ODBC string for
 * different drivers, and how redactPasswords blanks password fields in a text. The ODBC string is
 * optional because some values cannot be written for FreeTDS, and those rows expect no string.
 * Redaction finds passwords by the shape of the field, not by knowing the secret, so its rows
 * cover the ways a field can end.
 */
#include "ConnectionTarget.h"
#include "TestRegistry.h"

#include <QTest>

class ConnectionTargetTest : public QObject {
    Q_OBJECT
private slots:
    void parsesAdoString_data();
    void parsesAdoString();
    void sqliteProvider();
    void odbcValuesCannotAddProperties_data();
    void odbcValuesCannotAddProperties();
    void redactsPasswordFieldsOnly_data();
    void redactsPasswordFieldsOnly();
};

void ConnectionTargetTest::parsesAdoString_data()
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
    // Property names match in any case, uid and pwd included. Only what follows the comma is the
    // port, and the instance name remains part of the server.
    QTest::newRow("port and instance") << "provider=sqloledb;data source=10.0.0.5\\SQL2000,1433;uid=fin;pwd=x"
                                       << "10.0.0.5\\SQL2000" << "1433" << "" << "fin" << "x";
    QTest::newRow("quoted semicolon") << "Password='a;b''c';User ID=u;Data Source=s"
                                      << "s" << "" << "" << "u" << "a;b'c";
    // The equals sign within the quotes is part of the password, so a pair must be split at its
    // first one only.
    QTest::newRow("double quotes") << "Password=\"p=1\";Data Source=\"srv\"" << "srv" << "" << "" << "" << "p=1";
    QTest::newRow("empty pairs and a word without value")
        << ";Persist Security Info;Password=p;;User ID=u;Data Source=s;" << "s" << "" << "" << "u" << "p";
    // With nothing given the fields stay empty, yet the SQL Server engine and FreeTDS driver are
    // still expected.
    QTest::newRow("empty") << "" << "" << "" << "" << "" << "";
}

void ConnectionTargetTest::parsesAdoString()
{
    QFETCH(QString, ado);
    const ConnectionTarget target = ConnectionTarget::fromAdoString(ado);
    QCOMPARE(target.engine, ConnectionTarget::Engine::SqlServer);
    QTEST(target.server, "server");
    QTEST(target.port, "port");
    QTEST(target.database, "database");
    QTEST(target.user, "user");
    QTEST(target.password, "password");
    QCOMPARE(target.driver, QStringLiteral("FreeTDS"));
}

void ConnectionTargetTest::sqliteProvider()
{
    const ConnectionTarget target = ConnectionTarget::fromAdoString(QStringLiteral("Provider=SQLite;Data Source='/srv/财务.sqlite'"));
    QCOMPARE(target.engine, ConnectionTarget::Engine::Sqlite);
    QCOMPARE(target.file, QStringLiteral("/srv/财务.sqlite"));
}

void ConnectionTargetTest::odbcValuesCannotAddProperties_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("odbc"); // empty: cannot be written
    // %1 takes the driver and %2 the password with its braces. The server's own closing brace is
    // not doubled: in "{Evil}};" the first "};" starts at the outer brace, so the value ends where
    // it should.
    const QString evil = QStringLiteral("DRIVER={%1};SERVER={db;DRIVER={Evil}};PORT={1433};DATABASE={it's};UID={u};PWD=%2;"
                                        "ClientCharset=UTF-8");
    // FreeTDS reads a braced value as it stands up to its first "};".
    QTest::newRow("FreeTDS") << "FreeTDS" << "p}w;UID=sa" << evil.arg(QStringLiteral("FreeTDS"), QStringLiteral("{p}w;UID=sa}"));
    // In "{pw}};" the first "};" starts at the second brace, so the password keeps its own closing
    // brace.
    QTest::newRow("FreeTDS, closing brace last") << "FreeTDS" << "pw}" << evil.arg(QStringLiteral("FreeTDS"), QStringLiteral("{pw}}"));
    // The value holds "};" itself and would end there, with UID=sa read as a property. No escape
    // exists under this rule, so no string is expected.
    QTest::newRow("FreeTDS, value ending its property") << "FreeTDS" << "x};UID=sa" << "";
    // The driver may also be given as a library path. It must be recognised as FreeTDS, or the
    // doubling rule of the other drivers would apply.
    QTest::newRow("FreeTDS by its library") << "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so" << "x};UID=sa" << "";
    // Other drivers double a closing brace inside.
    QTest::newRow("ODBC rule") << "ODBC Driver 18 for SQL Server" << "x};UID=sa"
                               << QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};SERVER={db;DRIVER={Evil}}};"
                                                 "PORT={1433};DATABASE={it's};UID={u};PWD={x}};UID=sa};ClientCharset=UTF-8");
}

void ConnectionTargetTest::odbcValuesCannotAddProperties()
{
    QFETCH(QString, driver);
    QFETCH(QString, password);
    QFETCH(QString, odbc);
    ConnectionTarget target;
    target.driver = driver;
    target.server = QStringLiteral("db;DRIVER={Evil}");
    target.port = QStringLiteral("1433");
    target.database = QStringLiteral("it's");
    target.user = QStringLiteral("u");
    target.password = password;
    // A missing string becomes an empty one, to match the empty cell of the rows that cannot be
    // written.
    QCOMPARE(target.odbcString().value_or(QString()), odbc);
}

void ConnectionTargetTest::redactsPasswordFieldsOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString words = QStringLiteral("[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist");
    QTest::newRow("driver's words") << words << words;
    // The word alone is no field: without an equals sign after it the text stays as it is.
    QTest::newRow("password not a field") << "Password expired for sa" << "Password expired for sa";
    // The value holds both a semicolon and a closing brace, so it may end at neither alone, only
    // at the two together. Stopping early would leave "cr}et" readable.
    QTest::newRow("braced") << "DRIVER={FreeTDS};SERVER={db};PWD={se;cr}et};UID={sa}"
                            << "DRIVER={FreeTDS};SERVER={db};PWD=***;UID={sa}";
    QTest::newRow("braced, last") << "UID={sa};PWD={Se}" << "UID={sa};PWD=***";
    // Without a closing brace the end of the value is unknown, so the rest of the line goes, UID
    // included. The next line is kept.
    QTest::newRow("brace never closed") << "PWD={abc;UID=x\nnext line" << "PWD=***\nnext line";
    QTest::newRow("ADO, quoted") << "Password='a;b''c';User ID=u" << "Password=***;User ID=u";
    QTest::newRow("ADO, double quotes") << "Password=\"p=1\";Data Source=\"srv\"" << "Password=***;Data Source=\"srv\"";
    QTest::newRow("ADO, unquoted") << "Provider=SQLOLEDB.1;Password=s3cret;User ID=sa"
                                   << "Provider=SQLOLEDB.1;Password=***;User ID=sa";
    // An unquoted value has no end but a semicolon or the end of the text, so the " x" behind it
    // is blanked too. The blanks around the equals sign remain.
    QTest::newRow("case and blanks") << "login: pwd = hunter2 x" << "login: pwd = ***";
    QTest::newRow("two fields") << "PWD={a};x=1;Password=b" << "PWD=***;x=1;Password=***";
    // The outer field is taken as a whole, so the PWD= inside it is neither matched again nor left
    // behind.
    QTest::newRow("field inside a value") << "PWD={PWD=x};y" << "PWD=***;y";
}

void ConnectionTargetTest::redactsPasswordFieldsOnly()
{
    QFETCH(QString, text);
    QTEST(redactPasswords(text), "shown");
}

NORVANE_TEST_CLASS(ConnectionTargetTest)
#include "ConnectionTargetTest.moc"
