#pragma once

#include "Money.h"
#include "SqlFragment.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

class Database;

// The books a department holds for the write-off window: one row per open issue line
// of a book of the chosen manager group, with the states of its receipts.
namespace WriteOffBooks {

struct Filter {
    int managerId = 0;
    QString departmentCode;
    std::optional<QString> typeCode; // none: every type
    bool usedUpOnly = false;         // only books without a blank receipt left
};

struct HeldBook {
    qint64 issueLineId = 0; // 票据领用清单.ID
    QString number;         // 入库单编号
    QString typeCode, typeName;
    QDate issuedOn;
    QString firstNumber, lastNumber;
    int receipts = 0;     // 份数
    int issued = 0;       // 开票数: issued and not voided
    int voided = 0;       // 作废数
    int blank = 0;        // 未开数: neither issued nor voided
    Money issuedAmount;   // 开票金额
    int unpaid = 0;       // 预开数: issued, pre-issued and not paid (among `issued`)
    Money unpaidAmount;   // 预开金额
    int writtenOff = 0;   // 核销数
    int writeOffLines = 0; // the book's write-off lines (票据核销) when listed
};

// The totals of some books, as the window shows them and the write-off record stores them.
struct Totals {
    int books = 0, issued = 0, voided = 0, blank = 0, unpaid = 0;
    Money issuedAmount, unpaidAmount;
};
Totals totalsOf(const QList<HeldBook> &books);

// The state the list shows a book in, over its issue line l and its book b: the book
// issued and the line open.
SqlFragment heldCondition();
// The number of write-off lines of book b, its tables read with the given lock hint. A
// write-off without return leaves the book held on its open line, so this count is what
// tells that the book was written off since it was listed.
QString writeOffLinesOf(const QString &lockHint = QString());

// The list's statement with its bound values.
struct ListQuery {
    QString sql;
    QVariantList params;
};
ListQuery listQuery(const Filter &filter);
// In order of type code, then book number.
QList<HeldBook> list(Database &db, const Filter &filter);

// The proposal of the next write-off record number.
struct Proposal {
    QString prefix;
    qint64 serial = 1;
    QString text() const;
};
// The next serial under the prefix of the latest record (PrefixedSerials); with no
// record at all, serial 1 under the prefix the user has typed.
Proposal propose(Database &db, const QString &typedPrefix);

// A record number: the prefix and the serial with at least five digits.
QString numberText(const QString &prefix, qint64 serial);

} // namespace WriteOffBooks
