#pragma once

#include "NumberAllocator.h"

#include <QDate>
#include <QString>

class Database;

// The issue of a newly stocked tax-control book straight to the department that uses
// its machine: one issue record numbered on the serial of every issue, received by
// "电脑自动" on the book's stock-in day, one issue line with the book's count and first
// number as entered, and the book moved from "在库" to "领用", in one transaction.
class DirectIssue {
public:
    explicit DirectIssue(Database &db);

    struct Book {
        QString number;  // 入库单编号
        int managerId = 0; // the group that stocked it in, so that its issue records list it
        QString machine;   // 税控机编号
        int copies = 0;    // 份数
        QString first;     // 起始编号 as entered
        QDate stockInDate;
    };
    struct Issued {
        NumberAllocator::Number number;
        QString departmentCode;
    };

    // The issue. Throws Refused, with nothing written, when the machine is not in service
    // on `today` or has no using department, or the book has left the stock meanwhile.
    Issued issue(const Book &book, const QDate &today);

    // The question after the save of a tax-control book, and the notice after its issue.
    static QString question();
    static QString doneMessage();
    static QString noDepartmentMessage();
    // The receiver of every direct issue.
    static QString receiver();

private:
    Database &db_;
};
