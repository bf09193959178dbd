#pragma once

#include <QHash>
#include <QString>

class Database;

// The accounts of this system as the external accounting program codes them (table
// 财务科目第三方软件对照表), read once for an upload. Codes match as the server's
// collation compares them: without letter case and trailing blanks.
class ThirdPartyAccounts {
public:
    struct Account {
        QString code, name;
        bool operator==(const Account &) const = default;
    };

    static ThirdPartyAccounts load(Database &db);

    // The account for the department: the department's own row, else the row for
    // every department (an empty MIS部门代号); unmapped, the account's own code with
    // no name.
    Account of(const QString &accountCode, const QString &departmentCode) const;

private:
    static QString key(const QString &accountCode, const QString &departmentCode);
    QHash<QString, Account> accounts_;
};
