#include "BankFileSettings.h"

#include "AppSettings.h"

#include <QSettings>

BankFileSettings BankFileSettings::read(QSettings &store)
{
    BankFileSettings s;
    auto take = [&store](const char *key, QString &value) {
        value = AppSettings::text(store, QStringLiteral("BankFile/") + QLatin1String(key), value);
    };
    take("CashBranch", s.cashBranch);
    take("CashCode", s.cashCode);
    take("OnlineBankCode", s.onlineBankCode);
    take("OnlineField11", s.onlineField11);
    take("OnlineField13", s.onlineField13);
    take("OnlineField14", s.onlineField14);
    return s;
}

BankFileSettings BankFileSettings::fromUserSettings()
{
    return read(*AppSettings::userStore());
}
