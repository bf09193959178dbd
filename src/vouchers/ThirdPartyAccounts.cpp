/*
 * Reads the whole mapping table into a hash once, then answers each look-up from memory. load and
 * of build their keys through the same function, so a stored row and a question meet in the same
 * folded form.
 */
#include "ThirdPartyAccounts.h"

#include "ColumnText.h"
#include "Database.h"

ThirdPartyAccounts ThirdPartyAccounts::load(Database &db)
{
    ThirdPartyAccounts out;
    Database::Rows rows = db.read(QStringLiteral(
        R"(SELECT "科目代号", "MIS部门代号", "第三方科目代号", "第三方科目名称" FROM "财务科目第三方软件对照表" ORDER BY "ID")"));
    while (rows.next()) {
        // The first row of a key stands, as a look-up of the old table would find it.
        const QString k = key(rows.text(0), rows.text(1));
        // Inserting into a QHash replaces an existing value, so without this test the row with the
        // highest ID would win.
        if (!out.accounts_.contains(k))
            out.accounts_.insert(k, Account{withoutTrailingBlanks(rows.text(2)), withoutTrailingBlanks(rows.text(3))});
    }
    return out;
}

ThirdPartyAccounts::Account ThirdPartyAccounts::of(const QString &accountCode, const QString &departmentCode) const
{
    if (auto own = accounts_.constFind(key(accountCode, departmentCode)); own != accounts_.cend())
        return *own;
    // Tried only after the department's own row, since the general row would otherwise hide it.
    if (auto every = accounts_.constFind(key(accountCode, {})); every != accounts_.cend())
        return *every;
    return {accountCode, {}};
}

QString ThirdPartyAccounts::key(const QString &accountCode, const QString &departmentCode)
{
    // The separator keeps the two codes apart: account 12 with department 3 and account 1 with
    // department 23 would both read 123 without it.
    return UniqueKey::folded(accountCode) + u'\x1f' + UniqueKey::folded(departmentCode);
}
