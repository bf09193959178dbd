#pragma once

#include "DepartmentTree.h"
#include "Money.h"
#include "ReceiptTypes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

class Database;

// A book in stock with blank receipts, as the issue window lists it.
struct StockBook {
    QString number;   // 入库单编号
    QString typeCode; // 票据类型编号
    QString typeName; // as the group's type list names it; empty when the group does not handle the type
    QDateTime stockInTime;
    QString first, last; // 起始编号, 终止编号
    int blankReceipts = 0;
    std::optional<qint64> lowestBlank; // as a number: "00000123" is 123
    Money faceValue;                   // of the blank receipts; 0 when none has one
    bool fixedAmount = false;          // the type's 定额, Null as false
    bool operator==(const StockBook &) const = default;
};

// A current member of a department's staff, as the recipient box offers it.
struct Recipient {
    QString employeeNo; // 工号
    QString name;       // 姓名, or "None" when the employee has none
    bool operator==(const Recipient &) const = default;
};

// What the issue window works on: a manager group's receipt types, its books in stock
// with blank receipts, and the issue list put together from them. A book stands in one
// of the two lists at a time: once moved into the issue list it is not listed in stock
// again, whatever is listed next, until it is moved back.
class BookIssue {
public:
    explicit BookIssue(Database &db);

    // Which books the in-stock list shows: those of one type, bound to one machine for
    // a tax-control type, or with no type (全部) those of every type that is not a
    // tax-control one.
    struct Filter {
        std::optional<QString> typeCode;
        QString machine;
    };

    // A new group: its receipt types are read; both lists are emptied.
    void chooseGroup(int managerId);
    int managerId() const { return managerId_; }
    const QList<ReceiptTypes::ReceiptType> &types() const { return types_; }

    // The in-stock list read anew; books of the issue list are left out.
    void listStock(const Filter &filter);
    // The statement the in-stock list is read with, and its values.
    struct StockQuery {
        QString sql;
        QVariantList params;
    };
    StockQuery stockQuery(const Filter &filter) const;
    // Empties the in-stock list, or the issue list.
    void clearStock() { stock_.clear(); }
    void clearIssueList() { issueList_.clear(); }
    const QList<StockBook> &stock() const { return stock_; }
    const QList<StockBook> &issueList() const { return issueList_; }

    // Moves the books at these in-stock positions to the end of the issue list, in
    // in-stock order.
    void moveIn(QList<int> stockPositions);
    // Moves the book at this issue-list position to the end of the in-stock list.
    void moveBack(int issuePosition);

    // The face value of the books at these in-stock positions.
    Money stockFaceValue(const QList<int> &stockPositions) const;
    // The issue list's face value.
    Money issueFaceValue() const;

    // The departments the group manages, and the current staff of one department.
    QList<DepartmentTree::Picked> departments() const;
    QList<Recipient> recipients(const QString &departmentCode) const;

private:
    QList<StockBook> readStock(const Filter &filter) const;
    QString typeName(const QString &code) const;

    Database &db_;
    int managerId_ = 0;
    QList<ReceiptTypes::ReceiptType> types_;
    QList<StockBook> stock_;
    QList<StockBook> issueList_;
};
