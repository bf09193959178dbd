#pragma once

#include "BonusPaymentList.h"
#include "BonusRefused.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>


class Database;

// The payment of a bonus list as one numbered issue: the issue (奖金出纳记录), its
// sheets (奖金出纳记录详细), its lines (奖金出纳记录清单), the sheets' 财务发放日期,
// and, when asked, the unsaved cards stored in 银行卡设置 so that they are proposed
// next time. All in one transaction, the number taken under its lock.
namespace BonusConfirmation {

inline constexpr int SerialWidth = 8;

QString cardMethod();  // "银行卡"
QString cashMethod();  // "现金"

struct Input {
    QString method;         // cardMethod() or cashMethod()
    QDate paymentDate;      // 发放日期: the day picked
    QDate today;            // the sheets' 财务发放日期, and the year in the number
    QString handler;        // 经办人
    QStringList sheets;     // the ticked sheets, in tree order
    QList<BonusListRow> rows;
    bool storeCards = false; // insert or update the unsaved rows' cards
};

struct Result {
    QString number;
    qint64 serial = 0;
};

using Refused = BonusRefused;

// Throws Refused, with nothing written, when a row's bank or card is longer than its
// column; with everything rolled back, when a sheet is no longer payable (another
// client paid it since the tree was read); and DbError on a failed statement, rolled
// back as well.
Result confirm(Database &db, const Input &in);

// "JF-", the year, "-" and the serial in eight digits.
QString prefix(int year);
QString sheetNotPayableMessage(const QString &sheet);

} // namespace BonusConfirmation
