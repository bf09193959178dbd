/*
 * Looks up what a post may do through its memberships in manager groups, and what those groups
 * cover: their departments and receipt types. The membership queries let the database narrow the
 * rows by post, right and open end date, then compare the post code again in code. The two Load
 * functions put such results into combo boxes with signals blocked, and make the final selection
 * only after the block ends, so that the window reacts to it once.
 */
#include "ManagerGroups.h"

#include "CodeAndName.h"
#include "ColumnText.h"
#include "Database.h"
#include "ReceiptTypes.h"

#include <QComboBox>
#include <QSet>
#include <QSignalBlocker>
#include <QSqlQuery>

namespace ManagerGroups {

namespace {

// A column name cannot be bound as a value, so the right is mapped to a fixed, already quoted name
// that groupsOf appends after the alias `m.`.
QString rightColumn(Right right)
{
    switch (right) {
    case Right::StockIn: return QStringLiteral("\"入库\"");
    case Right::Issue: return QStringLiteral("\"领用\"");
    case Right::WriteOff: return QStringLiteral("\"核销\"");
    case Right::VoucherAudit: return QStringLiteral("\"凭证审核\"");
    }
    return {};
}

} // namespace

QList<Entry> groupsOf(Database &db, const QString &postCode, Right right)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT g.\"管理人ID\", g.\"名称\", m.\"岗位\" FROM \"票据管理人组\" g"
                                         " INNER JOIN \"票据管理人员\" m ON g.\"管理人ID\" = m.\"管理人ID\""
                                         " WHERE m.\"岗位\" = ? AND m.")
                              + rightColumn(right) + QStringLiteral(" = 1 AND m.\"结束日期\" IS NULL"),
                          {postCode});
    QList<Entry> out;
    while (q.next())
        if (unpadded(q.value(2)) == postCode) // exactly, whatever the server's collation
            out.append({q.value(1).toString(), q.value(0).toInt()});
    return out;
}

bool holds(Database &db, const QString &postCode, Right right)
{
    // Goes through groupsOf, so the answer agrees with what the group box would offer, including
    // the exact comparison of the post code.
    return !groupsOf(db, postCode, right).isEmpty();
}

void LoadManagerGroups(QComboBox *combo, Database &db, const QString &postCode, Right right, bool selectSingle)
{
    const QList<Entry> entries = groupsOf(db, postCode, right);
    {
        // Filled quietly with nothing chosen, so that the window's handling of a chosen
        // group runs once, for the single entry selected below, or not at all.
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (const Entry &e : entries)
            combo->addItem(e.name, e.id);
        // Qt makes the first item current when it is added to an empty box. Without this reset,
        // selecting index 0 below would change nothing and the window would get no signal.
        combo->setCurrentIndex(-1);
    }
    // Runs after the blocker is gone, so the window hears of the choice. With no entry, or with
    // two or more, the box stays without a selection; a group listed twice counts as two.
    if (selectSingle && combo->count() == 1)
        combo->setCurrentIndex(0);
}

QList<DepartmentTree::Picked> managedDepartments(Database &db, int managerId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT d.\"职能部门编号\", d.\"职能部门名称\" FROM \"票据管理人管理部门\" g"
                                         " INNER JOIN \"职能部门new\" d ON g.\"部门\" = d.\"职能部门编号\""
                                         " WHERE g.\"管理人ID\" = ?"),
                          {managerId});
    QList<DepartmentTree::Picked> out;
    // Repeats are recognised by the unpadded code, and the first row's name is kept.
    QSet<QString> seen;
    while (q.next()) {
        const QString code = unpadded(q.value(0));
        if (!seen.contains(code)) {
            seen.insert(code);
            out.append({code, q.value(1).toString()});
        }
    }
    return out;
}

QList<ReceiptType> writeOffTypes(Database &db, const QString &postCode)
{
    // The fragment is placed as a subquery before the WHERE clause, so its values are bound ahead
    // of the post code.
    const SqlFragment types = ReceiptTypes::ReceiptTypeSql(
        {QStringLiteral("票据类型代号"), QStringLiteral("票据类型"), QStringLiteral("份数"), QStringLiteral("面值"),
         QStringLiteral("税控")});
    // The groups joined as groupsOf joins them: a member row left by a deleted group
    // brings no type that the window's group box does not offer.
    QSqlQuery q = db.exec(QStringLiteral("SELECT mt.\"票据类型代号\", t.\"票据类型\", m.\"岗位\" FROM \"票据管理人员\" m"
                                         " INNER JOIN \"票据管理人组\" g ON g.\"管理人ID\" = m.\"管理人ID\""
                                         " INNER JOIN \"票据管理人票据类型\" mt ON m.\"管理人ID\" = mt.\"管理人ID\""
                                         " INNER JOIN (")
                              + types.sql
                              + QStringLiteral(") t ON mt.\"票据类型代号\" = t.\"票据类型代号\""
                                               " WHERE m.\"岗位\" = ? AND m.\"核销\" = 1 AND m.\"结束日期\" IS NULL"
                                               " ORDER BY ")
                              + db.dialect().textLength(QStringLiteral("mt.\"票据类型代号\""))
                              + QStringLiteral(", mt.\"票据类型代号\""),
                          types.params + QVariantList{postCode});
    QList<ReceiptType> out;
    // The same exact comparison as in groupsOf, so that a post code the server merely treats as
    // equal brings no types.
    while (q.next())
        if (unpadded(q.value(2)) == postCode)
            out.append({unpadded(q.value(0)), q.value(1).toString()});
    return out;
}

void LoadManagerGroupReceiptTypes(QComboBox *typeCombo, Database &db, const QString &postCode)
{
    const QList<ReceiptType> types = writeOffTypes(db, postCode);
    {
        const QSignalBlocker quiet(typeCombo);
        typeCombo->clear();
        typeCombo->addItem(QStringLiteral("全部"));
        for (const ReceiptType &t : types)
            typeCombo->addItem(t.name, t.code);
        // Clears the selection Qt made on the first insert, so that choosing "全部" after the block
        // is a real change and is signalled.
        typeCombo->setCurrentIndex(-1);
    }
    typeCombo->setCurrentIndex(0);
}

QString departmentText(const DepartmentTree::Picked &department)
{
    return codeAndName(department.code, department.name);
}

std::optional<DepartmentTree::Picked> storedDepartment(const QString &stored)
{
    if (stored.isEmpty())
        return std::nullopt;
    // Only the first blank separates: "01 Head Office" gives the code "01" and the name "Head
    // Office", while "01" alone gives an empty name. This reverses departmentText as long as the
    // code itself holds no blank.
    const qsizetype blank = stored.indexOf(u' ');
    if (blank < 0)
        return DepartmentTree::Picked{stored, QString()};
    return DepartmentTree::Picked{stored.left(blank), stored.mid(blank + 1)};
}

} // namespace ManagerGroups
