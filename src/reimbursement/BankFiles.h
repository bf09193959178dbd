#pragma once

#include "BankFileSettings.h"
#include "BankFileText.h"
#include "ReimbursementForm.h"
#include "Refusal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

class Database;

// The bank payment file of one payment sheet, in the format of its payment method:
//   cash     "现金_…": one line per payee card and paying department account, six fields
//            "amount|account|card|name|branch|code";
//   online   "转账_…": one line per payee and paying department, fourteen fields with
//            the amount in fen;
//   cheque   "支票_…": a printable list with a ruled table of the sheet's lines and an
//            empty column for the cheque numbers, written in by hand.
// The text is in the Chinese Windows code page (GBK), each line ended by CR LF, with no
// byte-order mark, as the bank's programs read it. The texts a file takes from the forms
// follow BankFileText, and so do the settings it takes: a sheet or a setting holding
// one that cannot be written gives no file.
class BankFiles {
public:
    explicit BankFiles(Database &db, BankFileSettings settings = {});

    struct File {
        QString name; // without a folder
        QByteArray bytes;
    };

    // The sheet's file, named with the stamp and the sheet number. Throws Refused (shown
    // in the information box) when the sheet has no line to write or a line or one of the
    // settings the file takes holds a text it cannot take, and DbError when the lines cannot be read.
    File file(const QString &sheetNumber, PaymentMethod method, const QString &stamp) const;

    // The texts of one paid line that the files may take: the line's payee columns
    // (银行, 卡号, 姓名, 单位, 用途) and the paying department's 帐号 and 职能部门名称,
    // empty for NULL. Named in braces: a text left out is empty.
    struct PaidTexts {
        QString bank{}, card{}, name{}, payee{}, purpose{}, account{}, department{};
    };
    // The texts the method's file takes from a paid line, in the order it writes them,
    // each named by the field of the form (or of its department) that it comes from.
    static QList<BankFileText::Field> fieldsOf(PaymentMethod method, const PaidTexts &line);

    // The stamp of a file written right after a payment confirmation: the payment date
    // and time as 14 digits, "yyyyMMddHHmmss".
    static QString confirmationStamp(const QDateTime &paymentDate);
    // The stamp of a file written again for a stored sheet: its payment day, "yyyyMMdd".
    static QString sheetDateStamp(const QDate &paymentDay);
    // The kind of file for a sheet's 支付方式 ("现金", "支票", "网上银行"); none for any
    // other text.
    static std::optional<PaymentMethod> methodOfSheet(const QString &sheetMethod);
    // "现金_", "转账_" or "支票_", the stamp, "_", the sheet number and ".TXT"; the
    // sheet number made safe for a file name.
    static QString fileName(PaymentMethod method, const QString &stamp, const QString &sheetNumber);

    static QString noLinesMessage(const QString &sheetNumber);

private:
    // A file's lines; a text it cannot take is refused (Refused).
    QList<QByteArray> cashLines(const QString &sheetNumber) const;
    QList<QByteArray> onlineLines(const QString &sheetNumber) const;
    QList<QByteArray> chequeLines(const QString &sheetNumber) const;

    Database &db_;
    BankFileSettings settings_;
};
