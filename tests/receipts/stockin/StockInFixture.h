#pragma once

#include "ReceiptTypes.h"

#include <QString>

// The manager group `group` and the receipt types of the stock-in's logic tests: a
// tax-control invoice, a receipt without face value and a fixed-amount ticket worth 5.
inline QString stockInTypes(int group)
{
    return QString::fromUtf8(R"sql(
INSERT INTO "票据管理人组" ("管理人ID", "名称") VALUES (%1, '财务部票据组');
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "税控", "定额", "面值", "份数") VALUES
    ('FP01', '增值税普通发票', 1, 0, NULL, 25),
    ('SJ01', '物业服务费收据', 0, 0, NULL, 50),
    ('DE05', '停车费定额发票', 0, 1, 5.00, 100);
)sql")
        .arg(group);
}

// One of those types (FP01, SJ01 or DE05) as the stock-in reads it.
inline ReceiptTypes::ReceiptType stockInType(const QString &code)
{
    ReceiptTypes::ReceiptType t;
    t.code = code;
    if (code == u"FP01") {
        t.name = QStringLiteral("增值税普通发票");
        t.taxControlled = true;
    } else if (code == u"DE05") {
        t.name = QStringLiteral("停车费定额发票");
        t.faceValue = Money::fromYuan(5);
    } else {
        t.name = QStringLiteral("物业服务费收据");
    }
    return t;
}

