/*
 * Reads the menu grants of a post from the database and turns them into one enabled flag per menu
 * entry. load returns either the complete grant list or a failure, never a partial list; apply is
 * pure computation on its result. The two are joined by order: load sorts disabling grants first,
 * and apply lets the last grant for a name win.
 */
#include "PostPrivileges.h"

#include "ColumnText.h"
#include "ColumnValues.h"
#include "Database.h"

#include <QSqlQuery>

#include <optional>

namespace PostPrivileges {

namespace {

// The flag as the old runtime converted it: numbers are true unless zero, the words
// True/False are themselves, anything else is an error.
std::optional<bool> truthValue(const QVariant &v, Failure &failure)
{
    // The failure is filled in only on the paths that return nothing, so the caller reads it just
    // in that case.
    if (v.isNull()) {
        failure = {QStringLiteral("94"), QStringLiteral("无效使用 Null")};
        return std::nullopt;
    }
    bool ok = false;
    // Going through text lets one path serve every column type: 0 gives false, -1 gives true, and
    // a boolean arrives as the word true or false and is handled below.
    const double number = v.toString().trimmed().toDouble(&ok);
    if (ok)
        return number != 0;
    const QString word = v.toString().trimmed();
    if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    failure = {QStringLiteral("13"), QStringLiteral("类型不匹配")};
    return std::nullopt;
}

} // namespace

QString Failure::text() const
{
    return QStringLiteral("错误号：") + number + u'\n' + QStringLiteral("错误描述：") + description;
}

std::variant<QList<Grant>, Failure> load(Database &db, const QString &postCode)
{
    QList<Grant> grants;
    try {
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT DISTINCT p.\"ID\", p.\"组代号\", p.\"岗位代号\", p.\"授权\", g.\"FormName\", g.\"Popedom\""
                           " FROM \"岗位权限设置\" p INNER JOIN \"GroupPrivilege\" g ON p.\"组代号\" = g.\"GroupID\""
                           " WHERE p.\"授权\" = 1 AND p.\"岗位代号\" = ?"
                           " ORDER BY g.\"Popedom\""),
            {postCode});
        while (q.next()) {
            // The server's collation ignores case; a post code must match exactly.
            if (unpadded(columnValue(q, QStringLiteral("岗位代号"))) != postCode)
                continue;
            Failure failure;
            const auto enabled = truthValue(columnValue(q, QStringLiteral("Popedom")), failure);
            // One unreadable flag discards the grants collected so far, so a post never works with
            // half its privileges.
            if (!enabled)
                return failure;
            grants.append({columnValue(q, QStringLiteral("FormName")).toString(), *enabled});
        }
    } catch (const DbError &e) {
        // Database errors leave as a Failure value too, so callers have a single error path.
        return Failure{e.nativeCode(), e.message()};
    }
    return grants;
}

QList<bool> apply(const QList<MenuEntry> &entries, const QList<Grant> &grants)
{
    QList<bool> enabled;
    enabled.reserve(entries.size());
    for (const MenuEntry &e : entries)
        enabled << MenuTree::isNeverDisabled(e);
    // With grants (X, false) and then (X, true), from two groups, X ends enabled. A grant whose
    // name matches no entry changes nothing.
    for (const Grant &g : grants) {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries[i].name == g.formName) {
                enabled[i] = g.enabled;
                break;
            }
        }
    }
    return enabled;
}

} // namespace PostPrivileges
