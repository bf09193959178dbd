#pragma once

#include "SqlFragment.h"
#include "VoucherImportLayout.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// Turns the approved, submitted, not yet uploaded income vouchers of departments into
// voucher entries of the import layout. Each income voucher becomes one voucher: its
// debit line first (the voucher's total, 分录号 1), then one credit line per line of
// the income voucher, in the order read. Reads only.
class IncomeVoucherConversion {
public:
    struct Department {
        QString code, name;
    };
    struct Range {
        QDate from, to;     // submission days, both whole
        QString startMonth; // 财务凭证起始年月 as yyyymm: nothing submitted before it
    };
    struct Result {
        // Numbered 1, 2, 3 … in column RowNumber, departments in the given order.
        QList<VoucherEntry> entries;
        // The mappings that came more than once, whose vouchers were left out, each as
        // the message names it ("部门 0201 江南花园", "收款方式 现收", "管理处 0201").
        QStringList leftOut;
    };

    explicit IncomeVoucherConversion(Database &db);

    // The entries of the departments, in the given order; throws DbError.
    Result run(const QList<Department> &departments, const Range &range);

    // The income vouchers the conversion lists, the approved, submitted, valid ones not
    // yet uploaded, as a condition on the columns of `table` (a name or an alias): what
    // an upload of the list still finds them in.
    static SqlFragment pendingCondition(const QString &table);

    // The start month as its first day; invalid unless the text is yyyymm.
    static QDate startMonthDay(const QString &startMonth);
    // The summary of a credit line: the department's external name joined to the line's own.
    static QString creditSummary(const QString &departmentName, const QString &lineSummary);
    // What the message after the query says about the vouchers left out.
    static QString leftOutText(const QStringList &leftOut);

private:
    Database &db_;
};
