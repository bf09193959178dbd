#pragma once

#include "Refusal.h"
#include "SalaryLists.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Database;

// 支付确定: the lists stored as one numbered payment table (工资支付表 with its
// 工资支付入卡表 and 工资支付现金表 lines) and the sheets they were built from marked
// as paid by it.
namespace SalaryConfirmation {

inline constexpr int SerialWidth = 8;
// Sheets are marked paid this many to a statement, within the server's parameter limit.
inline constexpr int BatchSize = 1000;

struct Input {
    QDate today;
    QString operatorName; // 支付人
    QString departmentCode, postCode; // the login's post, which must hold the right
    QStringList sheets;   // the sheets the lists were built from
    SalaryLists lists;
};

struct Result {
    QString number; // 编号, e.g. 202612-00000012
    qint64 serial = 0;
    Money total;
    SalaryLists lists; // the input's lists with their stored IDs
};

// Writes everything in one transaction, the number taken under its write lock. Throws
// Refused when the post no longer holds the right or a sheet is no longer payable
// (another client paid it meanwhile), and DbError on a failed statement; either way
// nothing stays written.
Result confirm(Database &db, const Input &in);

QString notPayableMessage(const QString &sheet);

} // namespace SalaryConfirmation
