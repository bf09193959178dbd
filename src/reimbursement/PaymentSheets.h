#pragma once

#include "DepartmentTree.h"
#include "Money.h"
#include "ReimbursementForm.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

// What the payment-sheet query window reads: the payment sheets that the confirmations
// wrote, chosen by method, payment days, department and number, and a sheet's head and
// lines. It writes nothing.
class PaymentSheets {
public:
    explicit PaymentSheets(Database &db);

    struct Days {
        QDate from, to; // both whole
    };
    struct Filter {
        std::optional<PaymentMethod> method;        // none: every method
        std::optional<Days> days;                   // none: any day
        std::optional<QString> departmentCode;      // none: every department
        std::optional<QString> number;              // a whole sheet number, blanks around it ignored
    };

    // One sheet of the list.
    struct Item {
        qint64 id = 0;  // 报销支付确认单.ID
        QString number; // 报销支付单编号
        QDateTime paidAt;
        // "number [YYYY/MM/DD]", as the list shows it.
        QString text() const;
        bool operator==(const Item &) const = default;
    };

    // A sheet's head; texts empty and the amount none where the column is null.
    struct Head {
        qint64 id = 0;
        QString number;
        QDateTime paidAt;
        QString method;    // 支付方式 as stored
        QString confirmer; // 确认人
        std::optional<Money> amount;
        // The method whose lines grid and bank file show the sheet, none for a method
        // text of none of the three (whose lines no grid shows and no file holds).
        std::optional<PaymentMethod> paymentMethod() const;
        // The five value labels: number, payment moment, method, confirmer, amount as a
        // plain number (1234.50 shows as 1234.5).
        QStringList labels() const;
    };

    // One line of a sheet, with the form it paid when its voucher number names one.
    struct Line {
        std::optional<qint64> formId; // 报销单ID
        QString voucherNumber;        // 凭证编号
        QString bank, card, name;     // 银行, 卡号, 姓名
        QString payee, purpose;       // 单位, 用途
        std::optional<Money> amount;
        QString department; // the form's department name
        bool operator==(const Line &) const = default;
    };

    // The sheets of the filter, latest payment first. The sheets come from the sheet
    // table itself, so a sheet is listed whether or not its lines name forms; with a
    // department, a sheet is listed when a form of that department is among the forms
    // its lines name or among the forms it paid.
    QList<Item> sheets(const Filter &filter) const;
    // None when the sheet is gone.
    std::optional<Head> head(qint64 sheetId) const;
    // The sheet's lines in the order they were written; a line whose voucher number
    // names no form is listed without form and department.
    QList<Line> lines(const QString &sheetNumber) const;
    // Every department, ended ones included, by code.
    QList<DepartmentTree::Picked> departments() const;

    // The title and sheet name of the lines' export.
    static QString exportTitle();

private:
    Database &db_;
};
