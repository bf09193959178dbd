/*
 * A single table ties each key of the settings section to its member and to the payment file that
 * uses it, and both reading the store and listing one file's fields walk that table.
 */
#include "BankFileSettings.h"

#include "AppSettings.h"

#include <QSettings>

namespace {

struct Key {
    const char *name; // in the section "BankFile"
    QString BankFileSettings::*value;
    PaymentMethod file;
};
// Row order is the order of fieldsOf, so when several settings of one file cannot be written, the
// refusal names the earliest row.
constexpr Key Keys[] = {{"CashBranch", &BankFileSettings::cashBranch, PaymentMethod::Cash},
                        {"CashCode", &BankFileSettings::cashCode, PaymentMethod::Cash},
                        {"OnlineBankCode", &BankFileSettings::onlineBankCode, PaymentMethod::Online},
                        {"OnlineField11", &BankFileSettings::onlineField11, PaymentMethod::Online},
                        {"OnlineField13", &BankFileSettings::onlineField13, PaymentMethod::Online},
                        {"OnlineField14", &BankFileSettings::onlineField14, PaymentMethod::Online}};

} // namespace

QList<BankFileText::Field> BankFileSettings::fieldsOf(PaymentMethod method) const
{
    QList<BankFileText::Field> out;
    for (const Key &key : Keys) {
        // No row carries Cheque, so that method gets an empty list.
        if (key.file == method)
            out.append({QStringLiteral("[BankFile]/") + QLatin1String(key.name), this->*key.value});
    }
    return out;
}

BankFileSettings BankFileSettings::read(QSettings &store)
{
    BankFileSettings s;
    for (const Key &key : Keys) {
        QString &value = s.*key.value;
        // The member's default, still in place here, is passed as the fallback: without a stored
        // CashCode, "GRHH00310" stays.
        value = AppSettings::text(store, QStringLiteral("BankFile/") + QLatin1String(key.name), value);
    }
    return s;
}

BankFileSettings BankFileSettings::fromUserSettings()
{
    return read(*AppSettings::userStore());
}
