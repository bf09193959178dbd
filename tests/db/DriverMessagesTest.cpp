/*
 * Checks how database failures are worded for the user, first as plain text and then on a real
 * file. The table pairs a driver message with the text expected, and its test body sends each pair
 * through DriverMessages::explained and through DbError, once and then again on the result. The
 * last case makes Database::open fail on a file of junk bytes and reads the wording from
 * lastError.
 */
#include "Database.h"
#include "DriverMessages.h"
#include "TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The embedded file's English failures reach the office in Chinese, the driver's own
// words kept after them.
class DriverMessagesTest : public QObject {
    Q_OBJECT
private slots:
    void commonFailuresAreSaidInChinese_data();
    void commonFailuresAreSaidInChinese();
    void fileThatIsNoDatabaseIsSaidInChinese();
};
NORVANE_TEST_CLASS(DriverMessagesTest)

void DriverMessagesTest::commonFailuresAreSaidInChinese_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("shown");
    QTest::newRow("locked") << "database is locked" << "数据库正被其他用户或程序使用，请稍后再试（database is locked）";
    // Qt puts its own step before the driver's words, so the known phrase has to be found inside
    // the message; the brackets keep the whole text, step included.
    QTest::newRow("locked, with Qt's step")
        << "Unable to fetch row database is locked"
        << "数据库正被其他用户或程序使用，请稍后再试（Unable to fetch row database is locked）";
    QTest::newRow("disk") << "disk I/O error" << "读写数据库文件时磁盘出错（disk I/O error）";
    QTest::newRow("read-only")
        << "attempt to write a readonly database" << "数据库文件是只读的，不能写入（attempt to write a readonly database）";
    QTest::newRow("full") << "database or disk is full" << "磁盘已满，数据库不能写入（database or disk is full）";
    QTest::newRow("cannot open") << "unable to open database file" << "无法打开数据库文件（unable to open database file）";
    QTest::newRow("malformed")
        << "database disk image is malformed" << "数据库文件已损坏（database disk image is malformed）";
    QTest::newRow("not a database") << "file is not a database" << "该文件不是数据库文件（file is not a database）";
    // Anything else keeps the database's own reason, Chinese ones included.
    QTest::newRow("other") << "no such table: x" << "no such table: x";
    QTest::newRow("Chinese") << "磁盘已满" << "磁盘已满";
    QTest::newRow("empty") << "" << "";
    // A message passed on again is not explained twice, with words around it or not.
    QTest::newRow("explained already")
        << "数据库正被其他用户或程序使用，请稍后再试（database is locked）"
        << "数据库正被其他用户或程序使用，请稍后再试（database is locked）";
    // The English phrase is still in this text, so finding it is not enough reason to explain it:
    // the explanation already standing before it must be noticed, even behind other words.
    QTest::newRow("explained, told with words around it")
        << "未能标记:\n错误描述: 磁盘已满，数据库不能写入（database or disk is full）"
        << "未能标记:\n错误描述: 磁盘已满，数据库不能写入（database or disk is full）";
}

void DriverMessagesTest::commonFailuresAreSaidInChinese()
{
    QFETCH(QString, driver);
    QFETCH(QString, shown);
    QCOMPARE(DriverMessages::explained(driver), shown);
    // The second argument must leave no trace in the message.
    QCOMPARE(DbError(driver, QStringLiteral("5")).message(), shown);
    // Re-thrown, as a caller passes a failure on: the user reads it as it was.
    QCOMPARE(DriverMessages::explained(shown), shown);
    QCOMPARE(DbError(DbError(driver).message()).message(), shown);
}

void DriverMessagesTest::fileThatIsNoDatabaseIsSaidInChinese()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.sqlite"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // SQLite reads a file's header only when a statement first needs it, so this failure surfaces
    // only if open() goes on to touch the content.
    file.write(QByteArray(4096, 'x'));
    file.close();
    Database db(ConnectionTarget::sqlite(path));
    QVERIFY(!db.open());
    // Checked only up to the opening bracket, because Qt may put words of its own before the
    // driver's.
    QVERIFY2(db.lastError().startsWith(QStringLiteral("该文件不是数据库文件（")), qPrintable(db.lastError()));
    QVERIFY(db.lastError().contains(QStringLiteral("file is not a database")));
}

#include "DriverMessagesTest.moc"
