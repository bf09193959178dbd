#pragma once

#include "Money.h"
#include "ReceiptTypes.h"
#include "Refusal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

// An income voucher (收入凭证) a receipt is booked to, as far as its audit has gone.
struct BookedVoucher {
    enum class State { Missing, NotSubmitted, InAudit, Approved, Rejected };
    State state = State::Missing;

    QString label() const;
    // The audit has decided, whichever way.
    bool decided() const { return state == State::Approved || state == State::Rejected; }
    bool operator==(const BookedVoucher &) const = default;
};

// A receipt of a book (票据) as the book detail window shows it, with the name of the
// department that wrote it out and the vouchers that booked its money and its exchange.
struct DetailReceipt {
    enum class State { WrittenOff, Voided, Blank, PreIssued, Paid };

    qint64 id = 0;
    QString number; // 票据编号
    QString payer;  // 付款人
    std::optional<Money> amount; // 金额; none when Null
    QDateTime issued, paid, refunded, voided, writtenOff, exchanged;
    QString department; // 职能部门名称 of 开票部门编号
    QString collector;  // 收款人
    BookedVoucher collection; // through 收款凭证编号
    BookedVoucher exchange;   // through 内换凭证编号

    // The first that holds: written off, voided, blank, written out and unpaid, paid.
    // The 预开 flag and the refund and exchange dates play no part.
    State state() const;
    static QString label(State state);
    // The voucher whose state the detail list shows: the exchange's once exchanged.
    const BookedVoucher &shownVoucher() const { return exchanged.isValid() ? exchange : collection; }
};

// The reads of the book detail window: a book with its receipt type, its receipts under
// a filter, and the invoicing data of one receipt. It writes nothing.
class BookDetail {
public:
    explicit BookDetail(Database &db);

    struct Book {
        QString number; // 入库单编号 as stored
        ReceiptTypes::ReceiptType type;
    };
    // The book of a typed number, compared as the server compares keys (without case and
    // trailing blanks); none when no book of a known receipt type has it.
    std::optional<Book> book(const QString &typed) const;

    // Which receipts are listed: all; written out and paid; blank; voided; written out
    // and unpaid; written out between two days. Only "all" and "voided" list voided ones.
    enum class Filter { All, Paid, Blank, Voided, PreIssued, IssuedBetween };
    struct ReceiptFilter {
        Filter filter = Filter::All;
        QDate from, to; // IssuedBetween: the first and the last day, both whole
    };
    // The two date boxes, which count for IssuedBetween only, must each hold a day.
    static std::optional<Refusal> checkFilter(Filter filter, const QString &from, const QString &to);
    // The filter with the two date boxes read; checkFilter has passed them.
    static ReceiptFilter readFilter(Filter filter, const QString &from, const QString &to);

    // The book's receipts that the filter keeps, in receipt-number order (as text).
    QList<DetailReceipt> receipts(const QString &book, const ReceiptFilter &filter) const;

    // What a written-out receipt was invoiced for: the receipt's own values and, for
    // each invoicing line, the values of the given fields (品名, 规格, …, their order).
    // All empty when the receipt has no line or its department is unknown.
    struct Invoice {
        QString payer, issued, total, department, issuer;
        QList<QStringList> lines;
        bool operator==(const Invoice &) const = default;
    };
    Invoice invoice(qint64 receiptId, const QStringList &fields) const;

    static QString notFoundMessage();
    static QString invalidDateMessage();

private:
    Database &db_;
};
