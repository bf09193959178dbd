#pragma once

#include "IncomeVoucherConversion.h"

#include <QDate>
#include <QString>

class Database;

// What the voucher upload window reads and decides, without its widgets: the two
// settings it insists on, the proposed dates, the list of entries and its texts.
class VoucherUpload {
public:
    explicit VoucherUpload(Database &db);

    // Reads 财务凭证起始年月, then 报销单报批起始年月; the message of the first that is
    // missing or has no value, else empty. Throws DbError.
    QString checkSettings();
    // 财务凭证起始年月 as checkSettings read it.
    const QString &startMonth() const { return startMonth_; }

    // The entries of the departments for the submission days; throws DbError.
    IncomeVoucherConversion::Result list(const QList<IncomeVoucherConversion::Department> &departments,
                                         const QDate &from, const QDate &to);

    // The same day a month earlier, the month's last day when it is shorter.
    static QDate proposedStart(const QDate &today) { return today.addMonths(-1); }
    // The refusal of a range that ends before it starts; empty when it is a range.
    static QString rangeRefusal(const QDate &from, const QDate &to);
    static QString readingText();
    static QString countText(int entries);
    // The title of the window's messages.
    static QString title();

private:
    Database &db_;
    QString startMonth_;
};
