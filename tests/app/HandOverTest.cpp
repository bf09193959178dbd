/*
 * Checks how HandOver::parse() reads a hand-over line, which is at least three parts divided by
 * 【】, the first of them holding at least ten fields divided by {}. A table of lines settles what
 * is accepted and what gives no value. A second test then takes one accepted line apart and checks
 * which place each text lands in.
 */
#include "HandOver.h"
#include "TestRegistry.h"

#include <QTest>

class HandOverTest : public QObject {
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void takesFieldsInOrder();
};

void HandOverTest::parses_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("valid");
    const QString fields = QStringLiteral("1001{}陈静{}0101{}财务部{}CW02{}出纳{}02{}职能部门{}02{}专业技术岗");
    QTest::newRow("complete") << fields + QStringLiteral("【】Provider=SQLOLEDB.1;Data Source='db'【】滨江物业") << true;
    // Eleven fields and four parts: what goes beyond the tenth field or the third part does not
    // make the line invalid.
    QTest::newRow("extra parts and fields") << fields + QStringLiteral("{}x【】c【】n【】more") << true;
    QTest::newRow("empty connection") << fields + QStringLiteral("【】【】滨江物业") << true;
    QTest::newRow("no separator") << fields << false;
    // A part may be empty, as in the row "empty connection", but its separator has to be there;
    // here the company name's is missing.
    QTest::newRow("two parts") << fields + QStringLiteral("【】c") << false;
    QTest::newRow("nine fields") << QStringLiteral("1{}2{}3{}4{}5{}6{}7{}8{}9【】c【】n") << false;
    QTest::newRow("plain word") << QStringLiteral("hello") << false;
}

void HandOverTest::parses()
{
    QFETCH(QString, line);
    QFETCH(bool, valid);
    const auto h = HandOver::parse(line);
    QCOMPARE(h.has_value(), valid);
}

void HandOverTest::takesFieldsInOrder()
{
    // The two category codes differ (02 for the department, 03 for the post), so a mix-up of the
    // seventh and ninth fields would show.
    const auto h = HandOver::parse(QStringLiteral("1001{} 陈静{}0101{}财务部{}CW02{}出纳{}02{}职能部门{}03{}操作岗"
                                                  "【】Data Source=x;Password=a【】滨江物业【】ignored"));
    QVERIFY(h);
    QCOMPARE(h->fields.gUserNo, QStringLiteral("1001"));
    QCOMPARE(h->fields.gUserName, QStringLiteral(" 陈静")); // taken as it stands
    QCOMPARE(h->fields.gPostCode, QStringLiteral("CW02"));
    QCOMPARE(h->fields.gDeptCategoryName, QStringLiteral("职能部门"));
    QCOMPARE(h->fields.gPostCategoryCode, QStringLiteral("03"));
    QCOMPARE(h->fields.gPostCategoryName, QStringLiteral("操作岗"));
    QCOMPARE(h->connectionText, QStringLiteral("Data Source=x;Password=a"));
    QCOMPARE(h->companyName, QStringLiteral("滨江物业"));
}

NORVANE_TEST_CLASS(HandOverTest)
#include "HandOverTest.moc"
