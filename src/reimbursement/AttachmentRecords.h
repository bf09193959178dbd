#pragma once

#include "AttachmentFiles.h"
#include "Money.h"
#include "Refusal.h"

#include <QList>
#include <QString>

#include <optional>

class Database;
struct LoginContext;

// One attachment record of a reimbursement line (报销附件), as loaded: texts as stored,
// empty for NULL.
struct AttachmentRecord {
    qint64 id = 0;
    QString type;          // 附件类型
    QString item;          // 项目
    QString product;       // 品名
    QString model;         // 型号
    QString fileNumber;    // 签报号
    QString quantity;      // 数量
    QString unitPrice;     // 单价
    std::optional<Money> amount; // 金额, none for NULL
    QString sheets;        // 附件数量
    QString billNumber;    // 票据编号
    QString contractNumber; // 合同编号
    QString remark;        // 备注
    QString issuer;        // 出票单位
    QString purchaseOrder; // 采购单编号
    QString purchaseListId; // 采购清单ID

    // The amount as the editor shows it: two decimals, empty for NULL.
    QString amountText() const { return amount ? amount->toString(2) : QString(); }
};

// What the editors hold when a record is saved, as typed.
struct AttachmentInput {
    QString type;
    QString amount;
    QString sheets;
    QString billNumber;
    QString fileNumber;
    QString contractNumber;
    QString remark;
};

// The reads and writes of the attachment records of one reimbursement line.
class AttachmentRecords {
public:
    // The inputs a refusal sends the user back to.
    static inline const QString AmountField = QStringLiteral("amount");
    static inline const QString SheetsField = QStringLiteral("sheets");

    AttachmentRecords(Database &db, const LoginContext &ctx);

    // The records of the line, in the order the database returns them.
    QList<AttachmentRecord> records(qint64 lineId) const;
    std::optional<AttachmentRecord> record(qint64 id) const;

    // The checks of a save: an amount whose leading number is 0 is missing; an amount,
    // a sheet count or a text that the columns cannot take is refused here rather than
    // by the database. A refusal about the sheet count names SheetsField, any other
    // AmountField.
    static std::optional<Refusal> checkSave(const AttachmentInput &in);
    // The checks when edits are saved on leaving a record: the amount, then the sheet
    // count, must be there; then those of the save.
    static std::optional<Refusal> checkBeforeMove(const AttachmentInput &in);

    // A new record of the line together with the files chosen for it, in one
    // transaction; the record as stored. What checkSave refuses is thrown as Refused.
    AttachmentRecord add(qint64 lineId, const AttachmentInput &in, const QList<NewFile> &files = {});
    // The editable columns of a stored record, as stored; refused (Refused) as add is,
    // and when the record is gone meanwhile.
    AttachmentRecord change(qint64 id, const AttachmentInput &in);
    // The record together with its stored files, in one transaction.
    void remove(qint64 id);

    static QString amountMissing() { return QStringLiteral("必须输入金额"); }
    static QString sheetsMissing() { return QStringLiteral("必须输入票据张数"); }
    static QString amountNotNumber() { return QStringLiteral("金额必须是数字"); }
    static QString sheetsNotWhole() { return QStringLiteral("票据数量必须是整数"); }
    static QString recordGone() { return QStringLiteral("该附件已被删除，不能保存。"); }

private:
    QVariantList editableValues(const AttachmentInput &in) const;

    Database &db_;
    const LoginContext &ctx_;
};
