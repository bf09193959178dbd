#pragma once

#include "BankFileText.h"
#include "ReimbursementForm.h"

#include <QList>
#include <QString>

class QSettings;

// The fixed fields the bank expects in the payment files, from the settings section
// "BankFile"; a key that is not set keeps the value the bank gave the company.
struct BankFileSettings {
    // Cash file, fields 5 and 6: the bank's branch and the company's code there.
    QString cashBranch = QStringLiteral("上海分行");
    QString cashCode = QStringLiteral("GRHH00310");
    // Online transfer file, fields 4, 11, 13 and 14.
    QString onlineBankCode = QStringLiteral("310000000");
    QString onlineField11 = QStringLiteral("0");
    QString onlineField13 = QStringLiteral("01");
    QString onlineField14 = QStringLiteral("********");

    // The values the method's file takes (none for the cheque list), named by section and
    // key ("[BankFile]/CashBranch"): they go into every line, so they follow BankFileText
    // as the forms' texts do.
    QList<BankFileText::Field> fieldsOf(PaymentMethod method) const;

    static BankFileSettings read(QSettings &store);
    // The per-user store's values.
    static BankFileSettings fromUserSettings();
};
