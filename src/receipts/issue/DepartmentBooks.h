#pragma once

#include "DepartmentTree.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The receipt books a receiving department holds at present: issued to it, the issue
// line still in use, the book still issued, of a standard receipt type.
class DepartmentBooks {
public:
    explicit DepartmentBooks(Database &db);

    // The departments that may receive receipts, closed ones too, in text order of the code.
    QList<DepartmentTree::Picked> departments() const;

    struct Book {
        QString type;   // 票据类型.票据类型
        QString number; // 入库单编号
        QDate stockedIn, issued;
        QString first, last;
        int size = 0;   // the receipts in the book, not the blank ones left
        bool operator==(const Book &) const = default;
    };
    // By type code, then book number.
    QList<Book> books(const QString &departmentCode) const;

    // The book list's layout and one book's cells, numbered from 1.
    static QString format();
    static QStringList cells(const Book &book, int index);
    // The last column is kept empty and hidden.
    static constexpr int HiddenColumn = 7;

private:
    Database &db_;
};
