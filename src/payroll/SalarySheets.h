#pragma once

#include "SalaryLists.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;
class LoginContext;

// A salary sheet that is approved and not yet paid.
struct UnpaidSheet {
    QString number;    // 工资单编号
    QString typeName;  // 工资单类型.类型名称
    QString yearMonth; // 年月
    QString payDay;    // 发放日期 as the sheet records it
};

// A stored payment table (工资支付表).
struct PaymentTable {
    QString number; // 编号
    QDate generated;
    QDate paid; // invalid: not paid
};

// The reads of the salary payment window.
namespace SalarySheets {

// The special right that opens the payment.
inline constexpr char16_t Right[] = u"工资支付";

// Whether 专项审核权限表 grants the right to the login's department and post.
bool hasRight(Database &db, const QString &departmentCode, const QString &postCode);
bool hasRight(Database &db, const LoginContext &login);

// The condition that a sheet may still be paid: approved and not yet paid; the
// columns prefixed with `qualifier` (a table alias and a dot, or nothing).
QString payableCondition(const QString &qualifier = {});

// The payable sheets whose type is known, by number.
QList<UnpaidSheet> unpaidSheets(Database &db);
// The card and cash lists of the sheets' salary lines, read in employee order; a line
// whose employee has no record is listed with an empty name.
SalaryLists buildLists(Database &db, const QStringList &sheets);
// The payment tables generated in the year, by number.
QList<PaymentTable> tablesOfYear(Database &db, int year);
// A stored table's card and cash lines with their IDs, in the order stored.
SalaryLists storedLists(Database &db, const QString &table);

// The texts of the window's tree nodes.
QString sheetText(const UnpaidSheet &s);
QString tableText(const PaymentTable &t);

QString noRightMessage();
QString nothingTickedMessage();

} // namespace SalarySheets
