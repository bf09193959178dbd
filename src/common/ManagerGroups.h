#pragma once

#include "DepartmentTree.h"

#include <QList>
#include <QString>

#include <optional>

class Database;
class QComboBox;

// The receipt manager groups in which a post holds the right a receipt window needs.
namespace ManagerGroups {

enum class Right { StockIn, Issue, WriteOff, VoucherAudit };

struct Entry {
    QString name; // 票据管理人组.名称
    int id = 0;   // 管理人ID
    bool operator==(const Entry &) const = default;
};

// One entry per current member post of the post that holds the right, in the
// database's order (a group twice when the post is in it twice). A membership with an
// end date grants nothing.
QList<Entry> groupsOf(Database &db, const QString &postCode, Right right);
// Whether the post holds the right in a current membership of some group.
bool holds(Database &db, const QString &postCode, Right right);

// Fills a window's group box: text 名称, item data 管理人ID; with selectSingle, a
// single entry is selected at once.
void LoadManagerGroups(QComboBox *combo, Database &db, const QString &postCode, Right right, bool selectSingle);

// The departments a group manages that the department register holds, in the
// database's order; a department the group lists twice comes once.
QList<DepartmentTree::Picked> managedDepartments(Database &db, int managerId);

// A receipt type a post's write-off groups handle.
struct ReceiptType {
    QString code; // 票据类型代号
    QString name; // 票据类型
    bool operator==(const ReceiptType &) const = default;
};

// The receipt types that the post's write-off groups handle (those groupsOf finds),
// shortest codes first.
QList<ReceiptType> writeOffTypes(Database &db, const QString &postCode);

// Fills the write-off window's type box: "全部" (no item data), then the type names
// with their codes as item data; "全部" selected.
void LoadManagerGroupReceiptTypes(QComboBox *typeCombo, Database &db, const QString &postCode);

// A department as the manager-group window shows it and as a member post's department
// (票据管理人员.部门) is stored: the code, a blank and the name, like the department
// tree's node text. The one place the stored form is built.
QString departmentText(const DepartmentTree::Picked &department);
// A stored 票据管理人员.部门 read back, split at the first blank; none when empty.
std::optional<DepartmentTree::Picked> storedDepartment(const QString &stored);

} // namespace ManagerGroups
