/*
 * Checks how an account code is translated for the third-party software. Each data row gets a
 * fresh database, loads the mapping table and looks up one account and department. The
 * department's own row wins over the row for every department, and a code with neither comes back
 * unchanged with an empty name.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "ThirdPartyAccounts.h"

#include <QTest>

namespace {

// 5101 for every department and its own for 03; 2241 twice (the first row stands); a
// code stored padded and in small letters.
const char *const Accounts = R"sql(
INSERT INTO "财务科目第三方软件对照表" ("ID", "科目代号", "MIS部门代号", "第三方科目代号", "第三方科目名称") VALUES
    (1, '5101', NULL, '6001.01', '物业服务费'),
    (2, '5101', '03', '6001.03', '写字楼物业服务费'),
    (3, '2241', '', '2241.01', '代收款'),
    (4, '2241', NULL, '2241.99', '其他'),
    (5, 'ab1  ', '02  ', 'X1', '外币');
)sql";

} // namespace

class ThirdPartyAccountsTest : public QObject {
    Q_OBJECT
private slots:
    void accountsMapByDepartmentThenForAll_data();
    void accountsMapByDepartmentThenForAll();
};

void ThirdPartyAccountsTest::accountsMapByDepartmentThenForAll_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("every department") << "5101" << "02" << "6001.01" << "物业服务费";
    QTest::newRow("the department's own") << "5101" << "03" << "6001.03" << "写字楼物业服务费";
    // An empty and a NULL department both stand for every department, so rows 3 and 4 compete and
    // the lower ID wins.
    QTest::newRow("first row stands") << "2241" << "02" << "2241.01" << "代收款";
    QTest::newRow("unmapped") << "5105" << "02" << "5105" << "";
    // Stored as 'ab1  ' for '02  ', and still found.
    QTest::newRow("case and blanks") << "AB1" << "02" << "X1" << "外币";
    // The row for 02 must not serve 03.
    QTest::newRow("only another department's") << "AB1" << "03" << "AB1" << "";
}

void ThirdPartyAccountsTest::accountsMapByDepartmentThenForAll()
{
    QFETCH(QString, account);
    QFETCH(QString, department);
    QFETCH(QString, code);
    QFETCH(QString, name);
    TestDatabase t(QString::fromUtf8(Accounts));
    QCOMPARE(ThirdPartyAccounts::load(t.db()).of(account, department), (ThirdPartyAccounts::Account{code, name}));
}

NORVANE_TEST_CLASS(ThirdPartyAccountsTest)
#include "ThirdPartyAccountsTest.moc"
