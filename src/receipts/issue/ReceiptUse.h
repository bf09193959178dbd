#pragma once

#include "DepartmentTree.h"
#include "Money.h"
#include "Refusal.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Database;

// The receipt-use report: for one receipt of one book, the book's receipt type and
// status with every department the book was issued to, then how the receipt was
// written out. Books of custom receipt formats are not reported. The report is built
// piece by piece, so that what was read before a failure stays shown.
class ReceiptUse {
public:
    explicit ReceiptUse(Database &db);

    // The refusals' field keys: the boxes the user is sent back to.
    static inline const QString BookField = QStringLiteral("book");
    static inline const QString ReceiptField = QStringLiteral("receipt");
    // Both numbers are needed, the book's first; blanks around them do not count.
    static std::optional<Refusal> check(const QString &book, const QString &receipt);

    // One issuing department of the book, with the book's type and status.
    struct Issue {
        QString type, status;
        std::optional<DepartmentTree::Picked> department; // none for a book never issued
        bool operator==(const Issue &) const = default;
    };
    // One issue per distinct department, in department order; one without department
    // for a book never issued; none when the book holds no such receipt or its type is
    // no standard receipt type. The numbers are trimmed.
    QList<Issue> issues(const QString &book, const QString &receipt) const;

    // How the receipt was written out; every part may be missing.
    struct Invoicing {
        std::optional<QString> departmentCode; // 开票部门编号
        QString departmentName;
        QDateTime date;                        // invalid when there is none
        std::optional<Money> amount;
        QString issuer;                        // 开票人
        bool operator==(const Invoicing &) const = default;
    };
    // None when the receipt is not in the book.
    std::optional<Invoicing> invoicing(const QString &book, const QString &receipt) const;

    // The report's texts: its heading, the block of one issue, the invoicing part.
    static QString heading();
    static QString text(const Issue &issue);
    static QString text(const Invoicing &invoicing);
    static QString notFoundMessage();

private:
    Database &db_;
};
